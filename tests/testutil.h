#pragma once
// Shared test helpers: a fresh temporary folder that is also the working
// directory (the library root) while a test runs.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <functional>
#include <string>

class TempLibrary {
 public:
  TempLibrary();
  ~TempLibrary();
  TempLibrary(const TempLibrary&) = delete;
  TempLibrary& operator=(const TempLibrary&) = delete;

  QString root() const { return m_dir.path(); }
  // Writes bytes to a file below the root (native UTF-8 name), making folders.
  void write(const QString& rel, const QByteArray& bytes) const;
  QByteArray read(const QString& rel) const;
  bool exists(const QString& rel) const;
  void mkdir(const QString& rel) const;

 private:
  QTemporaryDir m_dir;
  QString m_oldCwd;
};

// Copies the bundled demo library (content/demo of the source tree) into
// folder `to`; without recordings, the MP3 files are left out.
void CopyDemoLibrary(const QString& to, bool withRecordings = false);

// GBK bytes of UTF-8 text written in a test.
QByteArray gbk(const char* utf8);

// A PNG picture of one colour, as the hex digits of an RTF picture.
QByteArray PngHex(int width, int height, const QColor& color = Qt::red);

// Runs the event loop until cond holds or ms have passed; true when it held.
inline bool WaitFor(const std::function<bool()>& cond, int ms) { return QTest::qWaitFor(cond, ms); }

// Expects cond to become true within five seconds (or ms) of running the event loop.
#define EXPECT_EVENTUALLY(cond) EXPECT_TRUE(WaitFor([&] { return bool(cond); }, 5000)) << #cond
#define EXPECT_EVENTUALLY_WITHIN(cond, ms) EXPECT_TRUE(WaitFor([&] { return bool(cond); }, ms)) << #cond

// Keeps a picture of what a test drew, for a developer to look at: written as
// <name>.png into the folder DRAVIK_SHOTS_DIR names, and not at all when it is unset.
void SaveShot(const QImage& image, const QString& name);
inline void SaveShot(const QPixmap& pixmap, const QString& name) { SaveShot(pixmap.toImage(), name); }

// A readable name for a row of a parameterised test: the row's number, then
// the text's ASCII letters and digits with every other run of characters as
// one underscore, so that "a\\b" of row 7 is "7_a_b". The number keeps two
// rows with the same text apart.
std::string CaseName(size_t index, const std::string& text);
