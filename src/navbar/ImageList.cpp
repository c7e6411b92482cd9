/*
 * Keeps pixmaps of one cell size and hands them out by index; each lookup checks the range first,
 * so a bad index gives an empty result.
 */
#include "navbar/ImageList.h"

#include <QImage>
#include <QPainter>

CImageList CImageList::FromStrip(const QImage& strip, int cellWidth, QRgb mask) {
  CImageList list(QSize(cellWidth, strip.height()));
  // A width of zero would keep the cutting loop below from ever advancing.
  if (cellWidth <= 0) return list;
  QImage img = strip.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // Alpha is left out of the comparison. The write reaches only img, since scanLine detaches
      // it from the caller's strip.
      if ((line[x] & 0xffffff) == (mask & 0xffffff)) line[x] = 0;
    }
  }
  // Leftover columns at the right are dropped: a strip 50 wide cut into 16-pixel cells gives three
  // images.
  for (int x = 0; x + cellWidth <= img.width(); x += cellWidth) {
    list.m_images.push_back(QPixmap::fromImage(img.copy(x, 0, cellWidth, img.height())));
  }
  return list;
}

int CImageList::Add(const QPixmap& image) {
  if (image.size() == m_cell) {
    m_images.push_back(image);
  } else {
    m_images.push_back(image.scaled(m_cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return int(m_images.size()) - 1;
}

QSize CImageList::ImageSize(int i) const {
  if (i < 0 || i >= m_images.size()) return QSize(0, 0);
  return m_cell;
}

const QPixmap& CImageList::Image(int i) const {
  // Static, so the returned reference outlives the call.
  static const QPixmap none;
  if (i < 0 || i >= m_images.size()) return none;
  return m_images[i];
}

QIcon CImageList::Icon(int i) const {
  if (i < 0 || i >= m_images.size()) return QIcon();
  return QIcon(m_images[i]);
}

void CImageList::Draw(QPainter& p, int i, int x, int y) const {
  if (i < 0 || i >= m_images.size()) return;
  p.drawPixmap(x, y, m_images[i]);
}
