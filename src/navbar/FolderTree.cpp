#include "navbar/FolderTree.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "navbar/DrawHelpers.h"
#include "navbar/ImageList.h"
#include "platform/codepage.h"

namespace {
constexpr int kTextRole = Qt::UserRole;
}  // namespace

// An entry of a folder tree. It keeps its GBK bytes and image numbers and
// nothing else: the text shown is decoded when the view asks for it (only
// the rows on screen), and the icon is the tree's shared one for the image
// pair. A tree of a long index list so costs little more than the list.
class CFolderTreeEntry : public QTreeWidgetItem {
 public:
  CFolderTreeEntry(const QByteArray& text, int image, int selectedImage)
      : m_text(text), m_image(image), m_selectedImage(selectedImage) {}

  QVariant data(int column, int role) const override {
    if (column == 0) {
      switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return cp936::toText(m_text);
        case Qt::DecorationRole:
          // Entries are made only by CFolderTree and live only in one; the
          // icon is asked for every row painted, so no checked cast here.
          if (const QTreeWidget* tree = treeWidget())
            return static_cast<const CFolderTree*>(tree)->IconFor(m_image, m_selectedImage);
          return {};
        case kTextRole: return m_text;
        default: break;
      }
    }
    return QTreeWidgetItem::data(column, role);
  }

 private:
  QByteArray m_text;
  int m_image;
  int m_selectedImage;
};

CFolderTree::CFolderTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setFont(navbar::DefaultGuiFont());
  setSelectionMode(QAbstractItemView::SingleSelection);
  setIconSize(QSize(16, 16));
  // Every entry has one height, as in the platform's trees. It also keeps a
  // long list cheap: the view places a row by its number instead of
  // measuring every entry above it (a click or key deep into a list of a
  // hundred thousand entries would lay out the text of each).
  setUniformRowHeights(true);
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* cur, QTreeWidgetItem*) { OnSelChanged(cur); });
  connect(this, &QTreeWidget::itemCollapsed, this, &CFolderTree::OnCollapsed);
}

bool CFolderTree::Create(const QRect& rect, QWidget* parent, int id, unsigned style) {
  hide();
  if (parent && parent != parentWidget()) setParent(parent);
  m_id = id;
  SetStyle(style);
  setGeometry(rect);
  hide();
  return true;
}

void CFolderTree::SetStyle(unsigned style) {
  m_style = style;
  // The top level has its own column of lines and buttons only with
  // TVS_LINESATROOT.
  setRootIsDecorated((style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS)));
  viewport()->update();
}

void CFolderTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  const bool lines = m_style & TVS_HASLINES;
  const bool buttons = m_style & TVS_HASBUTTONS;
  if (!lines && !buttons) return;
  const int indent = indentation();
  const QTreeWidgetItem* item = itemFromIndex(index);
  if (!item) return;
  // The columns left of the entry, one per level; the rightmost is the entry's own.
  int depth = 0;
  for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++depth;
  const int levels = depth + (rootIsDecorated() ? 1 : 0);
  if (levels == 0) return;
  // By the model's rows: a list of any length answers at once (searching the
  // parent's children for the entry would cost the length of the list per row drawn).
  const QAbstractItemModel* m = model();
  auto hasNextSibling = [m](const QModelIndex& i) { return i.row() + 1 < m->rowCount(i.parent()); };
  auto hasPreviousOrParent = [](const QModelIndex& i) { return i.parent().isValid() || i.row() > 0; };
  const int right = rect.left() + levels * indent;
  const int midY = rect.top() + rect.height() / 2;
  painter->save();
  if (lines) {
    QPen pen(QColor(128, 128, 128), 1, Qt::DotLine);
    painter->setPen(pen);
    // The entry's own column: up to its parent or previous sibling, on to the
    // next sibling, and across to the entry.
    const int x = right - indent / 2 - 1;
    if (hasPreviousOrParent(index)) painter->drawLine(x, rect.top(), x, midY);
    if (hasNextSibling(index)) painter->drawLine(x, midY, x, rect.bottom());
    painter->drawLine(x, midY, right - 2, midY);
    // The columns of the ancestors that have siblings below.
    int col = levels - 2;
    for (QModelIndex a = index.parent(); a.isValid() && col >= 0; a = a.parent(), --col) {
      if (!hasNextSibling(a)) continue;
      const int ax = rect.left() + col * indent + indent / 2 - 1;
      painter->drawLine(ax, rect.top(), ax, rect.bottom());
    }
  }
  if (buttons && item->childCount() > 0) {
    const int x = right - indent / 2 - 1;
    const QRect box(x - 4, midY - 4, 8, 8);
    painter->setPen(QPen(QColor(128, 128, 128), 1));
    painter->setBrush(Qt::white);
    painter->drawRect(box);
    painter->setPen(QPen(Qt::black, 1));
    painter->drawLine(box.left() + 2, midY, box.right() - 2, midY);
    if (!item->isExpanded()) painter->drawLine(x, box.top() + 2, x, box.bottom() - 2);
  }
  painter->restore();
}

