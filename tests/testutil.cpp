#include "testutil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

TempLibrary::TempLibrary() : oldCwd_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }

TempLibrary::~TempLibrary() { QDir::setCurrent(oldCwd_); }

void TempLibrary::write(const QString& rel, const QByteArray& bytes) const {
  const QString path = dir_.path() + "/" + rel;
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray TempLibrary::read(const QString& rel) const {
  QFile f(dir_.path() + "/" + rel);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

bool TempLibrary::exists(const QString& rel) const { return QFileInfo::exists(dir_.path() + "/" + rel); }

void TempLibrary::mkdir(const QString& rel) const { QDir().mkpath(dir_.path() + "/" + rel); }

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
    QFile::copy(src, to + "/" + rel);
  }
}

void SaveShot(const QImage& image, const QString& name) {
  const QString dir = qEnvironmentVariable("DRAVIK_SHOTS_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
