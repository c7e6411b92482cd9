#pragma once
// The main frame's own decoration: a caption band of light-blue stripes on
// white above the menu bar with the program's icon and name, striped side
// and bottom borders and a dark teal inner frame line. The desktop keeps
// its own title bar and caption buttons; the band is drawn inside the window.
#include <QColor>
#include <QRect>
#include <QRegion>
#include <vector>

class QPainter;
class QPixmap;

struct ChromeLine {
  QPoint from, to;
};

struct ChromeGeometry {
  int W = 0, H = 0;
  int border = 0;                 // b: the side and bottom border width
  int bandEnd = 0;                // yM: where the band above the menu bar ends
  QRegion paint;                  // the band and the three borders
  std::vector<int> stripes;       // y of each light-blue stripe
  std::vector<ChromeLine> frame;  // the dark teal lines, clipped to paint
  QPoint icon;                    // top-left of the 16 x 16 icon
  QPoint name;                    // top-left of the text "Dravik"
};

// W x H: the window; border: b; bandEnd: yM.
ChromeGeometry ComputeChrome(int W, int H, int border, int bandEnd);

// Paints the decoration with its geometry.
void PaintChrome(QPainter& p, const ChromeGeometry& g, const QPixmap& icon);

constexpr QRgb kStripeColour = 0xff7bc8f3;  // RGB(123, 200, 243)
constexpr QRgb kFrameColour = 0xff217878;   // RGB(33, 120, 120)
