#pragma once
// A list of equally sized images, drawn by index (the bar's and the trees'
// icons). The caller owns it; the bar and the trees only refer to it.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QVector>

class QPainter;
class QImage;

class CImageList {
 public:
  explicit CImageList(QSize cell = QSize(16, 16)) : m_cell(cell) {}

  // Cuts a horizontal strip into cells of the given width; pixels of the mask
  // colour become transparent.
  static CImageList FromStrip(const QImage& strip, int cellWidth, QRgb mask);

  // Appends an image (scaled to the cell when it differs); returns its index.
  int Add(const QPixmap& image);
  int GetImageCount() const { return int(m_images.size()); }
  QSize CellSize() const { return m_cell; }
  // The size of image i; 0 x 0 for an index that names no image.
  QSize ImageSize(int i) const;
  const QPixmap& Image(int i) const;
  QIcon Icon(int i) const;
  // Draws image i with its top-left corner at (x, y); an invalid index draws nothing.
  void Draw(QPainter& p, int i, int x, int y) const;

 private:
  QSize m_cell;
  QVector<QPixmap> m_images;
};
