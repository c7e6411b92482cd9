// dravik-startup-bench MODE: the program's start-up to its main window's
// first paint, reported there (benchpoint.h) in the library of the working
// directory. Linked like the program (the core library; libmpv and Qt Charts
// are plugins, not loaded unless something plays or the study record opens).
// Modes:
//   program  the sign-in answered at once (no dialog, no splash)
//   signin   the real sign-in dialog with its splash, shown and painted, then
//            answered; the splash's fixed wait is taken as 0 and its fade-in
//            is measured and reported apart (fade_ms), so paint_ms - fade_ms
//            is the start-up without them
//   modules  as program, then one lesson of every module opened (every page
//            of the study view), reported after the last one; its reference
//            is dravik-bare-window modules
//   tree     as program, then the listening folder shown with its first
//            root expanded, reported at that tree's first paint (the
//            catalogue benchmark: catalogue.py)
//   papers   as program, then the past-paper folder shown and one press
//            and release of its down scroll button (a step down), reported
//            at the bar's next paint
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>
#include <string>

#include "app/Catalogue.h"
#include "app/DravikApp.h"
#include "app/DravikView.h"
#include "app/MainFrame.h"
#include "benchpoint.h"
#include "navbar/FolderTree.h"
#include "navbar/NavBarCtrl.h"
#include "splash/FadeSplash.h"
#include "users/LoginDlg.h"

namespace {

class OnFirstPaint : public QObject {
 public:
  explicit OnFirstPaint(std::function<void()> then) : m_then(std::move(then)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && m_then) {
      auto f = std::move(m_then);
      m_then = nullptr;
      QTimer::singleShot(0, f);
    }
    return false;
  }

 private:
  std::function<void()> m_then;
};

// One lesson of every module: the first item of the guide and past-paper
// folders, and the first entry under each root of every tree.
void OpenEveryModule(CMainFrame* frame) {
  CNavBarCtrl* bar = frame->GetNavBar();
  for (int folder : {kFolderGuide, kFolderPapers}) {
    bar->SelectFolder(folder);
    NavBarNotifyInfo info;
    info.index = 0;
    frame->OnNavBarNotify(NBN_ITEMCLICK, &info);
    QCoreApplication::processEvents();
  }
  for (int folder = kFolderListening; folder <= kFolderReading; ++folder) {
    bar->SelectFolder(folder);
    CFolderTree* tree = frame->GetTree(folder);
    for (int r = 0; r < tree->topLevelItemCount(); ++r) {
      QTreeWidgetItem* item = tree->topLevelItem(r);
      while (item->childCount() > 0) item = item->child(0);
      tree->setCurrentItem(item);
      QCoreApplication::processEvents();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double tMain = benchpoint::MsSinceDriverStart();
  QApplication qapp(argc, argv);
  const double tApp = benchpoint::MsSinceDriverStart();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "program" && mode != "signin" && mode != "modules" && mode != "tree" && mode != "papers") {
    std::fprintf(
        stderr,
        "usage: dravik-startup-bench program|signin|modules|tree|papers (run in a content library)\n");
    return 2;
  }
  qputenv("DRAVIK_SLIDE_DELAY_MS", "0");
  double fadeMs = 0;
  if (mode == "signin") {
    qputenv("DRAVIK_SPLASH_WAIT_MS", "0");
    CDravikApp::SetLoginHook([&](QByteArray& name) {
      QByteArray typed;
      CLoginDlg dlg(nullptr, typed);
      OnFirstPaint answer([&] {
        if (dlg.splash()) fadeMs = dlg.splash()->lastFadeMs();
        dlg.EndDialog(IDCANCEL);
      });
      dlg.installEventFilter(&answer);
      dlg.DoModal();
      name = "bench";
      return true;
    });
  } else {
    CDravikApp::SetLoginHook([](QByteArray& name) {
      name = "bench";
      return true;
    });
  }
  CDravikApp app;
  if (!app.OpenStartLibrary(QDir::currentPath())) return 1;
  const double tLib = benchpoint::MsSinceDriverStart();
  if (!app.InitInstance()) return 1;
  const double tInit = benchpoint::MsSinceDriverStart();
  std::string phases;
  auto report = [&] {
    benchpoint::Report(mode == "signin" ? phases + " fade_ms " + std::to_string(fadeMs) : phases);
    std::_Exit(0);
  };
  OnFirstPaint treePainted(report);
  OnFirstPaint done([&] {
    if (mode == "modules") OpenEveryModule(app.mainFrame());
    phases = "main_ms " + std::to_string(tMain) + " qapp_ms " + std::to_string(tApp) + " library_ms " +
             std::to_string(tLib) + " init_ms " + std::to_string(tInit);
    if (mode == "tree") {
      phases += " frame_paint_ms " + std::to_string(benchpoint::MsSinceDriverStart());
      CMainFrame* frame = app.mainFrame();
      frame->GetNavBar()->SelectFolder(kFolderListening);
      QTreeView* tree = frame->GetTree(kFolderListening);
      tree->viewport()->installEventFilter(&treePainted);
      tree->expand(tree->model()->index(0, 0));
      return;
    }
    if (mode == "papers") {
      phases += " frame_paint_ms " + std::to_string(benchpoint::MsSinceDriverStart());
      CNavBarCtrl* bar = app.mainFrame()->GetNavBar();
      bar->SelectFolder(kFolderPapers);
      bar->repaint();
      bar->installEventFilter(&treePainted);
      const QPointF at = bar->GetScrollButtons().down.q().center();
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &e);
      }
      phases += " first_visible " + std::to_string(bar->GetFirstVisibleItem());
      bar->update();
      return;
    }
    report();
  });
  app.mainFrame()->installEventFilter(&done);
  return QApplication::exec();
}
