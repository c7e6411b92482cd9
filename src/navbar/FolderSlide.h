#pragma once
// The folder slide of the navigation bar: a folder button with its content
// moves one button height per step from where folder a's layout puts it
// towards where folder b's will, over the content of the other folder. This
// part computes the steps and composes each step's screen from two images the
// bar prepared; the bar renders the folders into them and puts the steps on
// the screen.
#include <QColor>
#include <QImage>
#include <QRect>
#include <vector>

#include "navbar/NavBarGeometry.h"

namespace navbar {

// The moving block's top for each step of a slide from a to b (a != b), with
// a current, n folders in the client rectangle. Forward (b > a): b's button
// rises from one button height above its place while it stays below a's
// button; backward: a's button sinks from one pixel below its top while it
// stays a button height above the content's bottom.
std::vector<int> SlideSteps(const Rc& client, int n, int a, int b);

class FolderSlide {
 public:
  // The images, each as wide as the content and its height plus two button
  // heights. Forward: `from` holds a's content at its top, `to` b's button at
  // its top with b's content under it. Backward: `from` holds a's button with
  // a's content under it, `to` b's content laid out where it will stand (its
  // top at b's content top). `screen` is the bar as it shows now.
  FolderSlide(QImage screen, const Rc& client, int n, int a, int b, QImage from, QImage to,
              QColor background);

  const std::vector<int>& Steps() const { return m_steps; }
  // Composes the step whose block top is y into the screen; returns the
  // part of the bar that changed.
  QRect Compose(int y);
  const QImage& Screen() const { return m_screen; }

 private:
  QImage m_screen;
  Rc m_content;   // a's content rectangle
  Rc m_aButton;   // a's button
  Rc m_bContent;  // b's content rectangle once b is current
  bool m_forward;
  QImage m_from, m_to;
  QColor m_background;
  std::vector<int> m_steps;
};

}  // namespace navbar
