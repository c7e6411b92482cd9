// The main frame on a copy of the demo library: catalogue, routing, resizing,
// saving on close.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScreen>
#include <QTreeWidgetItem>
#include <QWindow>
#include <QtTest/QTest>

#include "app/DravikDoc.h"
#include "app/DravikView.h"
#include "app/FrameSplitter.h"
#include "app/MainFrame.h"
#include "app/Routing.h"
#include "navbar/FolderTree.h"
#include "navbar/NavBarCtrl.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/drills/SpeedReadingPage.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExamPaperPage.h"
#include "pages/reading/ExercisePage.h"
#include "widgets/RtfEdit.h"
#include "pages/reading/RtfTextPage.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "platform/syscolors.h"
#include "demo_frame.h"
#include "testutil.h"

using Frame = DemoFrame;

TEST_F(Frame, CatalogueFromTheIndexLists) {
  ASSERT_EQ(bar()->GetFolderCount(), 8);
  EXPECT_EQ(bar()->GetFolderName(0), gbk("指南"));
  EXPECT_EQ(bar()->GetFolderName(7), gbk("真题训练"));
  EXPECT_EQ(bar()->GetCurrentFolder(), 0);
  ASSERT_EQ(bar()->GetItemCount(), 8);
  EXPECT_EQ(bar()->GetItemText(0), gbk("日程安排"));
  // The reading tree: four roots, speed training with its two groups.
  CFolderTree* reading = frame->GetTree(kFolderReading);
  ASSERT_EQ(reading->topLevelItemCount(), 4);
  EXPECT_EQ(CFolderTree::ItemText(reading->topLevelItem(1)), gbk("速度训练"));
  EXPECT_EQ(reading->topLevelItem(1)->childCount(), 2);
  EXPECT_GT(reading->topLevelItem(1)->child(0)->childCount(), 0);
  // The words tree: "初记" with 93 units, then the review branch the vocabulary page added.
  CFolderTree* words = frame->GetTree(kFolderWords);
  ASSERT_EQ(words->topLevelItemCount(), 2);
  EXPECT_EQ(words->topLevelItem(0)->childCount(), 93);
  EXPECT_EQ(CFolderTree::ItemText(words->topLevelItem(0)->child(0)), "Vexa_1");
  EXPECT_EQ(CFolderTree::ItemText(words->topLevelItem(0)->child(92)), "Vexa_93");
  EXPECT_EQ(CFolderTree::ItemText(words->topLevelItem(1)), gbk("复习"));
  // Right after start-up the guide page is on show and every other page hidden.
  EXPECT_EQ(active(), kGuideTextPage);
  for (int i = 1; i < kPageCount; ++i) EXPECT_FALSE(view()->Page(i)->isVisible()) << i;
}

// Start-up makes only the guide page on show and the vocabulary page (whose
// sign-in put the review branch in the words tree); any other page is made
// when a lesson of its module is first chosen, and holds that lesson.
TEST_F(Frame, PagesAreMadeWhenTheirModuleIsFirstUsed) {
  for (int i = 0; i < kPageCount; ++i)
    EXPECT_EQ(view()->PageIfBuilt(i) != nullptr, i == kGuideTextPage || i == kVocabularyPage) << i;
  const QByteArray lesson = gbk("听写一 校园的早晨");
  choose(kFolderListening, {0, 0});
  ASSERT_EQ(active(), kDictationPage);
  auto* dictation = qobject_cast<CDictationPage*>(view()->PageIfBuilt(kDictationPage));
  ASSERT_NE(dictation, nullptr);
  EXPECT_TRUE(dictation->isVisible());
  EXPECT_EQ(dictation->lesson(), lesson);
  EXPECT_EQ(view()->PageIfBuilt(kListeningPage), nullptr);
  EXPECT_EQ(view()->PageIfBuilt(kDrillPage), nullptr);
  EXPECT_TRUE(messages->messages().empty());
}

TEST_F(Frame, GrammarPracticeRootShowsTheDrillPageAndIsRemembered) {
  choose(kFolderGrammar, {1});
  EXPECT_EQ(active(), kDrillPage);
  EXPECT_EQ(frame->RememberedSubPage(kFolderGrammar), 1);
  bar()->SelectFolder(kFolderGuide);
  EXPECT_EQ(active(), kGuideTextPage);
  bar()->SelectFolder(kFolderGrammar);
  EXPECT_EQ(active(), kDrillPage);
}

