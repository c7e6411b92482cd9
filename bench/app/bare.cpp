// dravik-bare-window [modules|tree]: the reference of the start-up benchmark. A
// plain Qt Widgets program that links nothing of the project: a maximised
// main window with a menu bar of the program's two commands and a splitter,
// on its left six trees filled from the same index lists of the library in
// the working directory (GBK, one entry a line), on its right a text box. It
// reports after its first paint (benchpoint.h) and ends.
//
// With "modules" it then opens the same lessons the program's modules mode
// opens, one page each: the lesson's file in a text box (an exercise also
// gets an empty sheet box), and the recordings of the dictation and the
// extensive listening played by one libmpv core, loaded with dlopen only then
// (so that start-up does not map it) and configured as the program's audio
// engine; it reports after the last one.
//
// With "tree" the first tree's first root is expanded, and the report comes
// after that tree's first paint (the catalogue benchmark).
#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <clocale>
#include <cstring>
#include <functional>
#include <string>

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

QByteArray ReadFile(const QString& path) {
  QString dir = QStringLiteral(".");
  for (const QString& part : path.split(QLatin1Char('/'))) {
    const QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QString found;
    for (const QString& n : names)
      if (n.compare(part, Qt::CaseInsensitive) == 0) found = n;
    if (found.isEmpty()) return {};
    dir += QLatin1Char('/') + found;
  }
  QFile f(dir);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// libmpv through its C interface, resolved at run time.
struct Mpv {
  using Create = void* (*)();
  using SetOption = int (*)(void*, const char*, const char*);
  using Init = int (*)(void*);
  using Command = int (*)(void*, const char**);
  struct Event {
    int event_id;
    int error;
    unsigned long long reply_userdata;
    void* data;
  };
  using Wait = Event* (*)(void*, double);
  void* handle = nullptr;
  Command command = nullptr;
  Wait wait = nullptr;

  bool Start() {
    void* lib = dlopen("libmpv.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    auto create = reinterpret_cast<Create>(dlsym(lib, "mpv_create"));
    auto set = reinterpret_cast<SetOption>(dlsym(lib, "mpv_set_option_string"));
    auto init = reinterpret_cast<Init>(dlsym(lib, "mpv_initialize"));
    command = reinterpret_cast<Command>(dlsym(lib, "mpv_command"));
    wait = reinterpret_cast<Wait>(dlsym(lib, "mpv_wait_event"));
    if (!create || !set || !init || !command || !wait) return false;
    setlocale(LC_NUMERIC, "C");
    handle = create();
    const QByteArray ao = qEnvironmentVariableIsSet("DRAVIK_AO") ? qgetenv("DRAVIK_AO") : "pulse,alsa,null";
    const char* options[][2] = {{"config", "no"},
                                {"load-scripts", "no"},
                                {"ytdl", "no"},
                                {"terminal", "no"},
                                {"input-default-bindings", "no"},
                                {"vid", "no"},
                                {"vo", "null"},
                                {"audio-display", "no"},
                                {"sub-auto", "no"},
                                {"audio-file-auto", "no"},
                                {"resume-playback", "no"},
                                {"idle", "yes"},
                                {"keep-open", "yes"},
                                {"hr-seek", "yes"},
                                {"ao", ao.constData()},
                                {"audio-fallback-to-null", "yes"},
                                {"load-stats-overlay", "no"},
                                {"load-osd-console", "no"},
                                {"load-auto-profiles", "no"},
                                {"osc", "no"},
                                {"audio-pitch-correction", "yes"},
                                {"gapless-audio", "no"}};
    for (const auto& o : options) set(handle, o[0], o[1]);
    return init(handle) >= 0;
  }

  // Opens a file paused and waits until it is loaded, as the program's
  // player does before it reports the recording's length.
  void Open(const QString& path) {
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    const char* pause[] = {"set", "pause", "yes", nullptr};
    command(handle, pause);
    const char* load[] = {"loadfile", file.constData(), nullptr};
    command(handle, load);
    constexpr int kFileLoaded = 8, kEndFile = 7;
    for (int i = 0; i < 500; ++i) {
      const Event* e = wait(handle, 0.01);
      if (e->event_id == kFileLoaded || e->event_id == kEndFile) return;
    }
  }
};

// The first entry of an index list.
QString First(const QString& list) {
  const QStringList l = ReadList(list);
  return l.isEmpty() ? QString() : l.first();
}

// A page of the right-hand side for one lesson: its file in a text box, and
// for an exercise a second, empty box for the answers.
QWidget* LessonPage(const QString& file, bool withSheet) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* text = new QTextEdit;
  text->setReadOnly(true);
  text->setPlainText(QString::fromLatin1(ReadFile(file)));
  layout->addWidget(text);
  if (withSheet) layout->addWidget(new QTextEdit);
  return page;
}

// The lessons the program's modules mode opens, in its order.
void OpenEveryModule(QStackedWidget* pages, QList<QTreeWidget*>& trees) {
  Mpv mpv;
  auto show = [&](int tree, QWidget* page) {
    for (int i = 0; i < trees.size(); ++i) trees[i]->setVisible(i == tree);
    pages->addWidget(page);
    pages->setCurrentWidget(page);
    QCoreApplication::processEvents();
  };
  show(0, LessonPage(QStringLiteral("guider/日程安排.rtf"), false));
  show(0, LessonPage(QStringLiteral("test/%1.rtf").arg(First(QStringLiteral("test/test.txt"))), true));
  const QString dictation = First(QStringLiteral("listen/listen.txt"));
  const bool played = mpv.Start();
  if (played) mpv.Open(QStringLiteral("listen/%1.mp3").arg(dictation));
  show(0, LessonPage(QStringLiteral("listen/%1.rtf").arg(dictation), true));
  if (played) mpv.Open(QStringLiteral("listen/%1.mp3").arg(First(QStringLiteral("listen/Extensive.txt"))));
  show(0, LessonPage({}, false));
  show(1, LessonPage(QStringLiteral("words/Vexa_1.zk"), false));
  show(2, LessonPage(QStringLiteral("grammar/%1.rtf").arg(First(QStringLiteral("grammar/knowledge.txt"))),
                     false));
  show(2, LessonPage(QStringLiteral("grammar/%1.tst").arg(First(QStringLiteral("grammar/TEST.txt"))), false));
  const char* folders[][3] = {{"writing", "guider.tst", "sample.tst"}, {"cloze", "guider.tst", "test.tst"}};
  for (int i = 0; i < 2; ++i) {
    const QString f = QString::fromLatin1(folders[i][0]);
    show(3 + i, LessonPage(f + QLatin1Char('/') + First(f + QLatin1Char('/') + QLatin1String(folders[i][1])) +
                               QStringLiteral(".rtf"),
                           false));
    show(3 + i, LessonPage(f + QLatin1Char('/') + First(f + QLatin1Char('/') + QLatin1String(folders[i][2])) +
                               QStringLiteral(".rtf"),
                           true));
  }
  show(5, LessonPage(QStringLiteral("reading/%1.rtf").arg(First(QStringLiteral("reading/type.tst"))), false));
  const QString group = First(QStringLiteral("reading/speed.txt"));
  show(5, LessonPage(QStringLiteral("reading/%1.rtf").arg(First(QStringLiteral("reading/%1.txt").arg(group))),
                     false));
  show(5,
       LessonPage(QStringLiteral("reading/%1.rtf").arg(First(QStringLiteral("reading/group.tst"))), false));
  show(5, LessonPage(QStringLiteral("reading/%1.rtf").arg(First(QStringLiteral("reading/tt.tst"))), true));
}

QTreeWidgetItem* Root(QTreeWidget* tree, const QString& caption, const QStringList& entries) {
  auto* root = new QTreeWidgetItem(tree, {caption});
  for (const QString& e : entries) new QTreeWidgetItem(root, {e});
  return root;
}

// Once the window's first frame is painted (the turn of the event loop after
// its first paint event, as the program's benchmark takes it): then, and
// ends the process.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(std::function<void()> then) : m_then(std::move(then)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && m_then) {
      QTimer::singleShot(0, [f = std::move(m_then)] {
        f();
        std::_Exit(0);
      });
      m_then = nullptr;
    }
    return false;
  }

 private:
  std::function<void()> m_then;
};

}  // namespace

int main(int argc, char** argv) {
  const double tMain = benchpoint::MsSinceDriverStart();
  QApplication app(argc, argv);
  const bool modules = argc > 1 && std::strcmp(argv[1], "modules") == 0;
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("无标题 - Dravik"));
  window.menuBar()->addAction(QStringLiteral("关于"));
  window.menuBar()->addAction(QStringLiteral("学习记录"));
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
  auto* pages = new QStackedWidget;
  pages->addWidget(new QTextEdit);
  splitter->addWidget(pages);
  window.setCentralWidget(splitter);
  FirstPaint fp([&] {
    if (modules) OpenEveryModule(pages, trees);
    benchpoint::Report("main_ms " + std::to_string(tMain));
  });
  if (argc > 1 && std::strcmp(argv[1], "tree") == 0) {
    trees[0]->expandItem(trees[0]->topLevelItem(0));
    trees[0]->viewport()->installEventFilter(&fp);
  } else {
    window.installEventFilter(&fp);
  }
  window.showMaximized();
  return QApplication::exec();
}
