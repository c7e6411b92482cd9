#pragma once
// The navigation bar: a vertical stack of folder buttons, one of them current,
// with the current folder's icon items (drawn and hit-tested here) or its child
// window (positioned, shown and hidden here) in the area below its button.
// General-purpose: any number of folders and items, two icon views.
#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "navbar/NavBarGeometry.h"
#include "navbar/NavBarModel.h"
#include "navbar/NavBarPainter.h"
#include "navbar/NavBarPress.h"
#include "navbar/NavBarTypes.h"
#include "platform/timers.h"

class CImageList;
class CLabelEdit;
namespace navbar {
class FolderSlide;
}

// Receives the rename editor's result (the bar, for its editors).
class ILabelEditOwner {
 public:
  virtual ~ILabelEditOwner() = default;
  virtual long OnLabelEditNotify(int kind, CLabelEdit* editor) = 0;
};

// The control keeps the public operations and wires its parts: the model
// (NavBarModel), the press machine (NavBarPress), the painter (NavBarPainter)
// and the slide (FolderSlide).
class CNavBarCtrl : public QWidget, public ILabelEditOwner, private navbar::PressHost {
  Q_OBJECT
 public:
  explicit CNavBarCtrl(QWidget* parent = nullptr);
  ~CNavBarCtrl() override;

  // Stores the flags, then places the bar as a child of parent.
  bool Create(const QRect& rect, QWidget* parent, int id, unsigned flags, bool visible = true);
  int GetDlgCtrlID() const { return m_id; }
  unsigned GetFlags() const { return m_flags; }
  // The window that receives notifications; without one they go to the parent
  // when it implements INavBarOwner.
  void SetOwner(INavBarOwner* owner) { m_owner = owner; }

  // Attaches the list of a view (NBIL_SMALL or NBIL_LARGE); returns the
  // previous list of that kind, or none for another kind.
  CImageList* SetImageList(CImageList* list, int kind);
  CImageList* GetImageList(int kind) const;

  int AppendFolder(const QByteArray& name);
  int AppendFolderWindow(const QByteArray& name, QWidget* window);
  int InsertItem(int folder, int index, const QByteArray& text, int image);
  void DeleteFolder(int folder);
  void DeleteItem(int item);
  void SelectFolder(int folder) override;
  int GetCurrentFolder() const { return m_model.Current(); }
  int GetFolderCount() const { return m_model.FolderCount(); }
  int GetItemCount() const;
  QByteArray GetItemText(int item) const;
  int GetItemImage(int item) const;
  QByteArray GetFolderName(int folder) const;
  void SetFolderName(int folder, const QByteArray& text);
  void SetItemText(int item, const QByteArray& text);
  void SetSmallIcons(bool on);
  bool HasSmallIcons() const { return (m_flags & NBS_SMALLICONS) != 0; }
  // The folder's window; any negative index names the current folder.
  QWidget* GetFolderWindow(int folder = -1) const;
  void SetSelectionPulse(int ms);

  // Pause after each step of the folder slide, in ms; negative turns the slide off.
  int slideDelay = 10;

  // Geometry of the current state.
  navbar::Hit HitTest(QPoint p) const;
  navbar::Rc GetFolderRect(int folder) const;
  navbar::Rc GetContentRect() const;
  navbar::Rc GetItemRect(int item) const;
  navbar::Rc GetIconRect(int item) const;
  navbar::Rc GetLabelRect(int item) const;
  int GetFirstVisibleItem() const { return m_model.FirstVisible(); }
  int GetLastVisibleItem() const;
  const navbar::ScrollButtons& GetScrollButtons() const { return m_buttons; }

  // Hover, press and selection state.
  int GetHotFolder() const { return m_model.HotFolder(); }
  int GetHotItem() const { return m_model.HotItem(); }
  bool IsHotItemPressed() const { return m_model.HotPressed(); }
  int GetSelectedItem() const { return m_model.Selected(); }
  int GetPulseCounter() const { return m_model.PulseCounter(); }
  int GetDragMark() const { return m_dragMark; }
  const WindowTimers& Timers() const { return m_timers; }
  // Steps of the last folder slide (0 when none ran).
  int GetLastSlideSteps() const { return m_lastSlideSteps; }

  // The three drawing operations driven by the mouse and the timers.
  void SetHotFolder(int folder);
  void SetHotItem(int item, bool pressed) override;
  void DrawSelectedShifted(int dx, int dy);

