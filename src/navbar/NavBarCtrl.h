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
#include "navbar/NavBarTypes.h"
#include "platform/timers.h"

class CImageList;
class CLabelEdit;

// Receives the rename editor's result (the bar, for its editors).
class ILabelEditOwner {
 public:
  virtual ~ILabelEditOwner() = default;
  virtual long OnLabelEditNotify(int kind, CLabelEdit* editor) = 0;
};

class CNavBarCtrl : public QWidget, public ILabelEditOwner {
  Q_OBJECT
 public:
  explicit CNavBarCtrl(QWidget* parent = nullptr);
  ~CNavBarCtrl() override;

  // Stores the flags, then places the bar as a child of parent.
  bool Create(const QRect& rect, QWidget* parent, int id, unsigned flags, bool visible = true);
  int GetDlgCtrlID() const { return id_; }
  unsigned GetFlags() const { return flags_; }
  // The window that receives notifications; without one they go to the parent
  // when it implements INavBarOwner.
  void SetOwner(INavBarOwner* owner) { owner_ = owner; }

  // Attaches the list of a view (NBIL_SMALL or NBIL_LARGE); returns the
  // previous list of that kind, or none for another kind.
  CImageList* SetImageList(CImageList* list, int kind);
  CImageList* GetImageList(int kind) const;

  int AppendFolder(const QByteArray& name);
  int AppendFolderWindow(const QByteArray& name, QWidget* window);
  int InsertItem(int folder, int index, const QByteArray& text, int image);
  void DeleteFolder(int folder);
  void DeleteItem(int item);
  void SelectFolder(int folder);
  int GetCurrentFolder() const { return current_; }
  int GetFolderCount() const { return int(folders_.size()); }
  int GetItemCount() const;
  QByteArray GetItemText(int item) const;
  int GetItemImage(int item) const;
  QByteArray GetFolderName(int folder) const;
  void SetFolderName(int folder, const QByteArray& text);
  void SetItemText(int item, const QByteArray& text);
  void SetSmallIcons(bool on);
  bool HasSmallIcons() const { return (flags_ & NBS_SMALLICONS) != 0; }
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
  int GetFirstVisibleItem() const { return firstVisible_; }
  int GetLastVisibleItem() const;
  const navbar::ScrollButtons& GetScrollButtons() const { return buttons_; }

  // Hover, press and selection state.
  int GetHotFolder() const { return hotFolder_; }
  int GetHotItem() const { return hotItem_; }
  bool IsHotItemPressed() const { return hotPressed_; }
  int GetSelectedItem() const { return selected_; }
  int GetPulseCounter() const { return pulseCounter_; }
  int GetDragMark() const { return dragMark_; }
  const WindowTimers& Timers() const { return timers_; }
  // Steps of the last folder slide (0 when none ran).
  int GetLastSlideSteps() const { return lastSlideSteps_; }

  // The three drawing operations driven by the mouse and the timers.
  void SetHotFolder(int folder);
  void SetHotItem(int item, bool pressed);
  void DrawSelectedShifted(int dx, int dy);

  // Timer ticks (1 hover end, 2 scroll repeat, 3 selection pulse).
  void OnTimer(int id);
  // Context menu commands and their enabled states.
  void OnCommand(int id);
  bool IsCommandEnabled(int id) const;
  // The entries of the context menu for what the last right click hit:
  // command ids, 0 for a separator.
  std::vector<int> ContextMenuCommands() const;
  navbar::Hit GetContextHit() const { return contextHit_; }

  long OnLabelEditNotify(int kind, CLabelEdit* editor) override;

  // Cursors of the bar.
  const QCursor& HandCursor() const { return hand_; }
  const QCursor& DragCursor() const { return drag_; }
  const QCursor& NoDropCursor() const { return noDrop_; }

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
  struct Item {
    QByteArray text;  // null: no text
    QString shown;    // text decoded for drawing
    int image = -1;
  };
  struct Folder {
    QByteArray name;  // null: no name
    QString shown;
    std::vector<Item> items;
    QWidget* window = nullptr;  // not owned
  };
  class Measurer;
  enum class Press { None, Folder, Item, ScrollUp, ScrollDown };

