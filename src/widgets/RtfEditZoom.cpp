// The page zoom of the rich-text box (widgets/RtfEdit.h): the text is laid
// out for a device of a higher resolution, so that every size in it grows
// while the document keeps its own.
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include "platform/dialog.h"
#include "widgets/RtfEdit.h"

void CRtfEdit::SetZoom(double zoom) {
  if (zoom <= 0 || qFuzzyCompare(zoom, m_zoom)) return;
  m_zoom = zoom;
  QTextEdit::document()->setDefaultFont(documentFont());
  applyZoom(QTextEdit::document());
  fitTables(QTextEdit::document());
  invalidateLines();
  viewport()->update();
}

// The layout's paint device decides at what size point sizes are drawn and
// how far the layout's own spacing (margins, indents) reaches, in the box's
// pixels; the document is not touched. At zoom 1 the box's own screen is used.
void CRtfEdit::applyZoom(QTextDocument* doc) {
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  if (qFuzzyCompare(m_zoom, 1.0)) {
    if (!layout->paintDevice()) return;
    layout->setPaintDevice(nullptr);
  } else {
    const double dotsPerMeter = logicalDpiY() * m_zoom / 0.0254;
    // A document laid out for this device already is not laid out again.
    if (layout->paintDevice() == &m_zoomDevice && m_zoomDevice.dotsPerMeterY() == qRound(dotsPerMeter))
      return;
    m_zoomDevice = QImage(1, 1, QImage::Format_RGB32);
    m_zoomDevice.setDotsPerMeterX(qRound(dotsPerMeter));
    m_zoomDevice.setDotsPerMeterY(qRound(dotsPerMeter));
    layout->setPaintDevice(&m_zoomDevice);
  }
  doc->markContentsDirty(0, doc->characterCount());
}

// The box's font without the page zoom, as the RTF names the default font:
// the zoomed page gives the box a zoomed pixel size.
QFont CRtfEdit::unzoomedFont() const {
  QFont f = font();
  if (!qFuzzyCompare(m_zoom, 1.0) && f.pixelSize() > 0) f.setPixelSize(qRound(f.pixelSize() / m_zoom));
  return f;
}

// The document's default font: the box's font, zoomed by the layout's device
// like every other size, so its unzoomed pixel size in points at the box's
// resolution.
QFont CRtfEdit::documentFont() const {
  QFont f = unzoomedFont();
  if (!qFuzzyCompare(m_zoom, 1.0) && f.pixelSize() > 0) f.setPointSizeF(f.pixelSize() * 72.0 / logicalDpiY());
  return f;
}

bool CRtfEdit::event(QEvent* e) {
  if (e->type() == QEvent::FontChange) {
    const bool handled = QTextEdit::event(e);  // gives the document the box's font
    QTextEdit::document()->setDefaultFont(documentFont());
    return handled;
  }
  double zoom = 1;
  if (PageZoomChanged(*this, e, &zoom)) SetZoom(zoom);
  return QTextEdit::event(e);
}
