/*
 * Recognises a library by its index lists and settles where work done on it is stored. OpenLibrary
 * enters the folder, asks KeepsWorkApart, then either clears the work folder or creates the one
 * DataFolderFor names and registers it through SetWorkFolder, with IsUserPath picking the paths it
 * applies to. UseKeptWork makes the same choice but creates nothing and leaves the working
 * directory alone.
 */
#include "library/LibraryFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

#include "library/LessonPaths.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace library {

namespace {

const QByteArray kUserFile = "user.inf";

// stat() follows symbolic links, so a linked list counts, while a directory bearing a list's name
// does not.
bool isFile(const QByteArray& native) {
  struct stat st;
  return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

QList<QByteArray> MissingIndexLists(const QString& folder) {
  static const QList<QByteArray> lists = {
      lesson::kDictationList,    lesson::kExtensiveList,    lesson::kGrammarKnowledgeList,
      lesson::kGrammarTestList,  lesson::kWritingGuideList, lesson::kWritingSampleList,
      lesson::kClozeGuideList,   lesson::kClozeTestList,    lesson::kReadingTypeList,
      lesson::kReadingSpeedList, lesson::kReadingGroupList, lesson::kReadingTestList,
      lesson::kPaperList,
  };
  QList<QByteArray> missing;
  const QByteArray base = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
  for (const QByteArray& list : lists) {
    // A list is missing when its program path cannot be mapped under base, as well as when the
    // mapped path is no regular file.
    const MappedPath m = MapPathUnder(base, list);
    if (!m.ok() || !isFile(m.native)) missing.append(list);
  }
  return missing;
}

bool HoldsLibrary(const QString& folder) {
  return QFileInfo(folder).isDir() && MissingIndexLists(folder).isEmpty();
}

namespace {
// The order is the search order of InstalledDemoLibrary. The last candidate is added whether or
// not it exists, so callers must test what they get.
QStringList demoCandidates() {
  QStringList candidates = QStandardPaths::locateAll(
      QStandardPaths::GenericDataLocation, QStringLiteral("dravik/demo"), QStandardPaths::LocateDirectory);
  const QString besideProgram =
      QCoreApplication::applicationDirPath() + QStringLiteral("/../share/dravik/demo");
  // Folds the "..": a program in /opt/x/bin gives /opt/x/share/dravik/demo.
  candidates.append(QDir::cleanPath(besideProgram));
  return candidates;
}
}  // namespace

bool IsInstalledDemo(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  // A folder that does not exist has an empty canonical path, which would otherwise equal that of
  // an absent candidate.
  if (canonical.isEmpty()) return false;
  for (const QString& c : demoCandidates())
    if (QFileInfo(c).canonicalFilePath() == canonical) return true;
  return false;
}

QString InstalledDemoLibrary() {
  for (const QString& c : demoCandidates()) {
    if (HoldsLibrary(c)) return QFileInfo(c).canonicalFilePath();
  }
  return QString();
}

// Only the first component decides: "Ann_Folder\history.txt" is a user path, "listen\Ann_Folder"
// is not.
bool IsUserPath(const QByteArray& programPath) {
  const QList<QByteArray> parts = SplitProgramPath(programPath);
  if (parts.isEmpty()) return false;
  const QByteArray& first = parts.first();
  return first.toLower() == kUserFile || first.endsWith("_Folder");
}

// The name is the only link between a library and its kept work, so changing how it is built, or
// moving the library, leads to a different folder. Resolving links first gives one library one
// folder however it is reached. /srv/english becomes "english-" and 16 hex digits.
QString DataFolderFor(const QString& library) {
  const QString canonical = QFileInfo(library).canonicalFilePath();
  const QString path = canonical.isEmpty() ? QFileInfo(library).absoluteFilePath() : canonical;
  const QByteArray hash =
      QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex().left(16);
  QString name = QFileInfo(path).fileName();
  // The root folder "/" has no file name of its own.
  if (name.isEmpty()) name = QStringLiteral("library");
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/dravik/libraries/") + name + QLatin1Char('-') + QString::fromLatin1(hash);
}

// access() sees a read-only mount (EROFS) and a folder without write
// permission; a library that can be written keeps every file in it. The
// installed demo is left as installed, even for root.
bool KeepsWorkApart(const QString& folder) {
  return ::access(QFile::encodeName(folder).constData(), W_OK) != 0 || IsInstalledDemo(folder);
}

QString KeptWorkFolder(const QString& folder) {
  if (!KeepsWorkApart(folder)) return QString();
  const QString data = DataFolderFor(folder);
  return QFileInfo(data).isDir() ? data : QString();
}

bool UseKeptWork(const QString& folder) {
  const QString data = KeptWorkFolder(folder);
  if (data.isEmpty()) {
    // Clears a work folder left from a library used earlier.
    SetWorkFolder(QByteArray(), nullptr);
    return false;
  }
  SetWorkFolder(QFile::encodeName(data), &IsUserPath);
  return true;
}

bool OpenLibrary(const QString& folder, OpenedLibrary& opened, QString* error) {
  const QString root = QFileInfo(folder).canonicalFilePath();
  if (root.isEmpty() || !QDir::setCurrent(root)) {
    if (error) *error = LoadString(IDS_CANNOT_ENTER_FOLDER).arg(folder);
    return false;
  }
  opened = OpenedLibrary{};
  opened.root = root;
  if (!KeepsWorkApart(root)) {
    SetWorkFolder(QByteArray(), nullptr);
    return true;
  }
  const QString data = DataFolderFor(root);
  // Asked before mkpath, which also succeeds on an existing folder and so could not tell a first
  // use.
  const bool had = QFileInfo(data).isDir();
  if (!had && !QDir().mkpath(data)) {
    if (error) *error = LoadString(IDS_CANNOT_MAKE_DATA_FOLDER).arg(data);
    return false;
  }
  opened.workFolder = data;
  opened.workFolderMade = !had;
  SetWorkFolder(QFile::encodeName(data), &IsUserPath);
  return true;
}

}  // namespace library
