// The lesson trees' lines and expand buttons, drawn as the tree's style asks,
// and the tooltip that shows an entry's whole name when it does not fit.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QtTest/QTest>

#include "navbar/FolderTree.h"
#include "platform/codepage.h"

namespace {

struct Tree {
  QWidget host;
  CFolderTree tree;
  QTreeWidgetItem* parent = nullptr;
  QTreeWidgetItem* second = nullptr;
  explicit Tree(unsigned style, int width = 200) {
    host.resize(width, 200);
    tree.Create(QRect(0, 0, width, 200), &host, 1010, style);
    parent = tree.InsertItem(cp936::fromText(QStringLiteral("听写")), -1, -1);
    tree.InsertItem(cp936::fromText(QStringLiteral("听写一 校园的早晨")), -1, -1, parent);
    second = tree.InsertItem(cp936::fromText(QStringLiteral("泛听")), -1, -1);
    tree.InsertItem("Listening 2 Saving Energy at Home, and a few words more", -1, -1, second);
    tree.show();
    host.show();
    QCoreApplication::processEvents();
  }
  QImage shot() { return tree.viewport()->grab().toImage(); }
  // Pixels that are neither the background nor the text's colour, in the
  // column left of the entry (where lines and buttons go).
  int marksLeftOf(QTreeWidgetItem* item) {
    const QImage img = shot();
    const QRect r = tree.visualItemRect(item);
    const QColor bg = img.pixelColor(img.width() - 2, r.center().y());
    int marks = 0;
    for (int x = 0; x < r.left(); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y)
        if (img.pixelColor(x, y) != bg) ++marks;
    return marks;
  }
};

}  // namespace

TEST(TreeStyle, LinesAndButtonsFollowTheStyle) {
  Tree full(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  EXPECT_TRUE(full.tree.rootIsDecorated());
  // A collapsed entry with children: its button, a box with a + in it.
  const QImage img = full.shot();
  const QRect r = full.tree.visualItemRect(full.parent);
  const int x = r.left() - full.tree.indentation() / 2 - 1;
  const int y = r.top() + r.height() / 2;
  EXPECT_EQ(img.pixelColor(x, y), QColor(Qt::black)) << "the bar of the +";
  EXPECT_EQ(img.pixelColor(x, y - 2), QColor(Qt::black)) << "the upright of the +";
  EXPECT_EQ(img.pixelColor(x - 4, y), QColor(128, 128, 128)) << "the box";
  full.tree.expandItem(full.parent);
  QCoreApplication::processEvents();
  EXPECT_NE(full.shot().pixelColor(x, y - 2), QColor(Qt::black)) << "a - once expanded";
  // The child's column has its dotted line across to it.
  EXPECT_GT(full.marksLeftOf(full.parent->child(0)), 0);

  // Lines without buttons: no box, still lines.
  Tree lines(TVS_HASLINES | TVS_LINESATROOT);
  EXPECT_NE(lines.shot().pixelColor(x - 4, y), QColor(128, 128, 128));
  EXPECT_GT(lines.marksLeftOf(lines.parent), 0);

  // Neither: the top level has no column, and nothing is drawn left of a child.
  Tree none(0);
  EXPECT_FALSE(none.tree.rootIsDecorated());
  none.tree.expandItem(none.parent);
  QCoreApplication::processEvents();
  EXPECT_EQ(none.marksLeftOf(none.parent->child(0)), 0);
}

TEST(TreeStyle, AnEntryThatDoesNotFitShowsItsWholeNameInATooltip) {
  Tree t(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 160);
  t.tree.expandAll();
  QCoreApplication::processEvents();
  QTreeWidgetItem* longOne = t.second->child(0);
  QTreeWidgetItem* shortOne = t.parent;
  EXPECT_TRUE(t.tree.IsTextCut(longOne));
  EXPECT_FALSE(t.tree.IsTextCut(shortOne));
  auto hover = [&](QTreeWidgetItem* item) {
    const QPoint at = t.tree.visualItemRect(item).center();
    QHelpEvent e(QEvent::ToolTip, at, t.tree.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(t.tree.viewport(), &e);
    // A tooltip being hidden fades out first.
    QTest::qWait(600);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(hover(longOne), QString("Listening 2 Saving Energy at Home, and a few words more"));
  EXPECT_EQ(hover(shortOne), QString());
  // Wide enough, the same entry needs none.
  t.tree.resize(900, 200);
  t.host.resize(900, 200);
  QCoreApplication::processEvents();
  EXPECT_FALSE(t.tree.IsTextCut(longOne));
  EXPECT_EQ(hover(longOne), QString());
}
