// The context menu by flag and hit kind, its commands, its owner-drawn look,
// and renaming folders and items in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "navbar/LabelEdit.h"
#include "navbar/OwnerDrawMenu.h"
#include "navhost.h"
#include "platform/syscolors.h"
#include "testutil.h"

namespace {

// Only the four rename and delete flags add commands to the menu. With just the first two flags it
// holds the two view entries, as the first test checks.
constexpr unsigned kAll =
    NBS_DRAGITEMS | NBS_ANIMATE | NBS_RENAMEFOLDERS | NBS_RENAMEITEMS | NBS_DELETEFOLDERS | NBS_DELETEITEMS;

// Whole lists of these are compared, so a test fails on a wrong order, text or enabled state
// alike. Expected separators are written as {QString(), true}, since a separator action counts as
// enabled.
struct Entry {
  QString text;  // empty for a separator
  bool enabled;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// Shows a bar with three folders, the first open and holding three items. ShowFirstFolder clears
// the notes at the end, so a test that finds notes empty knows that nothing was sent since the
// setup.
struct Menu {
  explicit Menu(unsigned flags) : host(flags, QSize(200, 500)) {
    bar().AppendFolder(gbk("指南"));
    for (const char* t : {"日程安排", "听力", "单词"}) bar().InsertItem(0, -1, gbk(t), 0);
    bar().AppendFolder(gbk("语法"));
    bar().AppendFolder(gbk("作文"));
    host.ShowFirstFolder();
  }
  CNavBarCtrl& bar() { return host.bar; }
  QPoint Icon(int i) const { return host.Icon(i); }
  QPoint Folder(int i) const { return host.Folder(i); }

  // Right-clicks at p, reads the menu's entries, then picks the entry with
  // the given text (or closes the menu when it is empty).
  std::vector<Entry> RightClick(QPoint p, const QString& choose = QString(),
                                std::function<void(QMenu*)> look = nullptr) {
    std::vector<Entry> entries;
    bool seen = false;
    // Tries again every 5 ms until a popup is open. It works on the locals of RightClick by
    // reference, so it has to finish while that call is still running.
    std::function<void()> poll = [&] {
      auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!m) {
        QTimer::singleShot(5, poll);
        return;
      }
      seen = true;
      // The entries are copied out before anything is chosen, because choosing closes the menu.
      for (QAction* a : m->actions())
        entries.push_back({a->isSeparator() ? QString() : a->text(), a->isEnabled()});
      if (look) look(m);
      QAction* pick = nullptr;
      for (QAction* a : m->actions()) {
        // The test for an empty choice matters: without it a separator, whose text may also be
        // empty, could be picked instead of the menu being closed.
        if (!choose.isEmpty() && a->text() == choose) pick = a;
      }
      if (pick) {
        m->setActiveAction(pick);
        QTest::keyClick(m, Qt::Key_Return);
      } else {
        m->close();
      }
    };
    // Queued before the click, because a menu that runs its own event loop inside the click would
    // not let mouseClick return until it is closed. The timer still fires in that inner loop.
    QTimer::singleShot(0, poll);
    QTest::mouseClick(&bar(), Qt::RightButton, {}, p);
    Settle();
    EXPECT_TRUE(seen);
    // The popup may have taken the activation. A widget has focus in Qt only while its window is
    // active, so a rename editor just opened could not pass hasFocus() otherwise.
    host.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    return entries;
  }
  // Looks the editor up afresh at each call and gives nullptr when none is open. After a commit or
  // Escape, ask again rather than use a pointer kept from before, as the editor frees itself.
  CLabelEdit* Editor() { return bar().findChild<CLabelEdit*>(); }
  NavHost host;
};

// Types text that need not be ASCII, one character at a time.
void Type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    // Key code 0 leaves the character to travel in the event's text alone, which is how a Chinese
    // character can reach the editor without an input method.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

const QString kSmall = QString::fromUtf8("小图标");
const QString kLarge = QString::fromUtf8("大图标");
const QString kDelete = QString::fromUtf8("删除");
const QString kRename = QString::fromUtf8("重命名");

}  // namespace

TEST(NavBarMenu, FlagsOfTheProgramOfferTheTwoViewsEverywhere) {
  Menu m(NBS_DRAGITEMS | NBS_ANIMATE);
  // The entry of the view already on show is disabled. The bar starts with large icons, so here
  // that is the second one.
  const std::vector<Entry> want = {{kSmall, true}, {kLarge, false}};
  EXPECT_EQ(m.RightClick(m.Folder(1)), want);
  EXPECT_EQ(m.RightClick(m.Icon(0)), want);
  EXPECT_EQ(m.RightClick(QPoint(100, 300)), want);
  EXPECT_TRUE(m.host.notes.empty());
}

