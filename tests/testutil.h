#pragma once
// Shared test helpers: a fresh temporary folder that is also the working
// directory (the library root) while a test runs.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempLibrary {
 public:
  TempLibrary();
  ~TempLibrary();
  TempLibrary(const TempLibrary&) = delete;
  TempLibrary& operator=(const TempLibrary&) = delete;

  QString root() const { return dir_.path(); }
  // Writes bytes to a file below the root (native UTF-8 name), making folders.
  void write(const QString& rel, const QByteArray& bytes) const;
  QByteArray read(const QString& rel) const;
  bool exists(const QString& rel) const;
  void mkdir(const QString& rel) const;

 private:
  QTemporaryDir dir_;
  QString oldCwd_;
};

// Copies the bundled demo library (content/demo of the source tree) into
// folder `to`; without recordings, the MP3 files are left out.
void CopyDemoLibrary(const QString& to, bool withRecordings = false);

// GBK bytes of UTF-8 text written in a test.
QByteArray gbk(const char* utf8);
