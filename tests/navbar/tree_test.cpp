// The folder trees report every change of their selected entry to the frame
// above them with the sub-module code and the entry's text.
#include <gtest/gtest.h>

#include <QTest>

#include "navhost.h"
#include "testutil.h"

namespace {

struct TreeHost {
  TreeHost() : host(NBS_ANIMATE, QSize(200, 500)) {
    tree = new CFolderTree;
    tree->Create(QRect(), &host.bar, 1010);
    tree->SetImageList(&host.small);
    dictation = tree->InsertItem(gbk("听写"), 0, 0);
    for (const char* l : {"第一课", "第二课", "第三课"}) tree->InsertItem(gbk(l), 1, 1, dictation);
    extensive = tree->InsertItem(gbk("泛听"), 0, 0);
    for (const char* l : {"新闻一", "新闻二", "新闻三"}) tree->InsertItem(gbk(l), 1, 1, extensive);
    speed = tree->InsertItem(gbk("速度训练"), 0, 0);
    group = tree->InsertItem(gbk("第一组"), 0, 0, speed);
    tree->InsertItem(gbk("短文"), 1, 1, group);
    lonely = tree->InsertItem(gbk("意群"), 0, 0);
    host.bar.AppendFolder("guide");
    host.bar.AppendFolderWindow(gbk("听力"), tree);
    host.bar.slideDelay = -1;
    host.bar.SelectFolder(1);
    host.ShowAndWait();
    tree->expandAll();
    Settle();
    host.selects.clear();
    host.notes.clear();
  }
  void Click(QTreeWidgetItem* item) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  }
  NavHost host;
  CFolderTree* tree;
  QTreeWidgetItem *dictation, *extensive, *speed, *group, *lonely;
};

}  // namespace

TEST(FolderTree, CodesByPositionAndLeaf) {
  TreeHost t;
  struct Row {
    QTreeWidgetItem* item;
    int code;
    const char* text;
  } rows[] = {
      {t.extensive, 1, "泛听"},
      {t.extensive->child(2), 11, "新闻三"},
      {t.dictation->child(0), 10, "第一课"},
      {t.dictation, 0, "听写"},
      {t.group, 2, "第一组"},           // a middle entry: its top-level position, no + 10
      {t.group->child(0), 12, "短文"},  // a lesson below it
      {t.lonely, 3, "意群"},            // a top-level entry without children
  };
  for (const Row& r : rows) {
    t.host.selects.clear();
    t.Click(r.item);
    ASSERT_EQ(t.host.selects.size(), 1u) << r.text;
    EXPECT_EQ(t.host.selects[0].first, r.code) << r.text;
    EXPECT_EQ(t.host.selects[0].second, gbk(r.text));
  }
  EXPECT_TRUE(t.host.notes.empty());  // the bar itself sends nothing for the tree
}

TEST(FolderTree, ClickingTheSelectedEntrySendsNothing) {
  TreeHost t;
  t.Click(t.extensive->child(1));
  t.Click(t.extensive->child(1));
  EXPECT_EQ(t.host.selects.size(), 1u);
}

TEST(FolderTree, OneMessagePerArrowKeyStep) {
  TreeHost t;
  t.Click(t.dictation);
  t.host.selects.clear();
  for (int i = 0; i < 3; ++i) QTest::keyClick(t.tree, Qt::Key_Down);
  QTest::keyClick(t.tree, Qt::Key_Up);
  ASSERT_EQ(t.host.selects.size(), 4u);
  EXPECT_EQ(t.host.selects[0], std::make_pair(10, gbk("第一课")));
  EXPECT_EQ(t.host.selects[1], std::make_pair(10, gbk("第二课")));
  EXPECT_EQ(t.host.selects[2], std::make_pair(10, gbk("第三课")));
  EXPECT_EQ(t.host.selects[3], std::make_pair(10, gbk("第二课")));
}

TEST(FolderTree, SelectionByProgramIsReportedToo) {
  TreeHost t;
  t.tree->setCurrentItem(t.lonely);
  ASSERT_EQ(t.host.selects.size(), 1u);
  EXPECT_EQ(t.host.selects[0].first, 3);
}

TEST(FolderTree, EleventhTopLevelEntryCollidesWithFirstLesson) {
  NavHost host;
  CFolderTree tree(&host);
  QTreeWidgetItem* first = tree.InsertItem("r0", 0, 0);
  QTreeWidgetItem* lesson = tree.InsertItem("lesson", 1, 1, first);
  QTreeWidgetItem* eleventh = nullptr;
  for (int i = 1; i <= 10; ++i) eleventh = tree.InsertItem("r" + QByteArray::number(i), 0, 0);
  EXPECT_EQ(CFolderTree::SelectionCode(eleventh), 10);
  EXPECT_EQ(CFolderTree::SelectionCode(lesson), 10);
}