TEST(NavBarMenu, AllFlagsAddDeleteAndRenameForItemsAndFolders) {
  Menu m(kAll);
  const std::vector<Entry> full = {
      {kSmall, true}, {kLarge, false}, {QString(), true}, {kDelete, true}, {kRename, true}};
  EXPECT_EQ(m.RightClick(m.Icon(1)), full);
  EXPECT_EQ(m.bar().GetContextHit().kind, NBHT_ITEM);
  EXPECT_EQ(m.RightClick(m.Folder(2)), full);
  // A click on blank space hits neither an item nor a folder, so even with all flags set there is
  // no separator and no command after the views.
  const std::vector<Entry> views = {{kSmall, true}, {kLarge, false}};
  EXPECT_EQ(m.RightClick(QPoint(100, 300)), views);
}

TEST(NavBarMenu, OnlyTheFlagsOfTheKindHit) {
  // The flags are crossed on purpose for the check: delete for items only, rename for folders
  // only. If the menu consulted the wrong kind's flag, both lists below would come out swapped.
  Menu m(NBS_DELETEITEMS | NBS_RENAMEFOLDERS);
  const std::vector<Entry> item = {{kSmall, true}, {kLarge, false}, {QString(), true}, {kDelete, true}};
  EXPECT_EQ(m.RightClick(m.Icon(0)), item);
  const std::vector<Entry> folder = {{kSmall, true}, {kLarge, false}, {QString(), true}, {kRename, true}};
  EXPECT_EQ(m.RightClick(m.Folder(1)), folder);
}

TEST(NavBarMenu, SmallIconsShowsTheSmallViewFromItsFirstItem) {
  Menu m(NBS_DRAGITEMS);
  m.RightClick(m.Icon(0), kSmall);
  EXPECT_TRUE(m.bar().HasSmallIcons());
  EXPECT_EQ(m.bar().GetFirstVisibleItem(), 0);
  const std::vector<Entry> want = {{kSmall, false}, {kLarge, true}};
  // RightClick returns the entries it read before choosing, so the list still describes the small
  // view although this same call switches back to large icons.
  EXPECT_EQ(m.RightClick(QPoint(100, 300), kLarge), want);
  EXPECT_FALSE(m.bar().HasSmallIcons());
}

TEST(NavBarMenu, DeleteItemAndFolder) {
  Menu m(kAll);
  m.RightClick(m.Icon(1), kDelete);
  // Order() joins the texts of the current folder's items, so removing item 1 of three leaves the
  // first and the third.
  EXPECT_EQ(m.host.Order(), gbk("日程安排") + " " + gbk("单词"));
  m.RightClick(m.Folder(2), kDelete);
  EXPECT_EQ(m.bar().GetFolderCount(), 2);
  EXPECT_EQ(m.bar().GetFolderName(1), gbk("语法"));
  EXPECT_TRUE(m.host.notes.empty());
}

