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
    : m_screen(std::move(screen)),
      m_content(ContentRect(client, n, a)),
      m_aButton(FolderButtonRect(client, n, a, a)),
      m_bContent(ContentRect(client, n, b)),
      m_forward(b > a),
      m_from(std::move(from)),
      m_to(std::move(to)),
      m_background(background),
      m_steps(SlideSteps(client, n, a, b)) {}

QRect FolderSlide::Compose(int y) {
  const Rc& r = m_content;
  const Rc& A = m_aButton;
  const int w = r.width();
  const int h = kFolderHeight;
  QPainter sp(&m_screen);
  if (m_forward) {
    // The uncovered band shows a's content where it stood; buttons between
    // a and b below the content stay until the final repaint.
    const int band = std::min(y, r.bottom) - A.bottom - 1;
    if (band > 0)
      sp.drawImage(QRect(r.left, A.bottom + 1, w, band), m_from, QRect(0, A.bottom + 1 - r.top, w, band));
    // b's button with its content, one button height past the content's bottom.
    const int blockH = r.bottom - y + h;
    if (blockH > 0) sp.drawImage(QRect(r.left, y, w, blockH), m_to, QRect(0, 0, w, blockH));
    return QRect(r.left, A.bottom + 1, w, std::max(0, r.bottom + h - A.bottom - 1));
  }
  // The band above the sinking block shows b's content where it will stand.
  const int band = y - A.top - 1;
  if (band > 0) {
    sp.fillRect(QRect(r.left, A.top, w, band), m_background);
    sp.drawImage(QRect(r.left, A.top, w, band), m_to, QRect(0, A.top - m_bContent.top, w, band));
  }
  const int blockH = r.bottom - y;
  if (blockH > 0) sp.drawImage(QRect(r.left, y, w, blockH), m_from, QRect(0, 0, w, blockH));
  return QRect(r.left, A.top, w, std::max(0, r.bottom - A.top));
}

}  // namespace navbar
