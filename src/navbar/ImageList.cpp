#include "navbar/ImageList.h"

#include <QImage>
#include <QPainter>

CImageList CImageList::FromStrip(const QImage& strip, int cellWidth, QRgb mask) {
  CImageList list(QSize(cellWidth, strip.height()));
  if (cellWidth <= 0) return list;
  QImage img = strip.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if ((line[x] & 0xffffff) == (mask & 0xffffff)) line[x] = 0;
    }
  }
  for (int x = 0; x + cellWidth <= img.width(); x += cellWidth) {
    list.images_.push_back(QPixmap::fromImage(img.copy(x, 0, cellWidth, img.height())));
  }
  return list;
}

int CImageList::Add(const QPixmap& image) {
  if (image.size() == cell_) {
    images_.push_back(image);
  } else {
    images_.push_back(image.scaled(cell_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return int(images_.size()) - 1;
}

QSize CImageList::ImageSize(int i) const {
  if (i < 0 || i >= images_.size()) return QSize(0, 0);
  return cell_;
}

const QPixmap& CImageList::Image(int i) const {
  static const QPixmap none;
  if (i < 0 || i >= images_.size()) return none;
  return images_[i];
}

QIcon CImageList::Icon(int i) const {
  if (i < 0 || i >= images_.size()) return QIcon();
  return QIcon(images_[i]);
}

void CImageList::Draw(QPainter& p, int i, int x, int y) const {
  if (i < 0 || i >= images_.size()) return;
  p.drawPixmap(x, y, images_[i]);
}
