// dravik-unit-bench N [PAINTS]: a word unit whose one word has N related entries, on
// the real vocabulary page in a page view of 900 x 760, as a whole process.
// It writes the unit into a fresh library in a temporary folder, loads it
// (LoadLesson: reading and parsing the file), paints the page PAINTS times
// (default 5; repaint: the card laid out and drawn), and prints
//   load_ms   the load
//   paint_ms  the median of the paints
//   hwm_kib   the process's peak resident memory (VmHWM) at the end
// unit_sizes.py runs it at several sizes, interleaved.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/benchpoint.h"
#include "drilltest.h"
#include "pages/drills/VocabularyPage.h"

namespace {

QByteArray Unit(int related) {
  QByteArray out = "1\r\naccident\r\n5AksIdEnt\r\n" + gbk("n. 事故") + "\r\nx\r\ny\r\n" +
                   QByteArray::number(related) + "\r\n";
  out.reserve(out.size() + qsizetype(related) * 40);
  const QByteArray meaning = gbk("adv. 偶然地");
  for (int i = 0; i < related; ++i)
    out += "accident" + QByteArray::number(i) + "\r\n7AksI5dentElI\r\n" + meaning + "\r\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int related = argc > 1 ? std::atoi(argv[1]) : 0;
  const int paintCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  TempLibrary lib;
  lib.mkdir(QString::fromUtf8("张三_Folder"));
  lib.write("words/Vexa_1.zk", Unit(related));
  PageHost host(gbk("张三"));
  auto* page = new CVocabularyPage;
  host.Add(page);
  QElapsedTimer t;
  t.start();
  page->LoadLesson("Vexa_1");
  const double loadMs = t.nsecsElapsed() / 1e6;
  std::vector<double> paints;
  for (int i = 0; i < paintCount; ++i) {
    t.restart();
    page->repaint();
    paints.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(paints.begin(), paints.end());
  std::printf("load_ms %.2f paint_ms %.2f hwm_kib %ld related %zu\n", loadMs, paints[paints.size() / 2],
              benchpoint::PeakKib(),
              page->words().words.empty() ? size_t(0) : page->words().words[0].related.size());
  return 0;
}