TEST_F(Frame, SpeedGroupNodeShowsThePageAndLoadsNothing) {
  auto* speed = static_cast<CPropertyViewPage*>(view()->speedReadingPage());
  choose(kFolderReading, {1, 0});
  EXPECT_EQ(active(), kSpeedReadingPage);
  EXPECT_TRUE(text(view()->speedReadingPage()->findChild<CRtfEdit*>()).isEmpty());
  choose(kFolderReading, {1, 0, 0});
  EXPECT_EQ(active(), kSpeedReadingPage);
  EXPECT_FALSE(text(speed->findChild<CRtfEdit*>()).isEmpty());
}

TEST_F(Frame, WordUnitsLoadWithoutAPageChange) {
  bar()->SelectFolder(kFolderWords);
  EXPECT_EQ(active(), kVocabularyPage);
  // Another page on show through the keyboard: the unit still goes to the vocabulary page.
  view()->SetActivePage(kDrillPage);
  choose(kFolderWords, {0, 1});
  EXPECT_EQ(active(), kVocabularyPage);  // choosing the folder showed it again
  view()->SetActivePage(kDrillPage);
  frame->GetTree(kFolderWords)->setCurrentItem(frame->GetTree(kFolderWords)->topLevelItem(0)->child(2));
  EXPECT_EQ(active(), kDrillPage);
  EXPECT_EQ(view()->vocabularyPage()->words().words.size() > 0, true);
}

TEST_F(Frame, ReadingExerciseIsShownAgainAfterAnotherFolder) {
  choose(kFolderReading, {3, 0});
  EXPECT_EQ(active(), kReadingExercisePage);
  auto* ex = static_cast<CExercisePage*>(view()->Page(kReadingExercisePage));
  const QByteArray lessonName = ex->GetCurrentLesson();
  EXPECT_FALSE(lessonName.isEmpty());
  bar()->SelectFolder(kFolderListening);
  EXPECT_EQ(active(), kDictationPage);
  bar()->SelectFolder(kFolderReading);
  EXPECT_EQ(active(), kReadingExercisePage);
  EXPECT_EQ(ex->GetCurrentLesson(), lessonName);
  EXPECT_FALSE(text(ex->lessonBox()).isEmpty());
}

TEST_F(Frame, GuideItemClickShowsThenLoadsEvenWhenLoadedAlready) {
  auto* guide = view()->guidePage();
  NavBarNotifyInfo info;
  info.index = 0;
  EXPECT_EQ(frame->OnNavBarNotify(NBN_ITEMCLICK, &info), 0);
  EXPECT_TRUE(text(guide->textBox()).contains(QString::fromUtf8("日程")));
  guide->textBox()->setPlainText("changed");
  frame->OnNavBarNotify(NBN_ITEMCLICK, &info);
  EXPECT_TRUE(text(guide->textBox()).contains(QString::fromUtf8("日程")));
  // The accept results.
  for (int code : {NBN_ITEMRENAMED, NBN_FOLDERRENAMED, NBN_ITEMMOVED})
    EXPECT_EQ(frame->OnNavBarNotify(code, &info), 1);
  EXPECT_EQ(frame->OnNavBarNotify(99, &info), 0);
}

TEST_F(Frame, PaperItemShowsTheExamPage) {
  bar()->SelectFolder(kFolderPapers);
  EXPECT_EQ(active(), kExamPaperPage);
  NavBarNotifyInfo info;
  info.index = 0;
  frame->OnNavBarNotify(NBN_ITEMCLICK, &info);
  EXPECT_EQ(active(), kExamPaperPage);
  EXPECT_TRUE(messages->messages().empty());
}

TEST_F(Frame, NavigationPaneIsOneSeventhAfterEveryResize) {
  frame->resize(1610, 900);
  QCoreApplication::processEvents();
  const int W = frame->frameGeometry().width();
  EXPECT_EQ(frame->GetSplitter()->sizes().at(0), W / 7);
}

TEST_F(Frame, TheWholeWindowCannotBeMadeSmallerThanAFullScreenClientArea) {
  // The smallest size counts the window manager's title bar and borders
  // too, so that a maximised window fits the screen's free area.
  QCoreApplication::processEvents();
  const QMargins m = frame->windowHandle()->frameMargins();
  ASSERT_GT(m.top() + m.bottom(), 0) << "the platform gives the window no frame";
  const QSize outer(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
  frame->resize(100, 100);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->frameGeometry().size(), outer);
  EXPECT_EQ(frame->minimumSize(), outer.shrunkBy(m));
  frame->showMaximized();
  QCoreApplication::processEvents();
  const QRect free = frame->screen()->availableGeometry();
  EXPECT_LE(frame->frameGeometry().height(), free.height());
  EXPECT_LE(frame->frameGeometry().width(), free.width());
}

