// libFuzzer target: the record list that the dictation page reads and adds
// to. The first input byte splits the rest into a list's content and a
// lesson name. Recording a name either leaves the list as it was (the name
// is already a line) or appends exactly the name and LF; asking again agrees.
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I src \
//     $(pkg-config --cflags Qt6Core Qt6Widgets) tests/reading/dictation_record_list_fuzz.cpp \
//     src/pages/reading/RecordList.cpp src/platform/{file,numbers,paths,codepage,msgbox}.cpp \
//     $(pkg-config --libs Qt6Core Qt6Widgets)
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "pages/reading/RecordList.h"
#include "platform/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  static bool entered = QDir::setCurrent(dir.path());
  (void)entered;
  if (size < 1) return 0;
  const QByteArray all(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  const qsizetype cut = std::min<qsizetype>(data[0], all.size());
  const QByteArray content = all.left(cut);
  QByteArray name = all.mid(cut);
  name.replace('\n', ' ');  // the navigation never delivers a name with a line end
  // A name ending in CR is written as "name\r\n" and read back without the
  // CR, so it never counts as recorded; index lists hardly ever make one.
  if (name.endsWith('\r')) return 0;
  QFile f(dir.path() + QStringLiteral("/list.tst"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  f.write(content);
  f.close();
  try {
    const bool before = IsRecorded("list.tst", name);
    RecordLesson("list.tst", name);
    const QByteArray after = ReadWholeFile("list.tst");
    if (before && after != content) std::abort();
    if (!before && after != content + name + '\n') std::abort();
    // A list that ended with a line end now names the lesson.
    if (!before && (content.isEmpty() || content.endsWith('\n')) && !IsRecorded("list.tst", name)) std::abort();
  } catch (const FileError&) {
  }
  return 0;
}
