/*
 * Computes one colour per row, then paints the rows from the top down as strips one pixel high.
 */
#include "widgets/Gradient.h"

#include <QPainter>

std::vector<QRgb> GradientRows(int top, int bottom, QRgb c0, QRgb c1) {
  std::vector<QRgb> rows;
  if (bottom < top) return rows;
  const int n = bottom - top;
  // With top equal to bottom, n is 0: the steps stay 0 and the single row gets c0.
  const double dR = n ? double(qRed(c1) - qRed(c0)) / n : 0.0;
  const double dG = n ? double(qGreen(c1) - qGreen(c0)) / n : 0.0;
  const double dB = n ? double(qBlue(c1) - qBlue(c0)) / n : 0.0;
  double r = qRed(c0), g = qGreen(c0), b = qBlue(c0);
  rows.reserve(static_cast<size_t>(n) + 1);
  for (int y = top; y <= bottom; ++y) {
    // Red from 10 to 0 with n = 4 steps by -2.5 and yields 10, 7, 5, 2, 0.
    rows.push_back(qRgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)));
    r += dR;
    g += dG;
    b += dB;
  }
  return rows;
}

void FillVerticalGradient(QPainter& p, const WinRect& r, QRgb c0, QRgb c1) {
  const std::vector<QRgb> rows = GradientRows(r.top, r.bottom, c0, c1);
  int y = r.top;
  for (QRgb c : rows) p.fillRect(r.left, y++, r.right, 1, QColor(c));
}
