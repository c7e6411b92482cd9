// The reference for timing `dravik-check library --no-lengths`: the same
// walk in a bare Qt program that links none of Dravik's code. It reads the
// index lists (GBK, one name a line), composes each entry's file names, finds
// each file, reads it whole and makes a rough judgement of its content (an
// RTF lesson holds text outside its control words; a drill has 180 lines; a
// word unit's count), and prints the number of entries, files and faults.
//   check_library_reference DIR
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <cstdio>
#include <sys/stat.h>

namespace {

struct List {
  const char* path;
  const char* folder;
  int kind;  // 0 text, 1 exercise, 2 drill, 3 recording + transcript, 4 recording, 5 paper, 6 speed groups
};

const List kLists[] = {
    {"listen/listen.txt", "listen", 3},
    {"listen/Extensive.txt", "listen", 4},
    {"grammar/knowledge.txt", "grammar", 0},
    {"grammar/TEST.txt", "grammar", 2},
    {"writing/guider.tst", "writing", 0},
    {"writing/sample.tst", "writing", 1},
    {"cloze/guider.tst", "cloze", 0},
    {"cloze/test.tst", "cloze", 1},
    {"reading/type.tst", "reading", 0},
    {"reading/speed.txt", "reading", 6},
    {"reading/group.tst", "reading", 0},
    {"reading/tt.tst", "reading", 1},
    {"test/test.txt", "test", 5},
};

long entries = 0, files = 0, faults = 0;

QList<QByteArray> lines(const QByteArray& data) {
  QList<QByteArray> out = data.split('\n');
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  for (QByteArray& l : out)
    while (l.endsWith('\r')) l.chop(1);
  return out;
}

QByteArray native(const QByteArray& folder, const QByteArray& gbkName, const char* suffix) {
  QStringDecoder gbk("GBK");
  return folder + '/' + QString(gbk.decode(gbkName)).toUtf8() + suffix;
}

bool rtfHasText(const QByteArray& d) {
  int depth = 0;
  bool skip = false;
  for (qsizetype i = 0; i < d.size(); ++i) {
    const char c = d[i];
    if (c == '{') ++depth;
    else if (c == '}') --depth;
    else if (c == '\\') {
      ++i;
      while (i < d.size() && ((d[i] >= 'a' && d[i] <= 'z') || d[i] == '-' || (d[i] >= '0' && d[i] <= '9')))
        ++i;
      if (i < d.size() && d[i] != ' ') --i;
      skip = false;
    } else if (depth == 1 && !skip && c != ' ' && c != '\r' && c != '\n' && c != ';') {
      return true;
    }
  }
  return false;
}

void file(const QByteArray& path, int what) {
  ++files;
  struct stat st;
  if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
    ++faults;
    return;
  }
  if (what == 9) return;  // a recording, not measured
  QFile f(QString::fromUtf8(path));
  if (!f.open(QIODevice::ReadOnly)) {
    ++faults;
    return;
  }
  const QByteArray d = f.readAll();
  if (what == 2) faults += lines(d).size() < 180 ? 1 : 0;
  else if (what == 7) faults += lines(d).value(0).toInt() <= 0 ? 1 : 0;
  else faults += rtfHasText(d) ? 0 : 1;
}

void entry(int kind, const QByteArray& folder, const QByteArray& name) {
  ++entries;
  switch (kind) {
    case 0: file(native(folder, name, ".rtf"), 0); break;
    case 1:
      file(native(folder, name, ".rtf"), 0);
      file(native(folder, name, "_Ans.rtf"), 0);
      break;
    case 2: file(native(folder, name, ".tst"), 2); break;
    case 3:
      file(native(folder, name, ".mp3"), 9);
      file(native(folder, name, ".rtf"), 0);
      break;
    case 4: file(native(folder, name, ".mp3"), 9); break;
    case 5:
      file(native(folder, name, ".rtf"), 0);
      file(native(folder, name, ".mp3"), 9);
      file(native(folder, name, "_Ans.rtf"), 0);
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 2;
  for (const List& l : kLists) {
    QFile f(QString::fromLatin1(l.path));
    if (!f.open(QIODevice::ReadOnly)) {
      ++faults;
      continue;
    }
    for (const QByteArray& name : lines(f.readAll())) {
      if (l.kind == 6) {
        QFile sub(QString::fromUtf8(native("reading", name, ".txt")));
        if (!sub.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& s : lines(sub.readAll())) entry(0, "reading", s);
      } else {
        entry(l.kind, l.folder, name);
      }
    }
  }
  for (int u = 1; u <= 93; ++u) {
    ++entries;
    file("words/Vexa_" + QByteArray::number(u) + ".zk", 7);
  }
  file("excellnt.wav", 9);
  file("error.wav", 9);
  std::printf("%ld entries, %ld files, %ld faults\n", entries, files, faults);
  return faults ? 1 : 0;
}
