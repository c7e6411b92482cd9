#pragma once
// Drawing operations the bar and its menu are written in: solid fills, the
// one-pixel 3D frame, lines that exclude their end point, the scroll-arrow
// frame control and text with the DrawText flags.
#include <QColor>
#include <QFont>
#include <QString>

#include "navbar/NavBarGeometry.h"

class QPainter;

namespace navbar {

// The stock GUI font the bar and its editors draw in.
QFont DefaultGuiFont();

void FillSolidRect(QPainter& p, const Rc& r, const QColor& c);
// A one-pixel frame: top and left in tl, bottom and right in br; the top-right
// and bottom-left corners belong to br.
void Draw3dRect(QPainter& p, const Rc& r, const QColor& tl, const QColor& br);
// A horizontal or vertical line from (x1, y1) towards (x2, y2), end point excluded.
void Line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c);

// A scroll-bar arrow button: raised with a black arrow, or flat-pushed with
// the arrow moved one pixel right and down.
void DrawScrollArrow(QPainter& p, const Rc& r, bool up, bool pushed);

enum : unsigned {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_CALCRECT = 0x400,
};

// Draws text in r by the flags, in the painter's current pen colour.
void DrawText(QPainter& p, const Rc& r, const QString& text, unsigned flags);
// The rectangle the text takes (DT_CALCRECT): from r's top-left corner, as
// wide as the widest line, as tall as its lines; word-wrapped within r's width
// with DT_WORDBREAK.
Rc CalcTextRect(const QFont& font, const Rc& r, const QString& text, unsigned flags);

}  // namespace navbar
