// Folders, items and the bar's operations, in an owner window.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "navhost.h"
#include "testutil.h"

namespace {

// Joins the texts of the current folder's items with spaces. The item calls take no folder index,
// so select the folder to be read before calling this.
QByteArray Texts(const CNavBarCtrl& bar) {
  QByteArray s;
  for (int i = 0; i < bar.GetItemCount(); ++i) s += (i ? " " : "") + bar.GetItemText(i);
  return s;
}

}  // namespace

TEST(NavBarModel, StartsEmptyWithCurrentFolderOne) {
  CNavBarCtrl bar;
  EXPECT_EQ(bar.GetFolderCount(), 0);
  // The current index is 1 even though no folder exists yet, so asking for the current folder's
  // window has to cope with an index past the end and gives nullptr.
  EXPECT_EQ(bar.GetCurrentFolder(), 1);
  EXPECT_EQ(bar.GetItemCount(), 0);
  EXPECT_EQ(bar.GetFolderWindow(-1), nullptr);
  EXPECT_EQ(bar.slideDelay, 10);
  EXPECT_EQ(bar.GetHotFolder(), -1);
  EXPECT_EQ(bar.GetSelectedItem(), -1);
}

TEST(NavBarModel, CreateStoresTheFlagsWhole) {
  NavHost host(0x180 | 0x02 | 0x40);
  // The three parts add up without overlap: 0x180 + 0x02 + 0x40 = 0x1C2. Bits that the bar gives
  // no meaning to must come back as well.
  EXPECT_EQ(host.bar.GetFlags(), 0x1C2u);
  EXPECT_EQ(host.bar.GetDlgCtrlID(), 0xE900);
  EXPECT_FALSE(host.bar.HasSmallIcons());
}

TEST(NavBarModel, SetImageListReturnsThePreviousOfItsKind) {
  CNavBarCtrl bar;
  CImageList a(QSize(16, 16)), b(QSize(16, 16));
  EXPECT_EQ(bar.SetImageList(&a, NBIL_SMALL), nullptr);
  EXPECT_EQ(bar.SetImageList(&b, NBIL_SMALL), &a);
  // The nullptr alone would not show that the call was ignored; the two checks after it show that
  // both lists are as they were.
  EXPECT_EQ(bar.SetImageList(&a, 3), nullptr);  // no such kind: nothing stored
  EXPECT_EQ(bar.GetImageList(NBIL_SMALL), &b);
  EXPECT_EQ(bar.GetImageList(NBIL_LARGE), nullptr);
}

TEST(NavBarModel, InsertItemPlacesAndAppends) {
  NavHost host;
  CNavBarCtrl& bar = host.bar;
  EXPECT_EQ(bar.AppendFolder(gbk("指南")), 0);
  EXPECT_EQ(bar.InsertItem(0, 0, "B", 0), 0);
  EXPECT_EQ(bar.InsertItem(0, 0, "A", 0), 0);
  // -1 and past the end append and return the count before the insertion.
  EXPECT_EQ(bar.InsertItem(0, -1, "D", 1), 2);
  // Three items exist, so index 7 is past the end and E lands at 3. The next call puts C at 2 and
  // moves D to 3 and E to 4.
  EXPECT_EQ(bar.InsertItem(0, 7, "E", 1), 3);
  EXPECT_EQ(bar.InsertItem(0, 2, "C", 1), 2);
  bar.SelectFolder(0);
  EXPECT_EQ(Texts(bar), "A B C D E");
  // D was given image 1 while it stood at index 2, so the image has to move along with its item.
  EXPECT_EQ(bar.GetItemImage(3), 1);
}

