// The control's side of the folder slide: it renders the two folders into
// the slide's images and puts each step on the screen, pausing between them.
#include <QPainter>

#include "navbar/FolderSlide.h"
#include "navbar/NavBarCtrl.h"
#include "platform/uiwait.h"

using navbar::ItemLayout;
using navbar::Rc;

namespace {

// The slide's pause per step; DRAVIK_SLIDE_DELAY_MS overrides it for tests.
int EffectiveSlideDelay(int programValue) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue("DRAVIK_SLIDE_DELAY_MS", &ok);
  return ok && v >= 0 ? v : programValue;
}

}  // namespace

void CNavBarCtrl::RenderFolderContent(int folder, QImage& img, int yOffset, const Rc& content, int first) {
  const navbar::Folder& f = m_model.FolderAt(folder);
  if (f.window) {
    f.window->render(&img, QPoint(0, yOffset), QRegion(),
                     QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return;
  }
  QPainter p(&img);
  p.setFont(m_painter.Font());
  p.translate(-content.left, yOffset - content.top);
  const Measurer m(*this, folder);
  const ItemLayout layout(content, HasSmallIcons(), first, m);
  const int rows = img.height() - yOffset;
  const QRegion exclude = [&] {
    QRegion b;
    if (folder != m_model.Current()) return b;
    if (m_buttons.upShown) b += m_buttons.up.q();
    if (m_buttons.downShown) b += m_buttons.down.q();
    return b;
  }();
  const int marked = (m_flags & NBS_MARKSELECTION) && folder == m_model.Current() ? m_model.Selected() : -1;
  m_painter.Items(p, layout, f.items, ViewList(),
                  {content.left, content.top, content.right, content.top + rows}, exclude, marked);
}

// What the screen shows as the slide begins: the bar with a's content.
QImage CNavBarCtrl::SlideStartScreen(const Rc& r) {
  if (m_buffer.size() != size() || m_bufferDirty) {
    m_buffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_buffer.fill(m_painter.Colours().background);
    RenderFull(m_buffer);
    m_bufferDirty = false;
  }
  QImage screen = m_buffer.copy();
  screen.setDevicePixelRatio(1);
  const int a = m_model.Current();
  if (m_model.FolderAt(a).window) {
    QImage part(r.width(), r.height(), QImage::Format_ARGB32_Premultiplied);
    part.fill(m_painter.Colours().background);
    RenderFolderContent(a, part, 0, r, m_model.FirstVisible());
    QPainter(&screen).drawImage(r.left, r.top, part);
  }
  return screen;
}

void CNavBarCtrl::RunSlide(int a, int b) {
  if (!isVisible() || width() <= 0 || height() <= 0) return;
  const int h = navbar::kFolderHeight;
  const Rc r = GetContentRect();
  const int w = r.width();
  if (w <= 0) return;
  const QColor bg = m_painter.Colours().background;
  QImage from(w, r.height() + 2 * h, QImage::Format_ARGB32_Premultiplied);
  QImage to(w, r.height() + 2 * h, QImage::Format_ARGB32_Premultiplied);
  from.fill(bg);
  to.fill(bg);
  QImage screen = SlideStartScreen(r);

  // The moving block is the later folder's button with its content.
  QImage& block = b > a ? to : from;
  const int mover = b > a ? b : a;
  if (b > a) {
    RenderFolderContent(a, from, 0, r, m_model.FirstVisible());
    RenderFolderContent(b, to, h, r, 0);
  } else {
    RenderFolderContent(a, from, h, r, m_model.FirstVisible());
    // b's content where it will stand once b is current.
    RenderFolderContent(b, to, 0, navbar::ContentRect(Client(), m_model.FolderCount(), b), 0);
  }
  {
    QPainter bp(&block);
    bp.setFont(m_painter.Font());
    m_painter.FolderButton(bp, {0, 0, w, h}, m_model.FolderAt(mover).shown);
  }

  navbar::FolderSlide slide(std::move(screen), Client(), m_model.FolderCount(), a, b, std::move(from),
                            std::move(to), bg);
  const int delay = EffectiveSlideDelay(slideDelay);
  m_slide = &slide;
  int steps = 0;
  for (int y : slide.Steps()) {
    const QRect changed = slide.Compose(y);
    repaint(changed);
    ++steps;
    // The folder change waits for its slide (see platform/uiwait.h).
    BlockUiThread(delay);
  }
  m_slide = nullptr;
  m_lastSlideSteps = steps;
}
