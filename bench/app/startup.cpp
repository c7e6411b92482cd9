// dravik-startup-bench program|bare: starts, shows the main window and exits
// at its first paint. "program" is the real start-up (the sign-in answered at
// once, so its splash wait is left out); "bare" is a plain Qt window with a
// splitter and the same six trees filled from the same index lists.
#include <QApplication>
#include <QEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "app/Catalogue.h"
#include "app/DravikApp.h"
#include "app/MainFrame.h"
#include "platform/codepage.h"
#include "platform/strings.h"

namespace {
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }
};

int bare() {
  QWidget window;
  auto* splitter = new QSplitter(&window);
  auto* left = new QWidget;
  auto* layout = new QVBoxLayout(left);
  const Catalogue c = ReadCatalogue();
  for (const CatalogueFolder& f : c.folders) {
    if (!f.isTree) continue;
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    for (const CatalogueRoot& r : f.roots) {
      auto* root = new QTreeWidgetItem(tree, {LoadString(r.captionId)});
      for (const QByteArray& e : r.entries) new QTreeWidgetItem(root, {cp936::toText(e)});
      for (const CatalogueGroup& g : r.groups) {
        auto* group = new QTreeWidgetItem(root, {cp936::toText(g.name)});
        for (const QByteArray& e : g.entries) new QTreeWidgetItem(group, {cp936::toText(e)});
      }
    }
    layout->addWidget(tree);
    tree->setVisible(layout->count() == 1);
  }
  splitter->addWidget(left);
  splitter->addWidget(new QWidget);
  auto* outer = new QVBoxLayout(&window);
  outer->addWidget(splitter);
  FirstPaint fp;
  window.installEventFilter(&fp);
  window.showMaximized();
  return QApplication::exec();
}

int program() {
  CDravikApp::SetLoginHook([](QByteArray& name) {
    name = "bench";
    return true;
  });
  CDravikApp app;
  if (!app.InitInstance()) return 1;
  FirstPaint fp;
  app.mainFrame()->installEventFilter(&fp);
  return QApplication::exec();
}
}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "bare") == 0) return bare();
  if (argc > 1 && std::strcmp(argv[1], "program") == 0) return program();
  std::fprintf(stderr, "usage: dravik-startup-bench program|bare (run in a content library)\n");
  return 2;
}
