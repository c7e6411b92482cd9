// Renders the bar in its looks to PNG files for a person to check, when
// DRAVIK_NAVBAR_SHOTS names a folder; otherwise these tests do nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "navbar/LabelEdit.h"
#include "navhost.h"
#include "testutil.h"

namespace {

// Read on each call; an unset and an empty variable both give an empty string, which makes both
// tests skip before they build a host.
QString ShotDir() { return qEnvironmentVariable("DRAVIK_NAVBAR_SHOTS"); }

// Settle runs first so that the state set just before has been painted; grab then draws the widget
// with its children, which is how the tree and the rename editor get into the pictures.
void Save(QWidget& w, const char* name) {
  Settle();
  w.grab().save(QDir(ShotDir()).filePath(QString::fromUtf8(name) + ".png"));
}

// Gives the bar eight folders: 0 holds eight items, 1 holds the caller's tree, 2 to 7 are plain.
// The tests use these indexes directly, so the order of the calls matters.
void Fill(NavHost& host, CFolderTree* tree) {
  CNavBarCtrl& bar = host.bar;
  bar.AppendFolder(gbk("指南"));
  const char* items[] = {"日程安排", "听力", "单词", "语法", "作文", "完形填空", "阅读理解", "真题训练"};
  // The last argument cycles through 0 to 3, so item 5 gets 1.
  for (int i = 0; i < 8; ++i) bar.InsertItem(0, -1, gbk(items[i]), i % 4);
  bar.AppendFolderWindow(gbk("听力"), tree);
  for (const char* f : {"单词", "语法", "作文", "完形填空", "阅读理解", "真题训练"}) bar.AppendFolder(gbk(f));
  // Folder 7 is the last one appended by the loop above, so this line has to follow it.
  bar.InsertItem(7, -1, gbk("2003年1月"), 1);
}

}  // namespace

TEST(NavBarShots, Looks) {
  if (ShotDir().isEmpty()) GTEST_SKIP() << "DRAVIK_NAVBAR_SHOTS not set";
  QDir().mkpath(ShotDir());
  NavHost host(NBS_DRAGITEMS | NBS_ANIMATE | NBS_RENAMEITEMS | NBS_RENAMEFOLDERS | NBS_DELETEITEMS,
               QSize(160, 460));
  auto* tree = new CFolderTree(&host.bar);
  tree->Create(QRect(), &host.bar, 1010);
  tree->SetImageList(&host.small);
  QTreeWidgetItem* root = tree->InsertItem(gbk("听写"), 0, 0);
  for (const char* l : {"第一课", "第二课", "第三课"}) tree->InsertItem(gbk(l), 1, 1, root);
  QTreeWidgetItem* root2 = tree->InsertItem(gbk("泛听"), 0, 0);
  tree->InsertItem(gbk("新闻"), 1, 1, root2);
  tree->expandAll();
  Fill(host, tree);
  host.bar.slideDelay = 0;
  host.bar.SelectFolder(0);
  host.ShowAndWait();
  Save(host.bar, "large");

  host.bar.SetHotFolder(3);
  host.bar.SetHotItem(1, false);
  Save(host.bar, "large_hover");
  host.bar.SetHotFolder(-1);
  host.bar.SetHotItem(1, true);
  Save(host.bar, "large_pressed_item");
  host.bar.SetHotItem(-1, false);

  QTest::mousePress(&host.bar, Qt::LeftButton, {}, host.bar.GetFolderRect(4).q().center());
  Save(host.bar, "folder_pressed");
  // The pointer leaves the button before the release, because a folder press selects the folder it
  // is released on. Over the content nothing is selected and folder 0 stays current.
  QTest::mouseMove(&host.bar, QPoint(80, 200));
  QTest::mouseRelease(&host.bar, Qt::LeftButton, {}, QPoint(80, 200));

  host.bar.OnCommand(ID_NAVBAR_SMALLICONS);
  Save(host.bar, "small");
  host.bar.SetHotItem(2, false);
  Save(host.bar, "small_hover");
  host.bar.SetHotItem(-1, false);

  // Scroll buttons: a short bar.
  host.bar.resize(160, 250);
  Save(host.bar, "small_scroll");
  // Eight folder buttons of 22 pixels take 176 of the 250 rows, too many to leave room for eight
  // items, so the down button is there to click.
  QTest::mouseClick(&host.bar, Qt::LeftButton, {}, host.bar.GetScrollButtons().down.q().center());
  Save(host.bar, "small_scrolled");
  host.bar.OnCommand(ID_NAVBAR_LARGEICONS);
  Save(host.bar, "large_scroll");
  host.bar.resize(160, 460);

  // A drag in progress with its mark.
  const QPoint a = host.bar.GetIconRect(0).q().center();
  QTest::mousePress(&host.bar, Qt::LeftButton, {}, a);
  // The drag starts only when the pointer leaves the pressed item for an empty place, here beside
  // the icons. Moving straight onto item 2 would start none.
  QTest::mouseMove(&host.bar, QPoint(150, a.y()));
  QTest::mouseMove(&host.bar, host.bar.GetIconRect(2).q().center());
  Save(host.bar, "drag_mark");
  // Back to the empty place before the release, so that nothing is dropped and the items keep
  // their order for the later pictures.
  QTest::mouseMove(&host.bar, QPoint(150, a.y()));
  QTest::mouseRelease(&host.bar, Qt::LeftButton, {}, QPoint(150, a.y()));

  // The tree folder.
  host.bar.SelectFolder(1);
  Save(host.bar, "tree");
  host.bar.SelectFolder(0);

  // The item rename editor after some typing.
  host.bar.OnCommand(0);
  QTest::mouseClick(&host.bar, Qt::LeftButton, {}, host.bar.GetIconRect(1).q().center());
  // Set before the right click, since a menu that runs its own event loop would hold that click
  // until this closes it. With no popup open, no menu picture is written.
  QTimer::singleShot(50, [&] {
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      m->grab().save(QDir(ShotDir()).filePath("menu.png"));
      m->close();
    }
  });
  QTest::mouseClick(&host.bar, Qt::RightButton, {}, host.bar.GetIconRect(1).q().center());
  host.bar.OnCommand(ID_NAVBAR_RENAME);
  Settle();
  if (auto* e = host.bar.findChild<CLabelEdit*>()) QTest::keyClicks(e, "listening practice");
  Save(host.bar, "rename_item");
}