TEST_F(Frame, ClosingSavesTheWorkOnce) {
  // An exercise sheet, a dictation text and an exam sheet with typing in them.
  choose(kFolderReading, {3, 0});
  auto* ex = static_cast<CExercisePage*>(view()->Page(kReadingExercisePage));
  const QByteArray exercise = ex->GetCurrentLesson();
  ex->sheetBox()->setPlainText(QString::fromUtf8("我的答案 ABCD"));
  choose(kFolderListening, {0, 0});
  const QByteArray dictation = view()->dictationPage()->lesson();
  ASSERT_FALSE(dictation.isEmpty());
  view()->dictationPage()->item<CRtfEdit>(1031)->setPlainText("heard EFGH");
  bar()->SelectFolder(kFolderPapers);
  NavBarNotifyInfo info;
  info.index = 0;
  frame->OnNavBarNotify(NBN_ITEMCLICK, &info);
  const QByteArray paper = bar()->GetItemText(0);
  view()->examPaperPage()->item<CRtfEdit>(1066)->setPlainText("paper IJKL");
  ASSERT_NE(exercise, paper);

  QList<QByteArray> saves;
  SetSaveObserver([&](const QByteArray& p) { saves.append(p); });
  frame.reset();
  SetSaveObserver({});
  for (const QByteArray& f :
       {exercise + ".rtf", dictation + ".rtf", dictation + ".dd", paper + ".rtf", QByteArray("renew.txt"),
        QByteArray("reading.tst"), QByteArray("listen.tst"), QByteArray("test.tst")})
    EXPECT_EQ(saves.count("tom_Folder\\" + f), 1) << f.toStdString();
  EXPECT_EQ(saves.size(), 8);
  EXPECT_TRUE(ReadWholeFile("tom_Folder\\" + exercise + ".rtf").contains("ABCD"));
  EXPECT_TRUE(ReadWholeFile("tom_Folder\\" + dictation + ".rtf").contains("EFGH"));
  EXPECT_TRUE(ReadWholeFile("tom_Folder\\" + paper + ".rtf").contains("IJKL"));
}

TEST(FrameStart, MissingIndexListFailsCreation) {
  TempLibrary lib;
  CopyDemoLibrary(lib.root());
  QFile::remove(lib.root() + "/cloze/test.tst");
  CDravikDoc doc;
  MessageRecorder rec;
  CMainFrame frame(&doc);
  EXPECT_FALSE(frame.Create());
  // The frame shows nothing itself: the application reports the failed document.
  EXPECT_TRUE(rec.messages().empty());
}

TEST(FrameStart, AThousandEntriesAllShown) {
  TempLibrary lib;
  CopyDemoLibrary(lib.root());
  QByteArray many;
  for (int i = 0; i < 1000; ++i) many += "lesson " + QByteArray::number(i) + "\r\n";
  lib.write("grammar/knowledge.txt", many);
  CDravikDoc doc;
  CMainFrame frame(&doc);
  ASSERT_TRUE(frame.Create());
  EXPECT_EQ(frame.GetTree(kFolderGrammar)->topLevelItem(0)->childCount(), 1000);
}

// A long index list opens whole, and its tree behaves as a short one's does:
// the entries in file order with their bytes and decoded names, a click and
// the arrow and End keys select and load the right lessons, the last entry
// draws no line below it, and a name cut off by the column is known as such.
struct LongIndexList : DemoFrame {
  static constexpr int kEntries = 100000;
  static constexpr int kReal = 60000;  // a lesson of the demo library among made-up ones
  QList<QByteArray> names;

  void PrepareLibrary() override {
    QByteArray list;
    const QByteArray lesson = gbk("课文");
    for (int i = 0; i < kEntries; ++i) {
      QByteArray name = lesson + QByteArray::number(i).rightJustified(6, '0');
      if (i == kReal) name = gbk("时态");
      if (i == kEntries - 1) name = gbk("最后一课：") + QByteArray(120, 'x');
      names.append(name);
      list += name + "\r\n";
    }
    lib.write("grammar/knowledge.txt", list);
  }
};

