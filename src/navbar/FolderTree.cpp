#include "navbar/FolderTree.h"

#include <QHeaderView>

#include "navbar/DrawHelpers.h"
#include "navbar/ImageList.h"
#include "platform/codepage.h"

namespace {
constexpr int kTextRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
}  // namespace

CFolderTree::CFolderTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setFont(navbar::DefaultGuiFont());
  setSelectionMode(QAbstractItemView::SingleSelection);
  setIconSize(QSize(16, 16));
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* cur, QTreeWidgetItem*) { OnSelChanged(cur); });
  connect(this, &QTreeWidget::itemCollapsed, this, &CFolderTree::OnCollapsed);
}

bool CFolderTree::Create(const QRect& rect, QWidget* parent, int id) {
  hide();
  if (parent && parent != parentWidget()) setParent(parent);
  id_ = id;
  setGeometry(rect);
  hide();
  return true;
}

void CFolderTree::SetImageList(const CImageList* list) {
  images_ = list;
  if (list) setIconSize(list->CellSize());
  for (QTreeWidgetItemIterator it(this); *it; ++it) ApplyIcons(*it);
}

void CFolderTree::ApplyIcons(QTreeWidgetItem* item) {
  if (!images_) return;
  const int image = item->data(0, kImageRole).toInt();
  const int selected = item->data(0, kSelectedImageRole).toInt();
  QIcon icon;
  if (image >= 0 && image < images_->GetImageCount()) icon.addPixmap(images_->Image(image), QIcon::Normal);
  if (selected >= 0 && selected < images_->GetImageCount()) icon.addPixmap(images_->Image(selected), QIcon::Selected);
  item->setIcon(0, icon);
}

QTreeWidgetItem* CFolderTree::InsertItem(const QByteArray& text, int image, int selectedImage, QTreeWidgetItem* parent) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, cp936::toText(text));
  item->setData(0, kTextRole, text);
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  if (parent) parent->addChild(item);
  else addTopLevelItem(item);
  ApplyIcons(item);
  return item;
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
  if (cur && action == MoveRight && cur->isExpanded() && cur->childCount() > 0) return indexFromItem(cur->child(0));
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
  ITreeSelectOwner* owner = owner_;
  for (QWidget* w = parentWidget(); !owner && w; w = w->parentWidget()) owner = dynamic_cast<ITreeSelectOwner*>(w);
  if (!owner) return;
  const QByteArray text = ItemText(current);
  owner->OnTreeSelect(SelectionCode(current), text);
}
