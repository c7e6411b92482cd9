// The navigation bar in its looks, drawn to PNG files for a person to check.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "DemoIcons.h"
#include "navbar/FolderTree.h"
#include "navbar/LabelEdit.h"
#include "navbar/NavBarCtrl.h"
#include "platform/codepage.h"
#include "shots.h"

namespace {

QByteArray gbk(const char* utf8) { return cp936::fromText(QString::fromUtf8(utf8)); }

// Lets the pending paints happen.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A window that owns a bar and answers its notifications with 1.
class ShotHost : public QWidget, public INavBarOwner, public ITreeSelectOwner {
 public:
  ShotHost(unsigned flags, QSize barSize) : large(MakeIcons(32, 6)), small(MakeIcons(16, 6)) {
    resize(barSize.width() + 200, barSize.height() + 100);
    bar.Create(QRect(QPoint(0, 0), barSize), this, 0xE900, flags);
    bar.SetOwner(this);
    bar.SetImageList(&large, NBIL_LARGE);
    bar.SetImageList(&small, NBIL_SMALL);
  }
  long OnNavBarNotify(int, NavBarNotifyInfo*) override { return 1; }
  void OnTreeSelect(int, const QByteArray&) override {}
  // Shows the window and waits until it is on the screen, active and painted.
  bool ShowAndWait() {
    show();
    const bool exposed = QTest::qWaitForWindowExposed(this);
    activateWindow();
    const bool active = QTest::qWaitForWindowActive(this);
    Settle();
    return exposed && active;
  }

  CNavBarCtrl bar;
  CImageList large{QSize(32, 32)};
  CImageList small{QSize(16, 16)};
};

// The guide folder with eight items, a listening folder holding a tree (the
// dictation lessons, and the news of extensive listening when asked), and six
// more folders.
void Fill(ShotHost& host, bool withExtensive) {
  CNavBarCtrl& bar = host.bar;
  auto* tree = new CFolderTree(&bar);
  tree->Create(QRect(), &bar, 1010);
  tree->SetImageList(&host.small);
  QTreeWidgetItem* root = tree->InsertItem(gbk("听写"), 0, 0);
  for (const char* l : {"第一课", "第二课", "第三课"}) tree->InsertItem(gbk(l), 1, 1, root);
  if (withExtensive) {
    QTreeWidgetItem* extensive = tree->InsertItem(gbk("泛听"), 0, 0);
    tree->InsertItem(gbk("新闻"), 1, 1, extensive);
  }
  tree->expandAll();
  bar.AppendFolder(gbk("指南"));
  const char* items[] = {"日程安排", "听力", "单词", "语法", "作文", "完形填空", "阅读理解", "真题训练"};
  for (int i = 0; i < 8; ++i) bar.InsertItem(0, -1, gbk(items[i]), i % 4);
  bar.AppendFolderWindow(gbk("听力"), tree);
  for (const char* f : {"单词", "语法", "作文", "完形填空", "阅读理解", "真题训练"}) bar.AppendFolder(gbk(f));
  bar.InsertItem(7, -1, gbk("2003年1月"), 1);
}

// Grabs what the bar shows at each step of a slide.
class StepGrabber : public QObject {
 public:
  StepGrabber(QWidget* w, QString dir, QString prefix)
      : m_w(w), m_dir(std::move(dir)), m_prefix(std::move(prefix)) {
    w->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !m_busy) {
      m_busy = true;
      frames.push_back(m_w->grab().toImage());
      m_busy = false;
    }
    return false;
  }
  bool SaveStrip() {
    if (frames.empty()) return false;
    QImage strip(int(frames.size()) * (frames[0].width() + 4), frames[0].height(), QImage::Format_RGB32);
    strip.fill(Qt::magenta);
    QPainter p(&strip);
    for (size_t i = 0; i < frames.size(); ++i) p.drawImage(int(i) * (frames[0].width() + 4), 0, frames[i]);
    p.end();
    return strip.save(QDir(m_dir).filePath(m_prefix + ".png"));
  }
  std::vector<QImage> frames;

 private:
  QWidget* m_w;
  QString m_dir;
  QString m_prefix;
  bool m_busy = false;
};

