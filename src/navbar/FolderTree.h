#pragma once
// A lesson tree shown in a folder of the navigation bar. Every change of its
// selected entry is reported at once to the frame above it as a code and the
// entry's text: the position of the entry's top-level ancestor, plus 10 when
// the entry is a leaf below the top level.
#include <QByteArray>
#include <QTreeWidget>

class CImageList;

constexpr int WM_TREE_SELECT = 0x400 + 10;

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

  // Places the tree, hidden, as a child of parent with the given control id.
  bool Create(const QRect& rect, QWidget* parent, int id);
  int GetDlgCtrlID() const { return id_; }
  // The tree's normal image list (not owned).
  void SetImageList(const CImageList* list);
  // Appends an entry (GBK text) as the last child of parent, or as the last
  // top-level entry without one.
  QTreeWidgetItem* InsertItem(const QByteArray& text, int image, int selectedImage, QTreeWidgetItem* parent = nullptr);
  // The GBK text of an entry.
  static QByteArray ItemText(const QTreeWidgetItem* item);
  // The code the tree sends for an entry.
  static int SelectionCode(const QTreeWidgetItem* item);
  // Where selections go; without one, to the nearest ancestor that takes them.
  void SetOwner(ITreeSelectOwner* owner) { owner_ = owner; }

 protected:
  // Left on a lesson (an entry that is not expanded) moves to its parent, and
  // Right on an expanded entry to its first child, as the platform's trees do.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  void OnSelChanged(QTreeWidgetItem* current);
  // Collapsing an entry above the selected one selects that entry.
  void OnCollapsed(QTreeWidgetItem* item);
  void ApplyIcons(QTreeWidgetItem* item);

  int id_ = 0;
  const CImageList* images_ = nullptr;
  ITreeSelectOwner* owner_ = nullptr;
};
