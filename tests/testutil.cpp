/*
 * Gives the tests a throwaway folder that doubles as the process's working directory, and makers
 * of small test data: encoded text, pictures, a copied library, case names. TempLibrary's file
 * methods join their path to one root, so what a test writes can be found by code that opens
 * relative paths and read back afterwards. The working directory is shared by the whole process,
 * so nested objects must end in reverse order.
 */
#include "testutil.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <filesystem>

TempLibrary::TempLibrary() : m_oldCwd(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }

TempLibrary::~TempLibrary() {
  // The old directory is restored first, so the process is not left standing in a folder that is
  // about to vanish.
  QDir::setCurrent(m_oldCwd);
  // Qt's own removal skips names that are not UTF-8, such as the GBK names
  // the library tests write: the folder is removed by its bytes.
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which matters in a destructor.
  std::filesystem::remove_all(QFile::encodeName(m_dir.path()).toStdString(), ignored);
}

void TempLibrary::write(const QString& rel, const QByteArray& bytes) const {
  const QString path = m_dir.path() + "/" + rel;
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray TempLibrary::read(const QString& rel) const {
  QFile f(m_dir.path() + "/" + rel);
  // A missing file and an empty one both give empty bytes; exists() tells them apart.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

bool TempLibrary::exists(const QString& rel) const { return QFileInfo::exists(m_dir.path() + "/" + rel); }

void TempLibrary::mkdir(const QString& rel) const { QDir().mkpath(m_dir.path() + "/" + rel); }

QByteArray gbk(const char* utf8) {
  QStringEncoder e("GBK");
  return e.encode(QString::fromUtf8(utf8));
}

void CopyDemoLibrary(const QString& to, bool withRecordings) {
  const QString from = qEnvironmentVariable("DRAVIK_SOURCE_DIR") + "/content/demo";
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    if (!withRecordings && src.endsWith(".mp3")) continue;
    const QString rel = QDir(from).relativeFilePath(src);
    QDir().mkpath(QFileInfo(to + "/" + rel).path());
    // QFile::copy does not overwrite, so a file already in the target stays as it was.
    QFile::copy(src, to + "/" + rel);
  }
}

void SaveShot(const QImage& image, const QString& name) {
  const QString dir = qEnvironmentVariable("DRAVIK_SHOTS_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QByteArray PngHex(int width, int height, const QColor& color) {
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(color);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes.toHex();
}

std::string CaseName(size_t index, const std::string& text) {
  std::string name = std::to_string(index);
  // Starting in a gap puts an underscore between the number and the first kept character; a gap at
  // the end adds none. Index 3 with "--ab!c-" gives "3_ab_c", and empty text gives "3".
  bool gap = true;
  for (const unsigned char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep) {
      if (gap) name += '_';
      name += char(c);
    }
    gap = !keep;
  }
  return name;
}