TEST_F(LongIndexList, OpensAndSelectsAsAShortOne) {
  CFolderTree* tree = frame->GetTree(kFolderGrammar);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_EQ(root->childCount(), kEntries);
  for (int i : {0, 1, kReal - 1, kReal, kEntries - 2, kEntries - 1}) {
    EXPECT_EQ(CFolderTree::ItemText(root->child(i)), names[i]) << i;
    EXPECT_EQ(root->child(i)->text(0), cp936::toText(names[i])) << i;
  }
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 2) << "the other root keeps its own list";

  frame->GetNavBar()->SelectFolder(kFolderGrammar);
  tree->expandItem(root);
  tree->scrollToItem(root->child(kReal));
  QCoreApplication::processEvents();
  const QRect real = tree->visualItemRect(root->child(kReal));
  ASSERT_FALSE(real.isEmpty());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, real.center());
  EXPECT_EQ(tree->currentItem(), root->child(kReal));
  auto* page = frame->GetView()->Page(kGrammarTextPage);
  EXPECT_EQ(frame->GetView()->GetActiveIndex(), kGrammarTextPage);
  EXPECT_FALSE(page->findChild<CRtfEdit*>()->toPlainText().isEmpty()) << "the lesson's text";

  // The page creates a missing lesson empty: its file names the entry it got.
  auto created = [&](int i) {
    return QFile::exists(lib.root() + "/grammar/" + cp936::toText(names[i]) + ".rtf");
  };
  EXPECT_FALSE(created(kReal + 1));
  QTest::keyClick(tree, Qt::Key_Down);
  EXPECT_EQ(tree->currentItem(), root->child(kReal + 1));
  EXPECT_TRUE(created(kReal + 1));
  // End goes to the tree's last row, the other root (closed); Up from there
  // to the last entry of the long list.
  QTest::keyClick(tree, Qt::Key_End);
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
  QTest::keyClick(tree, Qt::Key_Up);
  EXPECT_EQ(tree->currentItem(), root->child(kEntries - 1));
  EXPECT_TRUE(created(kEntries - 1));
  QTest::keyClick(tree, Qt::Key_Up);
  EXPECT_EQ(tree->currentItem(), root->child(kEntries - 2));
  EXPECT_TRUE(created(kEntries - 2));
  EXPECT_TRUE(messages->messages().empty());

  // At the end of the list: the long name is cut off, the one above is not;
  // the entries' line runs on below the one before last and stops at the last.
  QCoreApplication::processEvents();
  EXPECT_TRUE(tree->IsTextCut(root->child(kEntries - 1)));
  EXPECT_FALSE(tree->IsTextCut(root->child(kEntries - 2)));
  const QImage shot = tree->viewport()->grab().toImage();
  SaveShot(frame->grab().toImage(), "long_index_list");
  auto marksBelowMiddle = [&](int i) {
    const QRect r = tree->visualItemRect(root->child(i));
    const int x = r.left() - tree->indentation() / 2 - 1;
    int marks = 0;
    for (int y = r.center().y() + 2; y <= r.bottom(); ++y)
      if (shot.pixelColor(x, y) == QColor(128, 128, 128)) ++marks;
    return marks;
  };
  EXPECT_GT(marksBelowMiddle(kEntries - 2), 0);
  EXPECT_EQ(marksBelowMiddle(kEntries - 1), 0);
}

// A save that fails when the user leaves a lesson keeps that lesson on the
// page; the tree goes back to it, so that a click on the other entry is a
// change again and tries again, with a mouse click as with the keyboard.
TEST_F(Frame, AfterAFailedSaveTheTreeShowsTheLessonThePageHolds) {
  for (const int folder : {kFolderReading, kFolderListening}) {
    SCOPED_TRACE(folder);
    if (folder == kFolderReading) choose(folder, {3, 0});
    else choose(folder, {0, 0});
    CFolderTree* tree = frame->GetTree(folder);
    QTreeWidgetItem* a = tree->currentItem();
    QTreeWidgetItem* b = a->parent()->child(1);
    ASSERT_NE(b, nullptr);
    tree->expandItem(a->parent());
    tree->scrollToItem(b);
    auto shown = [&] {
      if (folder == kFolderReading)
        return static_cast<CExercisePage*>(view()->Page(kReadingExercisePage))->GetCurrentLesson();
      return view()->dictationPage()->lesson();
    };
    ASSERT_EQ(shown(), CFolderTree::ItemText(a));
    ASSERT_TRUE(QDir(lib.root() + "/tom_Folder").removeRecursively());
    messages->clear();

    const QRect r = tree->visualItemRect(b);
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(messages->messages().size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), CFolderTree::ItemText(a));
    EXPECT_EQ(tree->currentItem(), a) << "the tree agrees with the page";
    EXPECT_EQ(messages->messages().size(), 1u) << "going back says nothing and loads nothing";

    // The folder is back: the same click now leaves the lesson.
    lib.mkdir("tom_Folder");
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), CFolderTree::ItemText(b));
    EXPECT_EQ(tree->currentItem(), b);
    EXPECT_EQ(messages->messages().size(), 1u);
  }
}