TEST(NavBarModel, TextsAreOwnedGbkCopies) {
  NavHost host;
  CNavBarCtrl& bar = host.bar;
  QByteArray name = gbk("听力");
  bar.AppendFolder(name);
  QByteArray text = gbk("日程安排");
  bar.InsertItem(0, -1, text, 0);
  bar.InsertItem(0, -1, QByteArray(), 1);  // an item without text
  // The caller's arrays are changed after the calls; the bar's texts must not change with them.
  name[0] = 'x';
  text[0] = 'x';
  bar.SelectFolder(0);
  EXPECT_EQ(bar.GetFolderName(0), gbk("听力"));
  EXPECT_EQ(bar.GetItemText(0), gbk("日程安排"));
  EXPECT_EQ(bar.GetItemText(1), QByteArray(""));
  bar.SetItemText(1, gbk("单词"));
  bar.SetFolderName(0, gbk("语法"));
  EXPECT_EQ(bar.GetItemText(1), gbk("单词"));
  EXPECT_EQ(bar.GetFolderName(0), gbk("语法"));
}

TEST(NavBarModel, GetItemTextOutsideTheItemsIsEmpty) {
  NavHost host;
  host.bar.AppendFolder("f");
  host.bar.InsertItem(0, -1, "A", 0);
  host.bar.InsertItem(0, -1, "B", 0);
  host.bar.SelectFolder(0);
  EXPECT_EQ(host.bar.GetItemText(-1), QByteArray(""));
  EXPECT_EQ(host.bar.GetItemText(2), QByteArray(""));
  // A null QByteArray compares equal to an empty one, so the comparisons above cannot tell them
  // apart. Callers get an empty text that is not null.
  EXPECT_FALSE(host.bar.GetItemText(2).isNull());
}

// One deletion: the number of folders, the current one, the one deleted and the current index
// expected afterwards. The name becomes part of the test's name, so it must be unique and hold
// only letters and digits.
struct DeleteFolderCase {
  const char* name;
  int folders, current, deleted;
  int expectCurrent;
};

class NavBarDeleteFolder : public ::testing::TestWithParam<DeleteFolderCase> {};

// Deleting a folder at or before the current one lowers the index by one, and deleting a later one
// leaves it. The exception is folder 0 while current: the index stays 0 if other folders remain
// and becomes -1 if none does.
TEST_P(NavBarDeleteFolder, CurrentIndexRule) {
  const DeleteFolderCase& c = GetParam();
  NavHost host(0);
  for (int i = 0; i < c.folders; ++i) host.bar.AppendFolder(QByteArray::number(i));
  host.bar.SelectFolder(c.current);
  // SelectFolder has just sent its own notification, which would hide whether the deletion sends
  // one.
  host.notes.clear();
  host.bar.DeleteFolder(c.deleted);
  EXPECT_EQ(host.bar.GetFolderCount(), c.folders - 1);
  EXPECT_EQ(host.bar.GetCurrentFolder(), c.expectCurrent);
  EXPECT_TRUE(host.notes.empty());  // deleting sends nothing
}