TEST(FolderTree, TextKeepsItsBytes) {
  NavHost host;
  CFolderTree tree(&host);
  // A byte string that is not valid GBK survives unchanged.
  const QByteArray odd("\x81\x30", 2);
  QTreeWidgetItem* item = tree.InsertItem(odd, 0, 0);
  tree.setCurrentItem(item);
  ASSERT_EQ(host.selects.size(), 1u);
  EXPECT_EQ(host.selects[0].second, odd);
}

TEST(FolderTree, HiddenWhileItsFolderIsNotCurrent) {
  TreeHost t;
  EXPECT_TRUE(t.tree->isVisible());
  EXPECT_EQ(t.tree->geometry(), t.host.bar.GetContentRect().q());
  t.host.bar.SelectFolder(0);
  EXPECT_FALSE(t.tree->isVisible());
  EXPECT_EQ(t.tree->GetDlgCtrlID(), 1010);
}

TEST(FolderTree, LeftOnALessonMovesToItsParent) {
  TreeHost t;
  struct Row {
    QTreeWidgetItem* lesson;
    QTreeWidgetItem* parent;
    int code;
    const char* text;
  } rows[] = {
      {t.dictation->child(1), t.dictation, 0, "听写"},
      {t.extensive->child(2), t.extensive, 1, "泛听"},
      {t.group->child(0), t.group, 2, "第一组"},  // a middle entry sends its top-level position
  };
  for (const Row& r : rows) {
    t.Click(r.lesson);
    t.host.selects.clear();
    QTest::keyClick(t.tree, Qt::Key_Left);
    EXPECT_EQ(t.tree->currentItem(), r.parent) << r.text;
    ASSERT_EQ(t.host.selects.size(), 1u) << r.text;
    EXPECT_EQ(t.host.selects[0], std::make_pair(r.code, gbk(r.text)));
  }
  // Left on an expanded entry collapses it and keeps it selected; once
  // collapsed, Left moves on to its own parent.
  t.host.selects.clear();
  QTest::keyClick(t.tree, Qt::Key_Left);
  EXPECT_FALSE(t.group->isExpanded());
  EXPECT_EQ(t.tree->currentItem(), t.group);
  EXPECT_TRUE(t.host.selects.empty());
  QTest::keyClick(t.tree, Qt::Key_Left);
  EXPECT_EQ(t.tree->currentItem(), t.speed);
  ASSERT_EQ(t.host.selects.size(), 1u);
  EXPECT_EQ(t.host.selects[0], std::make_pair(2, gbk("速度训练")));
  // Right goes the other way: into an open entry's first child, and opens a closed one.
  QTest::keyClick(t.tree, Qt::Key_Right);
  EXPECT_EQ(t.tree->currentItem(), t.group);
  QTest::keyClick(t.tree, Qt::Key_Right);
  EXPECT_TRUE(t.group->isExpanded());
  EXPECT_EQ(t.tree->currentItem(), t.group);
  ASSERT_EQ(t.host.selects.size(), 2u);
  EXPECT_EQ(t.host.selects[1], std::make_pair(2, gbk("第一组")));
}

TEST(FolderTree, CollapsingTheParentOfTheSelectedLessonSelectsTheParent) {
  TreeHost t;
  // By the expander, with the mouse.
  t.Click(t.extensive->child(2));
  t.host.selects.clear();
  const QRect r = t.tree->visualItemRect(t.extensive);
  QTest::mouseClick(t.tree->viewport(), Qt::LeftButton, {},
                    QPoint(r.left() - t.tree->indentation() / 2, r.center().y()));
  ASSERT_FALSE(t.extensive->isExpanded());
  EXPECT_EQ(t.tree->currentItem(), t.extensive);
  ASSERT_EQ(t.host.selects.size(), 1u);
  EXPECT_EQ(t.host.selects[0], std::make_pair(1, gbk("泛听")));
  // A grandparent collapsed by the program selects itself too.
  t.Click(t.group->child(0));
  t.host.selects.clear();
  t.tree->collapseItem(t.speed);
  EXPECT_EQ(t.tree->currentItem(), t.speed);
  ASSERT_EQ(t.host.selects.size(), 1u);
  EXPECT_EQ(t.host.selects[0], std::make_pair(2, gbk("速度训练")));
  // Collapsing an entry that holds no part of the selection changes nothing.
  t.host.selects.clear();
  t.tree->collapseItem(t.dictation);
  EXPECT_EQ(t.tree->currentItem(), t.speed);
  EXPECT_TRUE(t.host.selects.empty());
}
