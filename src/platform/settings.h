#pragma once
// The program's per-user settings: QSettings under the organisation
// "Local AppWizard-Generated Applications" and the application "Dravik",
// with a recent-file list of four entries, the library used last, the
// page zoom, the words page's "自动发音" and the playback speed of the
// players (CMediaPlayer2).
#include <QSettings>
#include <QStringList>
#include <memory>

class AppSettings {
 public:
  static constexpr int kRecentFiles = 4;
  static const char* Organisation() { return "Local AppWizard-Generated Applications"; }
  static const char* Application() { return "Dravik"; }

  static std::unique_ptr<QSettings> Open();
  static QStringList RecentFiles();
  // Puts path first, drops duplicates and keeps at most four entries.
  static void AddRecentFile(const QString& path);

  // The library folder opened last (absolute), or empty.
  static QString LastLibrary();
  static void SetLastLibrary(const QString& folder);
  // The page zoom in steps from the fitted size (0: the page fits the view).
  static int PageZoomStep();
  static void SetPageZoomStep(int step);
  // The words page's "自动发音": each new card of the auto mode is spoken.
  static bool SpeakEachCard();
  static void SetSpeakEachCard(bool on);
};
