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
  const navbar::Folder& f = model_.FolderAt(folder);
  if (f.window) {
    f.window->render(&img, QPoint(0, yOffset), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return;
  }
  QPainter p(&img);
  p.setFont(painter_.Font());
  p.translate(-content.left, yOffset - content.top);
  const Measurer m(*this, folder);
  const ItemLayout layout(content, HasSmallIcons(), first, m);
  const int rows = img.height() - yOffset;
  const QRegion exclude = [&] {
    QRegion b;
    if (folder != model_.Current()) return b;
    if (buttons_.upShown) b += buttons_.up.q();
    if (buttons_.downShown) b += buttons_.down.q();
    return b;
  }();
  const int marked = (flags_ & NBS_MARKSELECTION) && folder == model_.Current() ? model_.Selected() : -1;
  painter_.Items(p, layout, f.items, ViewList(), {content.left, content.top, content.right, content.top + rows},
                 exclude, marked);
}

// What the screen shows as the slide begins: the bar with a's content.
QImage CNavBarCtrl::SlideStartScreen(const Rc& r) {
  if (buffer_.size() != size() || bufferDirty_) {
    buffer_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    buffer_.fill(painter_.Colours().background);
    RenderFull(buffer_);
    bufferDirty_ = false;
  }
  QImage screen = buffer_.copy();
  screen.setDevicePixelRatio(1);
  const int a = model_.Current();
  if (model_.FolderAt(a).window) {
    QImage part(r.width(), r.height(), QImage::Format_ARGB32_Premultiplied);
    part.fill(painter_.Colours().background);
    RenderFolderContent(a, part, 0, r, model_.FirstVisible());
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
  const QColor bg = painter_.Colours().background;
  QImage from(w, r.height() + 2 * h, QImage::Format_ARGB32_Premultiplied);
  QImage to(w, r.height() + 2 * h, QImage::Format_ARGB32_Premultiplied);
  from.fill(bg);
  to.fill(bg);
  QImage screen = SlideStartScreen(r);

  // The moving block is the later folder's button with its content.
  QImage& block = b > a ? to : from;
  const int mover = b > a ? b : a;
  if (b > a) {
    RenderFolderContent(a, from, 0, r, model_.FirstVisible());
    RenderFolderContent(b, to, h, r, 0);
  } else {
    RenderFolderContent(a, from, h, r, model_.FirstVisible());
    // b's content where it will stand once b is current.
    RenderFolderContent(b, to, 0, navbar::ContentRect(Client(), model_.FolderCount(), b), 0);
  }
  {
    QPainter bp(&block);
    bp.setFont(painter_.Font());
    painter_.FolderButton(bp, {0, 0, w, h}, model_.FolderAt(mover).shown);
  }

  navbar::FolderSlide slide(std::move(screen), Client(), model_.FolderCount(), a, b, std::move(from),
                            std::move(to), bg);
  const int delay = EffectiveSlideDelay(slideDelay);
  slide_ = &slide;
  int steps = 0;
  for (int y : slide.Steps()) {
    const QRect changed = slide.Compose(y);
    repaint(changed);
    ++steps;
    // The folder change waits for its slide (see platform/uiwait.h).
    BlockUiThread(delay);
  }
  slide_ = nullptr;
  lastSlideSteps_ = steps;
}