INSTANTIATE_TEST_SUITE_P(Cases, NavBarDeleteFolder,
                         ::testing::Values(DeleteFolderCase{"firstWhileCurrent", 3, 0, 0, 0},
                                           // The folder on show stays current under its new index.
                                           DeleteFolderCase{"beforeCurrent", 4, 2, 1, 1},
                                           DeleteFolderCase{"current", 4, 2, 2, 1},
                                           DeleteFolderCase{"afterCurrent", 4, 1, 3, 1},
                                           DeleteFolderCase{"lastRemaining", 1, 0, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavBarModel, DeleteFolderOfTheCurrentWindowHidesItAndShowsTheNewCurrent) {
  NavHost host(0);
  // The trees are children of the bar, so Qt destroys them with it and the test deletes nothing
  // itself.
  auto* t1 = new QTreeWidget(&host.bar);
  auto* t2 = new QTreeWidget(&host.bar);
  host.bar.AppendFolderWindow("a", t1);
  host.bar.AppendFolderWindow("b", t2);
  host.ShowAndWait();
  host.bar.SelectFolder(1);
  ASSERT_TRUE(t2->isVisible());
  host.bar.DeleteFolder(1);
  EXPECT_EQ(host.bar.GetCurrentFolder(), 0);
  EXPECT_FALSE(t2->isVisible());  // not destroyed: it is still the owner's
  EXPECT_TRUE(t1->isVisible());
  // The window that takes over is also placed in the content area, which has changed because one
  // folder fewer is drawn.
  EXPECT_EQ(t1->geometry(), host.bar.GetContentRect().q());
}

TEST(NavBarModel, DeleteItemOutsideDoesNothingAndKeepsSelectionValid) {
  NavHost host(0);
  host.bar.AppendFolder("f");
  for (const char* t : {"A", "B", "C", "D"}) host.bar.InsertItem(0, -1, t, 0);
  host.ShowAndWait();
  host.bar.SelectFolder(0);
  Settle();
  // Select C with a click.
  const QPoint c = host.bar.GetIconRect(2).q().center();
  QTest::mouseClick(&host.bar, Qt::LeftButton, {}, c);
  ASSERT_EQ(host.bar.GetSelectedItem(), 2);
  host.bar.DeleteItem(-1);
  // With four items, -1 and 4 are the nearest indexes outside on either side.
  host.bar.DeleteItem(4);
  EXPECT_EQ(host.bar.GetItemCount(), 4);
  // C was selected at 2 and moves down to 1 when A goes. Without the adjustment the selection
  // would point to D.
  host.bar.DeleteItem(0);  // before the selection: it follows C
  EXPECT_EQ(host.bar.GetSelectedItem(), 1);
  EXPECT_EQ(host.bar.GetItemText(1), "C");
  host.bar.DeleteItem(1);  // the selected item itself
  EXPECT_EQ(host.bar.GetSelectedItem(), -1);
  EXPECT_EQ(Texts(host.bar), "B D");
}

TEST(NavBarModel, DeleteItemClearsTheHotItem) {
  NavHost host(0);
  host.bar.AppendFolder("f");
  for (const char* t : {"A", "B", "C"}) host.bar.InsertItem(0, -1, t, 0);
  host.ShowAndWait();
  host.bar.SelectFolder(0);
  host.bar.SetHotItem(2, false);
  ASSERT_EQ(host.bar.GetHotItem(), 2);
  host.bar.DeleteItem(2);
  EXPECT_EQ(host.bar.GetHotItem(), -1);
  host.bar.SetHotItem(1, false);
  // B is hot at 1 and moves to 0 with the deletion, so the hot index follows its item just as the
  // selection does.
  host.bar.DeleteItem(0);
  EXPECT_EQ(host.bar.GetHotItem(), 0);  // still B
}

TEST(NavBarModel, SetSmallIconsResetsTheScrollAlways) {
  // Twenty items cannot fit into a height of 150, so the down button needed for scrolling is
  // shown.
  NavHost host(0, QSize(200, 150));
  host.bar.AppendFolder("f");
  for (int i = 0; i < 20; ++i) host.bar.InsertItem(0, -1, QByteArray::number(i), 0);
  host.bar.SelectFolder(0);
  host.ShowAndWait();
  // Scroll down once with the down button.
  const QPoint down = host.bar.GetScrollButtons().down.q().center();
  ASSERT_TRUE(host.bar.GetScrollButtons().downShown);
  QTest::mouseClick(&host.bar, Qt::LeftButton, {}, down);
  ASSERT_EQ(host.bar.GetFirstVisibleItem(), 1);
  host.bar.SetSmallIcons(false);  // the view it already has
  EXPECT_EQ(host.bar.GetFirstVisibleItem(), 0);
  EXPECT_FALSE(host.bar.HasSmallIcons());
  host.bar.SetSmallIcons(true);
  EXPECT_TRUE(host.bar.HasSmallIcons());
  // The view is kept as a bit of the flags, so GetFlags and HasSmallIcons have to agree after a
  // switch.
  EXPECT_EQ(host.bar.GetFlags() & NBS_SMALLICONS, unsigned(NBS_SMALLICONS));
}

TEST(NavBarModel, GetFolderWindow) {
  NavHost host(0);
  EXPECT_EQ(host.bar.GetFolderWindow(-1), nullptr);
  auto* tree = new QTreeWidget(&host.bar);
  host.bar.AppendFolder("a");
  host.bar.AppendFolderWindow("b", tree);
  // A folder added without a window gives nullptr, although its index is valid.
  EXPECT_EQ(host.bar.GetFolderWindow(0), nullptr);
  EXPECT_EQ(host.bar.GetFolderWindow(1), tree);
  EXPECT_EQ(host.bar.GetFolderWindow(-1), tree);  // current folder is 1 from the start
  // A negative index other than -1 also means the current folder.
  EXPECT_EQ(host.bar.GetFolderWindow(-7), tree);
}

TEST(NavBarModel, SelectFolderStepsAndNotification) {
  NavHost host(0);
  auto* tree = new QTreeWidget(&host.bar);
  // Hidden explicitly, since showing the host would otherwise show this child along with it,
  // before its folder is selected.
  tree->hide();
  host.bar.AppendFolder("a");
  host.bar.InsertItem(0, -1, "A", 0);
  host.bar.AppendFolderWindow("b", tree);
  host.bar.AppendFolder("c");
  host.ShowAndWait();
  host.bar.SelectFolder(0);
  EXPECT_FALSE(tree->isVisible());  // not shown until its folder is current
  host.bar.SelectFolder(1);
  EXPECT_TRUE(tree->isVisible());
  EXPECT_EQ(tree->geometry(), host.bar.GetContentRect().q());
  // The two headings above end at 43 and the one below takes 22, which leaves a height of 500 - 22
  // - 43 = 435.
  EXPECT_EQ(tree->geometry(), QRect(0, 43, 200, 500 - 22 - 43));
  host.bar.SelectFolder(1);  // the same folder again still notifies
  host.bar.SelectFolder(2);
  EXPECT_FALSE(tree->isVisible());
  ASSERT_EQ(host.Count(NBN_FOLDERCHANGED), 4);
  const auto n = host.Of(NBN_FOLDERCHANGED);
  EXPECT_EQ(n[0].info.index, 0);
  EXPECT_EQ(n[1].info.index, 1);
  EXPECT_EQ(n[2].info.index, 1);
  EXPECT_EQ(n[3].info.index, 2);
  // The total equals the count of folder changes, so no notification of another kind was mixed in.
  EXPECT_EQ(host.notes.size(), 4u);
}

TEST(NavBarModel, ResizeMovesEveryFolderWindow) {
  NavHost host(0);
  auto* t1 = new QTreeWidget(&host.bar);
  auto* t2 = new QTreeWidget(&host.bar);
  host.bar.AppendFolderWindow("a", t1);
  host.bar.AppendFolderWindow("b", t2);
  host.ShowAndWait();
  host.bar.SelectFolder(0);
  host.bar.resize(180, 300);
  // One heading ends at 21 and the other takes 22 at the bottom, so the height is 300 - 22 - 21 =
  // 257.
  EXPECT_EQ(t1->geometry(), QRect(0, 21, 180, 300 - 22 - 21));
  // The second folder is not current, yet its window is resized too, so it already fits when the
  // folder is selected.
  EXPECT_EQ(t2->geometry(), t1->geometry());
}

TEST(NavBarModel, SelectionPulseTimer) {
  NavHost host(0);
  host.bar.SetSelectionPulse(200);
  EXPECT_EQ(host.bar.Timers().Interval(3), 200);
  host.bar.SetSelectionPulse(0);
  EXPECT_FALSE(host.bar.Timers().IsRunning(3));
  // Started again so that the call with -1 has a running timer to stop.
  host.bar.SetSelectionPulse(50);
  host.bar.SetSelectionPulse(-1);
  EXPECT_FALSE(host.bar.Timers().IsRunning(3));
}