TEST(NavBarMenu, OwnerDrawnMeasuresAndLook) {
  Menu m(kAll);
  // The checks run inside the poll while the menu is still open, since its geometry and its
  // picture have to come from a menu on show.
  m.RightClick(m.Icon(0), QString(), [](QMenu* menu) {
    const QList<QAction*> acts = menu->actions();
    const QFont f = menu->font();
    const QSize want = COwnerDrawMenu::MeasureItem(f, false, kSmall, false);
    EXPECT_EQ(want.height(), std::max(25, QFontMetrics(f).height()));
    // The 17 pixels and a column as wide as the entry is high are added to the text. With a font
    // 16 high and a text 42 wide, the height is 25 and the width 42 + 17 + 25 = 84.
    EXPECT_EQ(want.width(), QFontMetrics(f).horizontalAdvance(kSmall) + 17 + std::max(20, want.height()));
    EXPECT_EQ(menu->actionGeometry(acts[0]).height(), want.height());
    EXPECT_EQ(menu->actionGeometry(acts[2]).height(), 6);  // the separator
    const QImage img = menu->grab().toImage();
    // The separator's etched line: shadow 2 pixels below its top, highlight at 3.
    const QRect sep = menu->actionGeometry(acts[2]);
    EXPECT_EQ(QColor(img.pixel(sep.left() + 10, sep.top() + 2)), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(QColor(img.pixel(sep.left() + 10, sep.top() + 3)), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The etched line does not reach the left edge: 1 pixel in, the row of the shadow still has
    // the menu colour, while 10 pixels in it is drawn.
    EXPECT_EQ(QColor(img.pixel(sep.left() + 1, sep.top() + 2)), GetSysColor(COLOR_MENU));
    // The blank column at the left is menu colour; the disabled entry is embossed.
    const QRect dis = menu->actionGeometry(acts[1]);
    EXPECT_EQ(QColor(img.pixel(dis.left() + dis.height() / 2, dis.center().y())), GetSysColor(COLOR_MENU));
    bool grey = false, light = false, black = false;
    for (int y = dis.top(); y < dis.bottom(); ++y) {
      // Starts right of the blank column, whose width equals the entry's height. For an entry 25
      // high the column is probed at 12 and the text is scanned from 25 on.
      for (int x = dis.left() + dis.height(); x < dis.right(); ++x) {
        const QColor c(img.pixel(x, y));
        // Antialiased text: the emboss shows as grey strokes with lighter ones beside them.
        grey |= c.lightness() < 170 && c.lightness() > 60;
        light |= c.lightness() > GetSysColor(COLOR_MENU).lightness() + 20;
        black |= c.lightness() < 40;
      }
    }
    EXPECT_TRUE(grey && light);
    // No pixel darker than 40 means the text was not drawn in plain black under or over the
    // emboss.
    EXPECT_FALSE(black);
  });
}

TEST(NavBarRename, FolderRenameCommitsOnceOnEnter) {
  Menu m(kAll);
  m.RightClick(m.Folder(1), kRename);
  CLabelEdit* e = m.Editor();
  ASSERT_NE(e, nullptr);
  // The editor's kind is the very code of the notification that it leads to.
  EXPECT_EQ(e->Kind(), NBN_FOLDERRENAMED);
  EXPECT_EQ(e->geometry(), m.bar().GetFolderRect(1).inflated(-2, -2).q());
  EXPECT_EQ(e->Text(), QString::fromUtf8("语法"));
  EXPECT_TRUE(e->hasFocus());
  // The final name is the typed text alone, so the old name has to be selected when the editor
  // opens; otherwise the typing would add to it.
  Type(e, QString::fromUtf8("新名"));
  QTest::keyClick(e, Qt::Key_Return);
  Settle();
  // A second round gives a repeated commit, such as one caused by the focus leaving the closing
  // editor, the time to arrive and make the count below 2.
  Settle();
  ASSERT_EQ(m.host.notes.size(), 1u);
  EXPECT_EQ(m.host.notes[0].code, NBN_FOLDERRENAMED);
  EXPECT_EQ(m.host.notes[0].info.index, 1);
  EXPECT_EQ(m.host.notes[0].info.text, gbk("新名"));
  EXPECT_EQ(m.bar().GetFolderName(1), gbk("新名"));
  EXPECT_EQ(m.Editor(), nullptr);  // the editor freed itself
}

TEST(NavBarRename, OwnerRefusingKeepsTheName) {
  Menu m(kAll);
  // NavHost returns this value from each notification. With 0 the bar still asks its owner once,
  // but leaves the folder's name as it was.
  m.host.answer = 0;
  m.RightClick(m.Folder(1), kRename);
  QTest::keyClicks(m.Editor(), "x");
  QTest::keyClick(m.Editor(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(m.host.Count(NBN_FOLDERRENAMED), 1);
  EXPECT_EQ(m.bar().GetFolderName(1), gbk("语法"));
}

TEST(NavBarRename, EscapeAndEmptyTextSendNothing) {
  Menu m(kAll);
  m.RightClick(m.Folder(2), kRename);
  QTest::keyClicks(m.Editor(), "abc");
  QTest::keyClick(m.Editor(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(m.Editor(), nullptr);
  m.RightClick(m.Icon(1), kRename);
  ASSERT_NE(m.Editor(), nullptr);
  // Selecting all and deleting leaves an empty text, and Enter then closes the editor as Escape
  // does: no notification, and the item keeps its name.
  QTest::keyClick(m.Editor(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(m.Editor(), Qt::Key_Delete);
  ASSERT_TRUE(m.Editor()->Text().isEmpty());
  QTest::keyClick(m.Editor(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(m.Editor(), nullptr);
  EXPECT_TRUE(m.host.notes.empty());
  EXPECT_EQ(m.bar().GetFolderName(2), gbk("作文"));
  EXPECT_EQ(m.bar().GetItemText(1), gbk("听力"));
}

TEST(NavBarRename, ClickingElsewhereInTheBarCommits) {
  Menu m(kAll);
  m.RightClick(m.Icon(2), kRename);
  CLabelEdit* e = m.Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Kind(), NBN_ITEMRENAMED);
  QTest::keyClicks(e, "Words");
  // No Enter is sent here. The press on the bar outside the editor is what ends the edit and
  // commits it.
  QTest::mouseClick(&m.bar(), Qt::LeftButton, {}, QPoint(100, 350));
  Settle();
  ASSERT_EQ(m.host.notes.size(), 1u);
  EXPECT_EQ(m.host.notes[0].code, NBN_ITEMRENAMED);
  EXPECT_EQ(m.host.notes[0].info.index, 2);
  EXPECT_EQ(m.host.notes[0].info.text, "Words");
  EXPECT_EQ(m.bar().GetItemText(2), "Words");
  EXPECT_EQ(m.Editor(), nullptr);
}

TEST(NavBarRename, ItemEditorPlacesByView) {
  Menu m(kAll);
  const navbar::Rc label = m.bar().GetLabelRect(1);
  const navbar::Rc c = m.bar().GetContentRect();
  m.RightClick(m.Icon(1), kRename);
  ASSERT_NE(m.Editor(), nullptr);
  // The editor spans the content area less 5 pixels on each side, from the label's top to 5 below
  // its bottom. For content from 0 to 200 that is 5 to 195.
  EXPECT_EQ(m.Editor()->geometry(), (navbar::Rc{c.left + 5, label.top, c.right - 5, label.bottom + 5}.q()));
  EXPECT_FALSE(m.Editor()->IsSingleLine());
  QTest::keyClick(m.Editor(), Qt::Key_Escape);
  Settle();
  m.bar().OnCommand(ID_NAVBAR_SMALLICONS);
  Settle();
  // Read again after the switch, because the small view lays the labels out anew.
  const navbar::Rc sl = m.bar().GetLabelRect(1);
  const int iw = m.bar().GetIconRect(1).width();
  m.RightClick(m.Icon(1), kRename);
  ASSERT_NE(m.Editor(), nullptr);
  EXPECT_TRUE(m.Editor()->IsSingleLine());
  EXPECT_EQ(m.Editor()->geometry(), sl.offset(iw + 1, -6).q());
}

TEST(NavBarRename, LargeItemEditorGrowsALineAtATimeNeverPastTheBar) {
  Menu m(kAll);
  m.bar().resize(200, 200);
  Settle();
  m.RightClick(m.Icon(0), kRename);
  CLabelEdit* e = m.Editor();
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->Kind(), NBN_ITEMRENAMED);
  const int line = QFontMetrics(m.bar().font()).height();
  // Moves the caret to the end and drops the selection, so that the words typed next lengthen the
  // label instead of replacing it.
  QTest::keyClick(e, Qt::Key_End);
  std::vector<int> heights{e->height()};
  for (int i = 0; i < 40; ++i) {
    QTest::keyClicks(e, " word");
    if (e->height() != heights.back()) heights.push_back(e->height());
  }
  ASSERT_GE(heights.size(), 3u);
  // Starts at 2 because the first height comes from the label's size and not from whole lines, so
  // the first step may differ from one line.
  for (size_t i = 2; i < heights.size(); ++i) {
    // The last step may be cut short by the bar's bottom and is checked only if room remains
    // below. With four heights, the step to index 2 is always checked, the one to index 3 only
    // then.
    if (e->geometry().bottom() + 1 < m.bar().height() || i + 1 < heights.size()) {
      EXPECT_EQ(heights[i] - heights[i - 1], line);
    }
  }
  EXPECT_EQ(e->geometry().bottom() + 1, m.bar().height());  // stopped at the bar's bottom
  EXPECT_LE(e->geometry().right(), m.bar().width());
}

TEST(NavBarRename, LongWordWidensTowardsTheRightEdgeFirst) {
  Menu m(kAll);
  m.RightClick(m.Icon(0), kRename);
  CLabelEdit* e = m.Editor();
  ASSERT_NE(e, nullptr);
  const int h = e->height();
  QTest::keyClicks(e, "Supercalifragilisticexpialidocious");
  // QRect::right() is the last column inside, hence the + 1. A single word has no place to break,
  // so the editor takes the free width first and keeps its height.
  EXPECT_EQ(e->geometry().right() + 1, m.bar().width());
  EXPECT_EQ(e->height(), h);
}

TEST(NavBarRename, SmallItemEditorWidensToTheTextUpToTheEdge) {
  Menu m(kAll);
  m.bar().OnCommand(ID_NAVBAR_SMALLICONS);
  Settle();
  m.RightClick(m.Icon(0), kRename);
  CLabelEdit* e = m.Editor();
  ASSERT_NE(e, nullptr);
  QTest::keyClick(e, Qt::Key_End);
  QTest::keyClicks(e, "ab");
  const int w1 = e->width();
  QTest::keyClicks(e, " and a much longer text than fits in the bar");
  EXPECT_GT(e->width(), w1);
  // The small view's editor stops one pixel short of the edge: in a bar 200 wide its last column
  // is 198, against 199 for the large one.
  EXPECT_EQ(e->geometry().right() + 1, m.bar().width() - 1);
}
