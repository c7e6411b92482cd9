#pragma once
// The main frame on a copy of the demo library, signed in as tom, shown at
// 1400 × 900 with no folder slide and the null audio output; the messages it
// shows are recorded. A fixture that needs more user folders names them, one
// that plays recordings asks for them, and one that needs other files writes
// them in PrepareLibrary.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTreeWidgetItem>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/DravikDoc.h"
#include "app/DravikView.h"
#include "app/MainFrame.h"
#include "navbar/FolderTree.h"
#include "navbar/NavBarCtrl.h"
#include "platform/msgbox.h"
#include "testutil.h"
#include "widgets/RtfEdit.h"

struct DemoFrame : ::testing::Test {
  TempLibrary lib;
  CDravikDoc doc;
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<MessageRecorder> messages;

  // The user folders made in the library before the frame opens.
  explicit DemoFrame(std::initializer_list<const char*> users = {"tom"}, bool withRecordings = false)
      : m_users(users), m_withRecordings(withRecordings) {}

  // Writes what the fixture adds to the library, after the user folders are
  // made and before the frame opens.
  virtual void PrepareLibrary() {}

  void SetUp() override {
    qputenv("DRAVIK_SLIDE_DELAY_MS", "0");
    qputenv("DRAVIK_AO", "null");
    CopyDemoLibrary(lib.root(), m_withRecordings);
    for (const char* user : m_users) lib.mkdir(QString::fromUtf8(user) + "_Folder");
    PrepareLibrary();
    doc.SetUserName("tom");
    messages = std::make_unique<MessageRecorder>();
    frame = std::make_unique<CMainFrame>(&doc);
    ASSERT_TRUE(frame->Create());
    frame->InitialUpdate();
    frame->resize(1400, 900);
    frame->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    frame.reset();
    messages.reset();
  }

  CDravikView* view() { return frame->GetView(); }
  CNavBarCtrl* bar() { return frame->GetNavBar(); }
  int active() { return view()->GetActiveIndex(); }
  // Selects an entry of a folder's tree by its path of child positions.
  void choose(int folder, std::initializer_list<int> path) {
    bar()->SelectFolder(folder);
    CFolderTree* t = frame->GetTree(folder);
    QTreeWidgetItem* item = nullptr;
    for (int i : path) item = item ? item->child(i) : t->topLevelItem(i);
    ASSERT_NE(item, nullptr);
    t->setCurrentItem(item);
  }
  static QString text(CRtfEdit* box) { return box->toPlainText(); }

 private:
  std::vector<const char*> m_users;
  bool m_withRecordings;
};
