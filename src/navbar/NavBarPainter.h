#pragma once
// How the navigation bar looks: folder buttons normal, pressed and hot, the
// items of a folder in both views, the hover and selection frames, the drag
// mark and the pulse's shifted icon. Draws with any QPainter; knows nothing of
// windows, so a test can paint into an image and read the pixels.
#include <QColor>
#include <QFont>
#include <QRegion>
#include <QString>
#include <vector>

#include "navbar/NavBarGeometry.h"
#include "navbar/NavBarModel.h"

class CImageList;
class QPainter;

namespace navbar {

struct Palette {
  QColor background;  // content fill; erases hover frames and the pulsing icon
  QColor border;      // top line and outer dark edges of folder buttons
  QColor itemText;
  QColor face;
  QColor highlight;
  QColor darkShadow;
  // The bar's colours from the system colours.
  static Palette System();
};

// Where the pulse erases and where the selected icon stands at rest.
struct PulseArea {
  Rc area;
  int x = 0, y = 0;
};

// Measures a folder's items: icons from the view's image list, labels in the font.
class FolderMeasure : public ItemMeasure {
 public:
  FolderMeasure(const Folder* folder, const CImageList* small, const CImageList* large, const QFont& font)
      : m_folder(folder), m_small(small), m_large(large), m_font(font) {}
  int Count() const override { return m_folder ? int(m_folder->items.size()) : 0; }
  ItemSize Measure(int j, bool small, int wrapWidth) const override;

 private:
  const Folder* m_folder;
  const CImageList* m_small;
  const CImageList* m_large;
  const QFont& m_font;
};

class NavBarPainter {
 public:
  NavBarPainter(const Palette& palette, const QFont& font) : m_pal(palette), m_font(font) {}

  const Palette& Colours() const { return m_pal; }
  const QFont& Font() const { return m_font; }

  void FolderButton(QPainter& p, const Rc& b, const QString& name) const;
  void FolderPressed(QPainter& p, const Rc& b, const QString& name) const;
  // Two L-shaped lines along the bottom and right edges of a hot button.
  void HotFolderLines(QPainter& p, const Rc& b) const;
  // The frame on a hot item's icon rectangle enlarged by one: raised for
  // hovering, sunken for pressed.
  void HotItemFrame(QPainter& p, const Rc& iconFrame, bool pressed) const;

  // The items from the layout's first one, clipped to clip less `exclude`;
  // `marked` gets the selection frame (-1 for none).
  void Items(QPainter& p, const ItemLayout& layout, const std::vector<Item>& items, const CImageList* list,
             const Rc& clip, const QRegion& exclude, int marked) const;
  void ItemAt(QPainter& p, const ItemLayout& layout, int j, const Rc& t, const Item& item,
              const CImageList* list, bool marked) const;

  // The insertion mark for position m (0..count) across the content less two
  // pixels on each side, with its barbs.
  void DragMark(QPainter& p, const ItemLayout& layout, int m) const;
  // The band a drag mark covers (empty for none).
  static Rc DragMarkBand(const ItemLayout& layout, int m);

  // The pulse's area for the selected item; false unless the item lies
  // strictly inside the content.
  static bool PulseAreaOf(const ItemLayout& layout, int selected, PulseArea* out);
  void PulseIcon(QPainter& p, const PulseArea& a, const CImageList& list, int image, int dx, int dy) const;

 private:
  Palette m_pal;
  QFont m_font;
};

// The hot folder's and the hot item's pixels, for repainting just them.
QRegion HotFolderRegion(const Rc& button);
QRegion HotItemRegion(const Rc& iconRect, const Rc& content);

}  // namespace navbar