bool CFolderTree::IsTextCut(const QTreeWidgetItem* item) const {
  if (!item) return false;
  const QRect r = visualItemRect(item);
  if (!r.isValid()) return false;
  const QFontMetrics fm(font());
  // The icon, the gaps around it and the text, from where the entry starts.
  const int icon = item->icon(0).isNull() ? 0 : iconSize().width() + 4;
  const int need = r.left() + icon + fm.horizontalAdvance(item->text(0)) + 8;
  return need > viewport()->width();
}

bool CFolderTree::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const QTreeWidgetItem* item = itemAt(help->pos());
    if (item && IsTextCut(item)) {
      QToolTip::showText(help->globalPos(), item->text(0), viewport(), visualItemRect(item));
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QTreeWidget::viewportEvent(e);
}

void CFolderTree::SetImageList(const CImageList* list) {
  m_images = list;
  m_icons.clear();
  if (list) setIconSize(list->CellSize());
  viewport()->update();
}

QVariant CFolderTree::IconFor(int image, int selectedImage) const {
  if (!m_images) return {};  // no image list: no icon and no room for one
  const QPair<int, int> key(image, selectedImage);
  auto it = m_icons.constFind(key);
  if (it != m_icons.constEnd()) return QVariant(*it);
  QIcon icon;
  if (image >= 0 && image < m_images->GetImageCount()) icon.addPixmap(m_images->Image(image), QIcon::Normal);
  if (selectedImage >= 0 && selectedImage < m_images->GetImageCount())
    icon.addPixmap(m_images->Image(selectedImage), QIcon::Selected);
  m_icons.insert(key, icon);
  return QVariant(icon);
}

QTreeWidgetItem* CFolderTree::InsertItem(const QByteArray& text, int image, int selectedImage,
                                         QTreeWidgetItem* parent) {
  auto* item = new CFolderTreeEntry(text, image, selectedImage);
  if (parent) parent->addChild(item);
  else addTopLevelItem(item);
  return item;
}

void CFolderTree::InsertItems(const QList<QByteArray>& texts, int image, int selectedImage,
                              QTreeWidgetItem* parent) {
  QList<QTreeWidgetItem*> items;
  items.reserve(texts.size());
  for (const QByteArray& t : texts) items.append(new CFolderTreeEntry(t, image, selectedImage));
  if (parent) parent->addChildren(items);
  else addTopLevelItems(items);
}

QByteArray CFolderTree::ItemText(const QTreeWidgetItem* item) {
  if (!item) return {};
  const QVariant v = item->data(0, kTextRole);
  return v.isValid() ? v.toByteArray() : cp936::fromText(item->text(0));
}

int CFolderTree::SelectionCode(const QTreeWidgetItem* s) {
  const QTreeWidgetItem* p = s->parent();
  bool leaf = s->childCount() == 0;
  const QTreeWidgetItem* top = s;
  if (!p) {
    leaf = false;
  } else {
    top = p;
    while (top->parent()) top = top->parent();
  }
  const QTreeWidget* tree = top->treeWidget();
  const int position = tree ? tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(top)) : 0;
  return leaf ? position + 10 : position;
}

QModelIndex CFolderTree::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  QTreeWidgetItem* cur = currentItem();
  if (cur && action == MoveLeft && !(cur->isExpanded() && cur->childCount() > 0) && cur->parent()) {
    return indexFromItem(cur->parent());
  }
  if (cur && action == MoveRight && cur->isExpanded() && cur->childCount() > 0)
    return indexFromItem(cur->child(0));
  return QTreeWidget::moveCursor(action, modifiers);
}

void CFolderTree::OnCollapsed(QTreeWidgetItem* item) {
  QTreeWidgetItem* cur = currentItem();
  if (!cur || cur == item) return;
  for (QTreeWidgetItem* p = cur->parent(); p; p = p->parent()) {
    if (p == item) {
      setCurrentItem(item);
      return;
    }
  }
}

void CFolderTree::OnSelChanged(QTreeWidgetItem* current) {
  if (!current) return;
  ITreeSelectOwner* owner = m_owner;
  for (QWidget* w = parentWidget(); !owner && w; w = w->parentWidget())
    owner = dynamic_cast<ITreeSelectOwner*>(w);
  if (!owner) return;
  const QByteArray text = ItemText(current);
  owner->OnTreeSelect(SelectionCode(current), text);
}
