#pragma once
// The program's per-user settings: QSettings under the organisation
// "Local AppWizard-Generated Applications" and the application "Dravik",
// with a recent-file list of four entries and the playback speed of the
// players (CMediaPlayer2). The program stores nothing else.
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
};
