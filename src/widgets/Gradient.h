#pragma once
// The vertical colour gradient of the page background and the login dialog.
#include <QRgb>
#include <vector>

class QPainter;

// Windows-style rectangle: right and bottom are coordinates, not sizes.
struct WinRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The colour of every row from r.top to r.bottom inclusive: the per-row
// steps are (c1 - c0) / (bottom - top) in double precision, accumulated row
// by row and truncated toward zero, so the first row is exactly c0 and the
// last can fall one short of c1. Empty when bottom < top.
std::vector<QRgb> GradientRows(int top, int bottom, QRgb c0, QRgb c1);

// Fills each row y as a rectangle at (r.left, y) of width r.right and height 1.
void FillVerticalGradient(QPainter& p, const WinRect& r, QRgb c0, QRgb c1);
