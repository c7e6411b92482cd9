// Start-up and a new sign-in, with the sign-in answered by a hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QtTest/QTest>

#include "app/DravikApp.h"
#include "app/DravikView.h"
#include "app/MainFrame.h"
#include "navbar/FolderTree.h"
#include "navbar/NavBarCtrl.h"
#include "platform/msgbox.h"
#include "testutil.h"

namespace {
struct LoginScript {
  int calls = 0;
  std::vector<QByteArray> answers;  // empty: cancel
  bool operator()(QByteArray& name) {
    const QByteArray a = calls < int(answers.size()) ? answers[calls] : QByteArray();
    ++calls;
    if (a.isEmpty()) return false;
    name = a;
    return true;
  }
};
}  // namespace

TEST(Startup, CancelledSignInShowsNoWindow) {
  TempLibrary lib;
  CopyDemoLibrary(lib.root());
  auto script = std::make_shared<LoginScript>();
  CDravikApp::SetLoginHook([script](QByteArray& n) { return (*script)(n); });
  {
    CDravikApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(script->calls, 1);
    EXPECT_EQ(app.mainFrame(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
  }
  CDravikApp::SetLoginHook({});
}

TEST(Startup, MissingListFailsWithTheDocumentMessage) {
  TempLibrary lib;
  CopyDemoLibrary(lib.root());
  QFile::remove(lib.root() + "/listen/listen.txt");
  int logins = 0;
  CDravikApp::SetLoginHook([&](QByteArray&) { return ++logins, true; });
  MessageRecorder rec;
  {
    CDravikApp app;
    EXPECT_FALSE(app.InitInstance());
  }
  CDravikApp::SetLoginHook({});
  EXPECT_EQ(logins, 0);
  // Only the platform's message for the failed document, no file-error box before it.
  ASSERT_EQ(rec.messages().size(), 1u);
  EXPECT_EQ(rec.messages()[0].text, QString::fromUtf8("建立空文档失败。"));
}

TEST(Startup, NewSignInFromATreeKeepsOrReplacesTheUser) {
  TempLibrary lib;
  CopyDemoLibrary(lib.root());
  lib.mkdir("tom_Folder");
  lib.mkdir("ann_Folder");
  qputenv("DRAVIK_SLIDE_DELAY_MS", "0");
  auto script = std::make_shared<LoginScript>();
  script->answers = {"tom", "", "ann"};
  CDravikApp::SetLoginHook([script](QByteArray& n) { return (*script)(n); });
  {
    CDravikApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* f = app.mainFrame();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(app.document().UserName(), "tom");
    const int reviewRoots = f->GetTree(2)->topLevelItemCount();
    // Ctrl+N with the focus in a navigation tree: the sign-in again; Cancel keeps tom.
    f->GetNavBar()->SelectFolder(1);
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->GetTree(1)->setFocus();
    QTest::keyClick(f->GetTree(1), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(script->calls, 2);
    EXPECT_EQ(app.document().UserName(), "tom");
    EXPECT_EQ(f->GetTree(2)->topLevelItemCount(), reviewRoots);
    // OK: the user changes and the pages' initial update runs again (one more review branch).
    QTest::keyClick(f->GetTree(1), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(script->calls, 3);
    EXPECT_EQ(app.document().UserName(), "ann");
    EXPECT_EQ(f->GetTree(2)->topLevelItemCount(), reviewRoots + 1);
  }
  CDravikApp::SetLoginHook({});
}
