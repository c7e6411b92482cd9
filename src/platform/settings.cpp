/*
 * Keeps per-user values in QSettings, opening a short-lived object for each access instead of
 * sharing one. Single values have one key each, while the recent files take numbered keys, newest
 * first. Adding a file reads the whole list, reorders it in memory and writes all slots back.
 */
#include "platform/settings.h"

// The caller owns the object. Destroying it writes out pending changes, which is why the setters
// need no sync call.
std::unique_ptr<QSettings> AppSettings::Open() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, Organisation(),
                                     Application());
}

QStringList AppSettings::RecentFiles() {
  auto s = Open();
  QStringList out;
  for (int i = 1; i <= kRecentFiles; ++i) {
    const QString v = s->value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
    // Empty slots are skipped, so File1 and File3 alone give a list of two.
    if (!v.isEmpty()) out.append(v);
  }
  return out;
}

void AppSettings::AddRecentFile(const QString& path) {
  QStringList list = RecentFiles();
  // Removing before prepending moves a known path to the front: adding c to a, b, c, d gives c, a,
  // b, d. Paths are compared as exact strings.
  list.removeAll(path);
  list.prepend(path);
  while (list.size() > kRecentFiles) list.removeLast();
  auto s = Open();
  for (int i = 1; i <= kRecentFiles; ++i) {
    const QString key = QStringLiteral("Recent File List/File%1").arg(i);
    // Slots count from 1 and the list from 0. The loop covers all slots so that keys beyond a
    // shorter list are removed.
    if (i <= list.size()) s->setValue(key, list[i - 1]);
    else s->remove(key);
  }
}

QString AppSettings::LastLibrary() { return Open()->value(QStringLiteral("Library/Last")).toString(); }

void AppSettings::SetLastLibrary(const QString& folder) {
  // Every start sets it, mostly to what it was: writing the settings file
  // then would cost a locked, synced rewrite for nothing.
  const std::unique_ptr<QSettings> s = Open();
  if (s->value(QStringLiteral("Library/Last")).toString() != folder)
    s->setValue(QStringLiteral("Library/Last"), folder);
}

int AppSettings::PageZoomStep() { return Open()->value(QStringLiteral("View/PageZoomStep"), 0).toInt(); }

void AppSettings::SetPageZoomStep(int step) { Open()->setValue(QStringLiteral("View/PageZoomStep"), step); }

bool AppSettings::SpeakEachCard() {
  return Open()->value(QStringLiteral("Words/SpeakEachCard"), false).toBool();
}

void AppSettings::SetSpeakEachCard(bool on) { Open()->setValue(QStringLiteral("Words/SpeakEachCard"), on); }