  // Timer ticks (1 hover end, 2 scroll repeat, 3 selection pulse).
  void OnTimer(int id);
  // Context menu commands and their enabled states.
  void OnCommand(int id);
  bool IsCommandEnabled(int id) const;
  // The entries of the context menu for what the last right click hit:
  // command ids, 0 for a separator.
  std::vector<int> ContextMenuCommands() const;
  navbar::Hit GetContextHit() const { return m_contextHit; }

  long OnLabelEditNotify(int kind, CLabelEdit* editor) override;

  // Renders the whole bar as a full paint does (also used by benchmarks).
  void RenderFull(QImage& target);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Measures the items of one folder of the bar for the item layout.
  class Measurer : public navbar::FolderMeasure {
   public:
    Measurer(const CNavBarCtrl& bar, int folder)
        : FolderMeasure(bar.m_model.FolderValid(folder) ? &bar.m_model.FolderAt(folder) : nullptr,
                        bar.m_smallList, bar.m_largeList, bar.m_painter.Font()) {}
  };

  // The press machine's view of the bar.
  navbar::Hit HitAt(QPoint q) const override { return HitTest(q); }
  bool BelowLastItem(int y) const override;
  int ItemCount() const override { return GetItemCount(); }
  int CurrentFolder() const override { return GetCurrentFolder(); }
  bool DragsAllowed() const override { return (m_flags & NBS_DRAGITEMS) != 0; }
  void ShowFolderPressed(int folder, bool pressed) override;
  void SetScrollPressed(bool up, bool pressed, bool repaint) override;
  void SetScrollShown(bool up, bool shown) override;
  void ResetScrollButtons() override;
  void ShowPressCursor(navbar::PressCursor c) override;
  void RestoreCursor(QPoint q) override;
  void ArrowCursor() override;
  void FilterKeys(bool on) override;
  void StartScrollTimer() override;
  void StopScrollTimer() override;
  bool ScrollStep(bool up) override;
  void ItemClicked(int item) override;
  void ItemDropped(int item, int to) override;
  void DragEnded() override { InvalidateAll(); }
  void SetDragMark(int m) override;

  navbar::Rc Client() const { return {0, 0, width(), height()}; }
  navbar::ItemLayout Layout(const Measurer& m) const;
  CImageList* ViewList() const;
  bool FocusInChild() const;
  long Notify(int code, NavBarNotifyInfo* info);
  void ShowCurrentFolderAfresh();

  // Invalidation: the buffer is rebuilt at the next paint; overlays only
  // repaint their own pixels from the buffer.
  void Invalidate(const navbar::Rc& r);
  void InvalidateAll();
  void UpdateOverlay(const QRegion& r);
  QRegion HotFolderPixels(int folder) const;
  QRegion HotItemPixels(int item) const;
  bool PulseArea(navbar::PulseArea* area) const;
  navbar::Rc DragMarkBand(int m) const;
  void PaintOverlays(QPainter& p);

  void PlaceFolderWindows();
  void Hover(QPoint p);
  bool SecondPressOfDoubleClick(const QMouseEvent* e);
  void StartPress(const navbar::Hit& h);
  void ShowContextMenu(QPoint p);
  void StartFolderRename(int folder);
  void StartItemRename(int item);

  void RunSlide(int a, int b);
  QImage SlideStartScreen(const navbar::Rc& content);
  void RenderFolderContent(int folder, QImage& img, int yOffset, const navbar::Rc& content, int first);

  navbar::NavBarModel m_model;
  unsigned m_flags = 0;
  int m_id = 0;
  INavBarOwner* m_owner = nullptr;
  CImageList* m_smallList = nullptr;
  CImageList* m_largeList = nullptr;
  int m_pulsePeriod = 0;

  navbar::ScrollButtons m_buttons;  // laid out by the last paint
  bool m_upPressed = false, m_downPressed = false;
  int m_dragMark = -1;
  navbar::Hit m_contextHit{NBHT_NOWHERE, -1};

  navbar::PressTracker m_press{*this};
  int m_pressedFolder = -1;  // drawn pressed
  bool m_keyFilter = false;
  quint64 m_lastPressTs = 0;  // time stamp of the last left press that counted
  QPoint m_lastPressAt;

  QImage m_buffer;
  bool m_bufferDirty = true;

  // The folder slide while it runs: what the screen shows.
  const navbar::FolderSlide* m_slide = nullptr;
  int m_lastSlideSteps = 0;

  navbar::NavBarPainter m_painter;
  QCursor m_hand, m_drag, m_noDrop;
  WindowTimers m_timers;
};
