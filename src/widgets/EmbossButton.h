#pragma once
// The push button of the pages and the login dialog: it draws only its
// caption, in a heavy font scaled to fill the button, embossed by four
// layers of shadow and highlight; blue while focused, shadows mirrored while
// pressed. No frame, no face, and the same look when disabled.
#include <QPushButton>
#include <QRgb>
#include <array>

struct EmbossOffset {
  int dx, dy;
};

struct EmbossLayer {
  int sysColor;  // a system colour index
  std::array<EmbossOffset, 3> offsets;
};

// The four layers in drawing order, with d = -1 when pressed and 1 otherwise.
std::array<EmbossLayer, 4> EmbossLayers(bool pressed);

// The fitted font height: height (0 counts as 20) scaled by the smaller of
// the two ratios of the rectangle shrunk by 3 pixels (W x H) to the text's
// extent (cx x cy), rounded as MulDiv rounds, then 1 subtracted.
int EmbossFitHeight(int height, int W, int H, int cx, int cy);

// MulDiv: a * b / c rounded to the nearest integer (halves away from zero).
int MulDiv(int a, int b, int c);

class CEmbossButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CEmbossButton(QWidget* parent = nullptr);
  explicit CEmbossButton(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
};