  navbar::Rc Client() const { return {0, 0, width(), height()}; }
  bool CurrentValid() const { return current_ >= 0 && current_ < int(folders_.size()); }
  const Folder* CurrentFolder() const { return CurrentValid() ? &folders_[current_] : nullptr; }
  bool ItemValid(int i) const;
  CImageList* ViewList() const;
  bool FocusInChild() const;
  long Notify(int code, NavBarNotifyInfo* info);
  void ShowCurrentFolderAfresh();

  // Invalidation: the buffer is rebuilt at the next paint; overlays only
  // repaint their own pixels from the buffer.
  void Invalidate(const navbar::Rc& r);
  void InvalidateAll();
  void UpdateOverlay(const QRegion& r);
  QRegion HotFolderRegion(int folder) const;
  QRegion HotItemRegion(int item) const;
  bool PulseArea(navbar::Rc* area, int* x, int* y) const;
  navbar::Rc DragMarkBand(int m) const;

  void PaintFolderButton(QPainter& p, const navbar::Rc& b, const QString& name) const;
  void PaintFolderPressed(QPainter& p, const navbar::Rc& b, const QString& name) const;
  void PaintItems(QPainter& p, int folder, const navbar::ItemLayout& layout, const navbar::Rc& clip) const;
  void PaintItem(QPainter& p, const navbar::ItemLayout& layout, int j, const navbar::Rc& t, const Folder& f) const;
  void PaintOverlays(QPainter& p);
  void PaintDragMark(QPainter& p, int m);

  void PlaceFolderWindows();
  void Hover(QPoint p);
  void UpdateCursor(QPoint p);
  void CancelPress();
  void ItemMove(QPoint q);
  void ItemRelease(QPoint q);
  void ScrollMove(QPoint q);
  void EndScrollPress();
  bool ScrollStep(bool up);
  void SetDragMark(int m);
  void SetPressKeyFilter(bool on);
  void MoveItem(int from, int to);
  void ShowContextMenu(QPoint p);
  void StartFolderRename(int folder);
  void StartItemRename(int item);

  void RunSlide(int a, int b);
  void RenderFolderContent(int folder, QImage& img, int yOffset, const navbar::Rc& content, int first);

  std::vector<Folder> folders_;
  int current_ = 1;
  int firstVisible_ = 0;
  unsigned flags_ = 0;
  int id_ = 0;
  INavBarOwner* owner_ = nullptr;
  CImageList* smallList_ = nullptr;
  CImageList* largeList_ = nullptr;

  int hotFolder_ = -1;
  int hotItem_ = -1;
  bool hotPressed_ = false;
  bool lastHotPressedFlag_ = false;
  int selected_ = -1;
  int pulsePeriod_ = 0;
  int pulseCounter_ = 0;
  int pulseDx_ = 0, pulseDy_ = 0;

  navbar::ScrollButtons buttons_;  // laid out by the last paint
  bool upPressed_ = false, downPressed_ = false;
  int dragMark_ = -1;
  navbar::Hit contextHit_{NBHT_NOWHERE, -1};

  // The press being tracked (the mouse is grabbed while a button is held).
  Press press_ = Press::None;
  int pressIndex_ = -1;
  bool pressPressed_ = false;
  bool dragging_ = false;
  int pressedFolder_ = -1;  // drawn pressed
  navbar::Rc pressRect_;
  QPoint pressPos_;
  bool keyFilter_ = false;
  quint64 lastPressTs_ = 0;  // time stamp of the last left press that counted
  QPoint lastPressAt_;

  QImage buffer_;
  bool bufferDirty_ = true;

  // The folder slide: what the screen shows while it runs.
  bool sliding_ = false;
  QImage slideScreen_;
  int lastSlideSteps_ = 0;

  QFont font_;
  QColor background_, border_, itemText_, face_, highlight_, darkShadow_;
  QCursor hand_, drag_, noDrop_;
  WindowTimers timers_;
};
