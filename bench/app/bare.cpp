// dravik-bare-window: the reference of the start-up benchmark. A plain Qt
// Widgets program that links nothing of the project: a maximised main window
// with a splitter, on its left six trees filled from the same index lists
// of the library in the working directory (GBK, one entry a line), on its
// right a text box. It reports at its first paint (benchpoint.h) and ends.
// With the argument "tree" the first tree's first root is expanded, and the
// report comes at that tree's first paint (the catalogue benchmark).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSplitter>
#include <QStringDecoder>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "benchpoint.h"

namespace {

// A library file by its "folder/name" path, found ignoring case as the
// program finds it.
QStringList ReadList(const QString& path) {
  QString dir = QStringLiteral(".");
  QString found;
  for (const QString& part : path.split(QLatin1Char('/'))) {
    const QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    found.clear();
    for (const QString& n : names)
      if (n.compare(part, Qt::CaseInsensitive) == 0) found = n;
    if (found.isEmpty()) return {};
    dir += QLatin1Char('/') + found;
  }
  QFile f(dir);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringDecoder gbk("GBK");
  QStringList lines = QString(gbk.decode(f.readAll())).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  return lines;
}

QTreeWidgetItem* Root(QTreeWidget* tree, const QString& caption, const QStringList& entries) {
  auto* root = new QTreeWidgetItem(tree, {caption});
  for (const QString& e : entries) new QTreeWidgetItem(root, {e});
  return root;
}

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !m_done) {
      m_done = true;
      benchpoint::Report();
      std::_Exit(0);
    }
    return false;
  }

 private:
  bool m_done = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("无标题 - Dravik"));
  auto* splitter = new QSplitter(&window);
  auto* left = new QWidget;
  auto* layout = new QVBoxLayout(left);
  QList<QTreeWidget*> trees;
  for (int i = 0; i < 6; ++i) {
    auto* t = new QTreeWidget;
    t->setHeaderHidden(true);
    layout->addWidget(t);
    t->setVisible(i == 0);
    trees << t;
  }
  Root(trees[0], QStringLiteral("听写"), ReadList(QStringLiteral("listen/listen.txt")));
  Root(trees[0], QStringLiteral("泛听"), ReadList(QStringLiteral("listen/Extensive.txt")));
  QStringList units;
  for (int n = 1; n <= 93; ++n) units << QStringLiteral("Vexa_%1").arg(n);
  Root(trees[1], QStringLiteral("四级词汇"), units);
  Root(trees[2], QStringLiteral("语法知识"), ReadList(QStringLiteral("grammar/knowledge.txt")));
  Root(trees[2], QStringLiteral("语法测试"), ReadList(QStringLiteral("grammar/TEST.txt")));
  Root(trees[3], QStringLiteral("写作指导"), ReadList(QStringLiteral("writing/guider.tst")));
  Root(trees[3], QStringLiteral("范文"), ReadList(QStringLiteral("writing/sample.tst")));
  Root(trees[4], QStringLiteral("完形指导"), ReadList(QStringLiteral("cloze/guider.tst")));
  Root(trees[4], QStringLiteral("完形练习"), ReadList(QStringLiteral("cloze/test.tst")));
  Root(trees[5], QStringLiteral("分类阅读"), ReadList(QStringLiteral("reading/type.tst")));
  QTreeWidgetItem* speed = Root(trees[5], QStringLiteral("快速阅读"), {});
  for (const QString& g : ReadList(QStringLiteral("reading/speed.txt"))) {
    auto* group = new QTreeWidgetItem(speed, {g});
    for (const QString& e : ReadList(QStringLiteral("reading/%1.txt").arg(g)))
      new QTreeWidgetItem(group, {e});
  }
  Root(trees[5], QStringLiteral("阅读练习"), ReadList(QStringLiteral("reading/group.tst")));
  Root(trees[5], QStringLiteral("阅读测试"), ReadList(QStringLiteral("reading/tt.tst")));
  splitter->addWidget(left);
  splitter->addWidget(new QTextEdit);
  window.setCentralWidget(splitter);
  FirstPaint fp;
  if (argc > 1 && std::strcmp(argv[1], "tree") == 0) {
    trees[0]->expandItem(trees[0]->topLevelItem(0));
    trees[0]->viewport()->installEventFilter(&fp);
  } else {
    window.installEventFilter(&fp);
  }
  window.showMaximized();
  return QApplication::exec();
}