// The looks: icons large and small, hover and press, scrolling, a drag's
// mark, the tree folder, the menu and the rename editor.
int drawLooks(const QString& dir) {
  int failed = 0;
  auto save = [&](QWidget& w, const char* name) {
    Settle();
    if (!w.grab().save(QDir(dir).filePath(QString::fromUtf8(name) + ".png"))) ++failed;
  };
  ShotHost host(NBS_DRAGITEMS | NBS_ANIMATE | NBS_RENAMEITEMS | NBS_RENAMEFOLDERS | NBS_DELETEITEMS,
                QSize(160, 460));
  CNavBarCtrl& bar = host.bar;
  Fill(host, true);
  bar.slideDelay = 0;
  bar.SelectFolder(0);
  if (!host.ShowAndWait()) ++failed;
  save(bar, "large");

  bar.SetHotFolder(3);
  bar.SetHotItem(1, false);
  save(bar, "large_hover");
  bar.SetHotFolder(-1);
  bar.SetHotItem(1, true);
  save(bar, "large_pressed_item");
  bar.SetHotItem(-1, false);

  QTest::mousePress(&bar, Qt::LeftButton, {}, bar.GetFolderRect(4).q().center());
  save(bar, "folder_pressed");
  QTest::mouseMove(&bar, QPoint(80, 200));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(80, 200));

  bar.OnCommand(ID_NAVBAR_SMALLICONS);
  save(bar, "small");
  bar.SetHotItem(2, false);
  save(bar, "small_hover");
  bar.SetHotItem(-1, false);

  // Scroll buttons: a short bar.
  bar.resize(160, 250);
  save(bar, "small_scroll");
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.GetScrollButtons().down.q().center());
  save(bar, "small_scrolled");
  bar.OnCommand(ID_NAVBAR_LARGEICONS);
  save(bar, "large_scroll");
  bar.resize(160, 460);

  // A drag in progress with its mark.
  const QPoint a = bar.GetIconRect(0).q().center();
  QTest::mousePress(&bar, Qt::LeftButton, {}, a);
  QTest::mouseMove(&bar, QPoint(150, a.y()));
  QTest::mouseMove(&bar, bar.GetIconRect(2).q().center());
  save(bar, "drag_mark");
  QTest::mouseMove(&bar, QPoint(150, a.y()));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(150, a.y()));

  // The tree folder.
  bar.SelectFolder(1);
  save(bar, "tree");
  bar.SelectFolder(0);

  // The item rename editor after some typing.
  bar.OnCommand(0);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.GetIconRect(1).q().center());
  QTimer::singleShot(50, [&] {
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      if (!m->grab().save(QDir(dir).filePath("menu.png"))) ++failed;
      m->close();
    }
  });
  QTest::mouseClick(&bar, Qt::RightButton, {}, bar.GetIconRect(1).q().center());
  bar.OnCommand(ID_NAVBAR_RENAME);
  Settle();
  if (auto* e = bar.findChild<CLabelEdit*>()) QTest::keyClicks(e, "listening practice");
  save(bar, "rename_item");
  return failed;
}

// Strips of what the bar shows at each step of three folder slides.
int drawSlides(const QString& dir) {
  int failed = 0;
  ShotHost host(NBS_DRAGITEMS | NBS_ANIMATE, QSize(160, 460));
  CNavBarCtrl& bar = host.bar;
  Fill(host, false);
  bar.slideDelay = -1;
  bar.SelectFolder(0);
  if (!host.ShowAndWait()) ++failed;
  bar.slideDelay = 0;
  struct Step {
    int to;
    const char* name;
  } steps[] = {{1, "slide_0_to_1"}, {7, "slide_1_to_7"}, {0, "slide_7_to_0"}};
  for (const Step& s : steps) {
    StepGrabber g(&bar, dir, QString::fromUtf8(s.name));
    bar.SelectFolder(s.to);
    if (!g.SaveStrip()) ++failed;
    bar.removeEventFilter(&g);
    Settle();
  }
  return failed;
}

}  // namespace

int DrawNavBarShots(const QString& dir) {
  const int failed = drawLooks(dir) + drawSlides(dir);
  if (failed) std::fprintf(stderr, "dravik-shots: %d pictures not written in %s\n", failed, qPrintable(dir));
  else std::printf("navigation bar pictures in %s\n", qPrintable(dir));
  return failed ? 1 : 0;
}
