#pragma once
// A lesson tree shown in a folder of the navigation bar. Every change of its
// selected entry is reported at once to the frame above it as a code and the
// entry's text: the position of the entry's top-level ancestor, plus 10 when
// the entry is a leaf below the top level.
#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QTreeWidget>

class CImageList;

constexpr int WM_TREE_SELECT = 0x400 + 10;

// Tree styles: expand buttons, lines between entries, and both at the top level.
constexpr unsigned TVS_HASBUTTONS = 0x01;
constexpr unsigned TVS_HASLINES = 0x02;
constexpr unsigned TVS_LINESATROOT = 0x04;
constexpr unsigned TVS_SHOWSELALWAYS = 0x20;

// The frame that receives the trees' selections, called synchronously.
class ITreeSelectOwner {
 public:
  virtual ~ITreeSelectOwner() = default;
  virtual void OnTreeSelect(int code, const QByteArray& text) = 0;
};

class CFolderTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CFolderTree(QWidget* parent = nullptr);

  // Places the tree, hidden, as a child of parent with the given control id
  // and style (the TVS_ flags).
  bool Create(const QRect& rect, QWidget* parent, int id,
              unsigned style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  void SetStyle(unsigned style);
  // True when the entry's text does not fit beside its indentation and icon
  // in the tree's width; such an entry shows its whole text in a tooltip.
  bool IsTextCut(const QTreeWidgetItem* item) const;
  int GetDlgCtrlID() const { return m_id; }
  // The tree's normal image list (not owned).
  void SetImageList(const CImageList* list);
  // Appends an entry (GBK text) as the last child of parent, or as the last
  // top-level entry without one.
  QTreeWidgetItem* InsertItem(const QByteArray& text, int image, int selectedImage,
                              QTreeWidgetItem* parent = nullptr);
  // Appends one entry per text, in order, as InsertItem does for each, in one
  // change of the tree (an index list of any length is one insertion, not
  // one per entry).
  void InsertItems(const QList<QByteArray>& texts, int image, int selectedImage,
                   QTreeWidgetItem* parent = nullptr);
  // The GBK text of an entry.
  static QByteArray ItemText(const QTreeWidgetItem* item);
  // The code the tree sends for an entry.
  static int SelectionCode(const QTreeWidgetItem* item);
  // Where selections go; without one, to the nearest ancestor that takes them.
  void SetOwner(ITreeSelectOwner* owner) { m_owner = owner; }

 protected:
  // The lines and the expand buttons, as the style asks: dotted lines from
  // each entry to its parent and its siblings, boxed + and - buttons.
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  bool viewportEvent(QEvent* e) override;
  // Left on a lesson (an entry that is not expanded) moves to its parent, and
  // Right on an expanded entry to its first child, as the platform's trees do.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  void OnSelChanged(QTreeWidgetItem* current);
  // Collapsing an entry above the selected one selects that entry.
  void OnCollapsed(QTreeWidgetItem* item);
  // The icon of an entry with these images, made once per pair and shared by
  // every entry that has them; nothing without an image list.
  friend class CFolderTreeEntry;
  QVariant IconFor(int image, int selectedImage) const;

  int m_id = 0;
  unsigned m_style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
  const CImageList* m_images = nullptr;
  mutable QMap<QPair<int, int>, QIcon> m_icons;
  ITreeSelectOwner* m_owner = nullptr;
};