namespace {
// Grabs what the bar shows at each step of a slide.
class StepGrabber : public QObject {
 public:
  StepGrabber(QWidget* w, QString prefix) : m_w(w), m_prefix(std::move(prefix)) {
    w->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    // grab sends the widget a paint event of its own, which comes through this filter again; the
    // flag stops that from recursing without end.
    if (e->type() == QEvent::Paint && !m_busy) {
      m_busy = true;
      frames.push_back(m_w->grab().toImage());
      m_busy = false;
    }
    // The event goes on to the widget, so the slide paints as usual.
    return false;
  }
  void SaveStrip() {
    if (frames.empty()) return;
    // Each frame takes its width plus a 4-pixel magenta gap: three 160-pixel frames give a
    // 492-pixel strip, drawn at 0, 164 and 328. The first frame's size is used for all.
    QImage strip(int(frames.size()) * (frames[0].width() + 4), frames[0].height(), QImage::Format_RGB32);
    strip.fill(Qt::magenta);
    QPainter p(&strip);
    for (size_t i = 0; i < frames.size(); ++i) p.drawImage(int(i) * (frames[0].width() + 4), 0, frames[i]);
    p.end();
    strip.save(QDir(ShotDir()).filePath(m_prefix + ".png"));
  }
  std::vector<QImage> frames;

 private:
  QWidget* m_w;
  QString m_prefix;
  bool m_busy = false;
};
}  // namespace

TEST(NavBarShots, SlideSteps) {
  if (ShotDir().isEmpty()) GTEST_SKIP() << "DRAVIK_NAVBAR_SHOTS not set";
  QDir().mkpath(ShotDir());
  NavHost host(NBS_DRAGITEMS | NBS_ANIMATE, QSize(160, 460));
  auto* tree = new CFolderTree(&host.bar);
  tree->Create(QRect(), &host.bar, 1010);
  tree->SetImageList(&host.small);
  QTreeWidgetItem* root = tree->InsertItem(gbk("听写"), 0, 0);
  for (const char* l : {"第一课", "第二课", "第三课"}) tree->InsertItem(gbk(l), 1, 1, root);
  tree->expandAll();
  Fill(host, tree);
  host.bar.slideDelay = -1;
  host.bar.SelectFolder(0);
  host.ShowAndWait();
  // Changed only after the first folder is showing, so this delay applies just to the recorded
  // selections.
  host.bar.slideDelay = 0;
  // Each slide starts from the folder the previous one ended on, as the names say, so the entries
  // can't be reordered alone.
  struct Step {
    int to;
    const char* name;
  } steps[] = {{1, "slide_0_to_1"}, {7, "slide_1_to_7"}, {0, "slide_7_to_0"}};
  for (const Step& s : steps) {
    StepGrabber g(&host.bar, QString::fromUtf8(s.name));
    host.bar.SelectFolder(s.to);
    g.SaveStrip();
    // Taken off before Settle, so that paints after the slide are not grabbed.
    host.bar.removeEventFilter(&g);
    Settle();
  }
}
