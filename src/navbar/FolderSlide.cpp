#include "navbar/FolderSlide.h"

#include <QPainter>
#include <algorithm>

namespace navbar {

std::vector<int> SlideSteps(const Rc& client, int n, int a, int b) {
  std::vector<int> ys;
  if (a == b) return ys;
  const int h = kFolderHeight;
  const Rc A = FolderButtonRect(client, n, a, a);
  if (b > a) {
    const Rc B = FolderButtonRect(client, n, a, b);
    for (int y = B.top - h; y > A.bottom; y -= h) ys.push_back(y);
  } else {
    const Rc r = ContentRect(client, n, a);
    for (int y = A.top + 1; y < r.bottom - h; y += h) ys.push_back(y);
  }
  return ys;
}

FolderSlide::FolderSlide(QImage screen, const Rc& client, int n, int a, int b, QImage from, QImage to,
                         QColor background)
    : screen_(std::move(screen)),
      content_(ContentRect(client, n, a)),
      aButton_(FolderButtonRect(client, n, a, a)),
      bContent_(ContentRect(client, n, b)),
      forward_(b > a),
      from_(std::move(from)),
      to_(std::move(to)),
      background_(background),
      steps_(SlideSteps(client, n, a, b)) {}

QRect FolderSlide::Compose(int y) {
  const Rc& r = content_;
  const Rc& A = aButton_;
  const int w = r.width();
  const int h = kFolderHeight;
  QPainter sp(&screen_);
  if (forward_) {
    // The uncovered band shows a's content where it stood; buttons between
    // a and b below the content stay until the final repaint.
    const int band = std::min(y, r.bottom) - A.bottom - 1;
    if (band > 0) sp.drawImage(QRect(r.left, A.bottom + 1, w, band), from_, QRect(0, A.bottom + 1 - r.top, w, band));
    // b's button with its content, one button height past the content's bottom.
    const int blockH = r.bottom - y + h;
    if (blockH > 0) sp.drawImage(QRect(r.left, y, w, blockH), to_, QRect(0, 0, w, blockH));
    return QRect(r.left, A.bottom + 1, w, std::max(0, r.bottom + h - A.bottom - 1));
  }
  // The band above the sinking block shows b's content where it will stand.
  const int band = y - A.top - 1;
  if (band > 0) {
    sp.fillRect(QRect(r.left, A.top, w, band), background_);
    sp.drawImage(QRect(r.left, A.top, w, band), to_, QRect(0, A.top - bContent_.top, w, band));
  }
  const int blockH = r.bottom - y;
  if (blockH > 0) sp.drawImage(QRect(r.left, y, w, blockH), from_, QRect(0, 0, w, blockH));
  return QRect(r.left, A.top, w, std::max(0, r.bottom - A.top));
}

}  // namespace navbar
