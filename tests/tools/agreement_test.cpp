// The checker and the program agree: every entry of the catalogue that
// dravik-check library does not report opens in the real frame without a
// message, on the demo library and on one with faults added.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTreeWidgetItem>

#include "app/Catalogue.h"
#include "app/DravikDoc.h"
#include "app/MainFrame.h"
#include "navbar/FolderTree.h"
#include "navbar/NavBarCtrl.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "testutil.h"

namespace {

// The entries the checker reports, as the entry text it names.
QSet<QString> reportedEntries(const QString& root, int* code) {
  QProcess p;
  p.start(QStringLiteral(DRAVIK_CHECK), {"library", "--json", root});
  p.waitForFinished(120000);
  *code = p.exitCode();
  QSet<QString> out;
  for (const auto& v : QJsonDocument::fromJson(p.readAllStandardOutput()).object()["problems"].toArray())
    out.insert(v.toObject()["entry"].toString());
  return out;
}

// Opens every entry of the frame's catalogue (items and tree entries); the
// entries whose opening showed a message.
QSet<QString> entriesWithMessages() {
  qputenv("DRAVIK_SLIDE_DELAY_MS", "0");
  qputenv("DRAVIK_AO", "null");
  QDir().mkpath("tom_Folder");
  CDravikDoc doc;
  doc.SetUserName("tom");
  MessageRecorder messages;
  CMainFrame frame(&doc);
  if (!frame.Create()) return {QStringLiteral("<start-up>")};
  frame.InitialUpdate();
  frame.resize(1400, 900);
  frame.show();
  QCoreApplication::processEvents();
  CNavBarCtrl* bar = frame.GetNavBar();
  QSet<QString> out;
  auto opened = [&](const QByteArray& name, size_t before) {
    if (messages.messages().size() != before) out.insert(cp936::toText(name));
  };
  for (int folder : {kFolderGuide, kFolderPapers}) {
    bar->SelectFolder(folder);
    for (int i = 0; i < bar->GetItemCount(); ++i) {
      const size_t before = messages.messages().size();
      NavBarNotifyInfo info;
      info.index = i;
      frame.OnNavBarNotify(NBN_ITEMCLICK, &info);
      opened(bar->GetItemText(i), before);
    }
  }
  for (int folder = kFolderListening; folder <= kFolderReading; ++folder) {
    bar->SelectFolder(folder);
    CFolderTree* tree = frame.GetTree(folder);
    std::vector<QTreeWidgetItem*> all;
    for (int r = 0; r < tree->topLevelItemCount(); ++r) {
      QTreeWidgetItem* root = tree->topLevelItem(r);
      for (int c = 0; c < root->childCount(); ++c) {
        all.push_back(root->child(c));
        for (int g = 0; g < root->child(c)->childCount(); ++g) all.push_back(root->child(c)->child(g));
      }
    }
    for (QTreeWidgetItem* item : all) {
      if (CFolderTree::SelectionCode(item) < 10) continue;  // group nodes open nothing
      const size_t before = messages.messages().size();
      tree->setCurrentItem(item);
      // The listening and dictation pages open the recording: give the
      // player its events.
      QCoreApplication::processEvents();
      opened(CFolderTree::ItemText(item), before);
    }
  }
  return out;
}

TEST(Agreement, EntriesTheCheckerPassesOpenWithoutAMessage) {
  for (bool faults : {false, true}) {
    SCOPED_TRACE(faults ? "with faults" : "demo");
    TempLibrary lib;
    CopyDemoLibrary(lib.root(), true);
    if (faults) {
      lib.write("grammar/knowledge.txt", lib.read("grammar/knowledge.txt") + "Missing Lesson\r\n");
      lib.write("grammar/Short.tst", "Q1\r\nA\r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\n");
      lib.write("grammar/TEST.txt", lib.read("grammar/TEST.txt") + "Short\r\nNo Drill\r\n");
      lib.write("words/Vexa_5.zk", "3\r\nonly\r\n");
      QFile::remove(lib.root() + "/words/Vexa_7.zk");
    }
    int code = -1;
    const QSet<QString> reported = reportedEntries(lib.root(), &code);
    EXPECT_EQ(code, faults ? 1 : 0);
    const QSet<QString> withMessages = entriesWithMessages();
    for (const QString& e : withMessages)
      EXPECT_TRUE(reported.contains(e))
          << "the program shows a message for " << e.toStdString() << " which the checker passes";
    if (faults) {
      // The faults the program shows a message for are among those reported.
      EXPECT_TRUE(withMessages.contains("No Drill"));
      EXPECT_TRUE(withMessages.contains("Vexa_7"));
      EXPECT_TRUE(reported.contains("Missing Lesson") && reported.contains("Short") &&
                  reported.contains("Vexa_5"));
    } else {
      EXPECT_TRUE(withMessages.isEmpty());
      EXPECT_TRUE(reported.isEmpty());
    }
  }
}

}  // namespace
