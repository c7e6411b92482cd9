#include "widgets/RtfEdit.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QThread>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTextTable>
#include <QTimerEvent>
#include <QtGui/private/qtextdocumentlayout_p.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "platform/codepage.h"
#include "platform/file.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "platform/syscolors.h"

namespace {
constexpr qsizetype kLoadInSlicesBytes = 1 << 20;  // RTF texts from this size on are read on their own thread
constexpr int kFirstChars = 20000;                 // characters shown before the rest is in
constexpr int kLookInterval = 10;                  // ms between looks whether the rest is in

bool blockLaidOut(const QTextBlock& b) { return b.isValid() && b.layout() && b.layout()->lineCount() > 0; }

// The layout of the box's documents.
//
// Qt's layout lays the whole text out before it gives the rectangle of a
// frame, and Qt's text box asks for one whenever a selection over more than
// one paragraph changes, to repaint it: dragging a selection over a long text
// still being laid out held the interface until the end was laid out. Until
// then the layout gives the text's width and the height laid out so far, all
// that repaint uses of it being the left and right.
//
// Asked for the rectangle of a block, it lays the text out as far as there.
// Qt's text box asks for the place of the text's end when the user selects
// all, moves to the end, or repaints a selection that reaches there (copy,
// focus, the next click): while a long text lays out, each held the
// interface until the end was laid out. While the box handles what the user
// does (Interactive), a block beyond the first one not laid out yet is taken
// to lie just below what is laid out, without laying anything out; the first
// one is laid out, so that moving down a line or a page goes on as before.
//
// Told of an edit, Qt's layout lays the text out as far as the edit first:
// typing at the end of a long answer sheet still being laid out held the
// interface until the layout got there. An edit that begins in a block not
// laid out yet lies wholly within what the layout has still to reach, and is
// laid out when it gets there: only the text layouts of the blocks it changed
// go, as Qt's own layout does with them.
//
// A whole layout begins with a pass over every block that drops its lines, a
// few milliseconds on a long lesson, in the call that swaps in the complete
// text. Before this layout has laid anything out, no block has lines (a new
// layout drops those of the one before): the pass is left out, by a change
// given from the end of the text, where it finds no block (a whole layout
// takes no more of the change than its length).
class BoxLayout : public QTextDocumentLayout {
 public:
  using QTextDocumentLayout::QTextDocumentLayout;
  void documentChanged(int from, int oldLength, int length) override {
    const QTextDocument* doc = document();
    const bool whole = oldLength == 0 && length == doc->characterCount();
    if (!doc->pageSize().isNull()) {
      if (whole && !std::exchange(m_linesMade, true)) {
        QTextDocumentLayout::documentChanged(length, 0, length);
        return;
      }
      m_linesMade = true;
    }
    const QTextBlock first = doc->findBlock(from);
    if (whole || layoutStatus() >= 100 || !first.isValid() || blockLaidOut(first)) {
      QTextDocumentLayout::documentChanged(from, oldLength, length);
      return;
    }
    const QTextBlock end = doc->findBlock(std::max(0, from + length - 1)).next();
    for (QTextBlock b = first; b.isValid() && b != end; b = b.next()) b.clearLayout();
    emit update();
  }
  QRectF frameBoundingRect(QTextFrame* frame) const override {
    if (layoutStatus() < 100) return {QPointF(0, 0), dynamicDocumentSize()};
    return QTextDocumentLayout::frameBoundingRect(frame);
  }
  QRectF blockBoundingRect(const QTextBlock& block) const override {
    if (m_interactive > 0 && !blockLaidOut(block) && !blockLaidOut(block.previous()) &&
        layoutStatus() < 100) {
      const QSizeF laidOut = dynamicDocumentSize();
      return {QPointF(0, laidOut.height()), QSizeF(laidOut.width(), 0)};
    }
    return QTextDocumentLayout::blockBoundingRect(block);
  }
  // Lives while the box handles an event of the user's.
  class Interactive {
   public:
    explicit Interactive(QAbstractTextDocumentLayout* layout) : m_layout(dynamic_cast<BoxLayout*>(layout)) {
      if (m_layout) ++m_layout->m_interactive;
    }
    ~Interactive() {
      if (m_layout) --m_layout->m_interactive;
    }
    Interactive(const Interactive&) = delete;
    Interactive& operator=(const Interactive&) = delete;

   private:
    QPointer<BoxLayout> m_layout;
  };

 private:
  int m_interactive = 0;
  bool m_linesMade = false;  // whether this layout may have laid a block out
};

void giveBoxLayout(QTextDocument& doc) { doc.setDocumentLayout(new BoxLayout(&doc)); }

// While the result lives, what the box does counts as done for the user.
BoxLayout::Interactive asUser(const QTextEdit& box) {
  return BoxLayout::Interactive(box.QTextEdit::document()->documentLayout());
}
}  // namespace

CRtfEdit::~CRtfEdit() {
  dropLoading();
  QTextDocument* doc = QTextEdit::document();
  doc->documentLayout()->setPaintDevice(nullptr);  // m_zoomDevice goes before the document
  if (copiesRead(doc)) {
    setDocument(nullptr);  // the box shows a new empty one of Qt's
    letGo(doc);
  }
}

// The caller may change the document: copies still to read it take their
// selection first.
QTextDocument* CRtfEdit::document() const {
  finishLoading();
  settleCopies(QTextEdit::document());
  return QTextEdit::document();
}

QString CRtfEdit::toPlainText() const {
  finishLoading();
  return QTextEdit::toPlainText();
}

QString CRtfEdit::toHtml() const {
  finishLoading();
  return QTextEdit::toHtml();
}

void CRtfEdit::finishLoading() const {
  if (m_builder) const_cast<CRtfEdit*>(this)->loaded();
}

// A document read in the background is readied on a thread of its own before
// the box takes it. Taking it, the box gives it its page width, and Qt then
// passes over every block, looks at every frame of the document (every table)
// and lays out a first step, all in one call: on a long lesson of many tables
// that holds the interface for tens of milliseconds. A first step at the box's
// width, taken here, makes the layout data that each frame keeps from then on,
// so that the box's step finds them made. The layout is then replaced by a new
// one with nothing laid out, which frees the text layouts of that step. (The
// program runs with one malloc arena: what is made here takes no heap of its
// own.) The document is back on the box's thread when Done().
class CRtfEdit::Handover {
 public:
  Handover(QTextDocument* doc, qreal width, QThread* to) : m_doc(doc) {
    m_thread.reset(QThread::create([this, width, to] {
      if (!m_stop.load(std::memory_order_relaxed)) {
        const QSizeF page = m_doc->pageSize();
        m_doc->setPageSize(QSizeF(width, -1));
        m_doc->setPageSize(page);
      }
      if (!m_stop.load(std::memory_order_relaxed)) {
        giveBoxLayout(*m_doc);  // deletes the old layout, and the blocks' text layouts
      }
      m_doc->moveToThread(to);
      m_done.store(true, std::memory_order_release);
    }));
    m_doc->moveToThread(m_thread.get());
    m_thread->start();
  }
  ~Handover() {
    m_stop = true;
    m_thread->wait();
    delete m_doc;
  }
  Handover(const Handover&) = delete;
  Handover& operator=(const Handover&) = delete;
  bool Done() const { return m_done.load(std::memory_order_acquire); }
  // Waits until the document is ready, and gives it to the caller.
  QTextDocument* Take() {
    m_thread->wait();
    return std::exchange(m_doc, nullptr);
  }

 private:
  QTextDocument* m_doc;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_done{false};
  std::unique_ptr<QThread> m_thread;
};

void CRtfEdit::startHandover() {
  QTextDocument* doc = nullptr;
  try {
    doc = m_builder->Take();
  } catch (...) {
    dropLoading();
    throw;
  }
  if (!doc) {
    dropLoading();
    return;
  }
  // m_builder, read out, stays until the swap: the box is loading until then.
  m_handover = std::make_unique<Handover>(doc, viewport()->width(), thread());
}

// The complete document takes the place of the start shown so far, at the
// same scroll position, with the same caret and selection.
void CRtfEdit::loaded() {
  m_buildTimer.stop();
  const std::unique_ptr<rtf::BackgroundRead> builder = std::move(m_builder);
  const std::unique_ptr<Handover> handover = std::move(m_handover);
  QTextDocument* doc = handover ? handover->Take() : builder->Take();
  if (!doc) return;
  doc->setParent(this);
  QTextDocument* shown = QTextEdit::document();
  const QTextCursor was = textCursor();
  const int anchor = was.anchor(), position = was.position();
  const int scroll = verticalScrollBar()->value();
  if (tableWidth() != m_loadWidth) fitTables(doc);
  // Without a page size the document is not laid out when the box takes it,
  // only when the box gives it its width: one pass over it, not two. The
  // reading has set it already, off the interface thread.
  if (doc->pageSize() != QSizeF(0, 0)) doc->setPageSize(QSizeF(0, 0));
  applyZoom(doc);
  setDocument(doc);
  letGo(shown);
  watchDocument();
  m_extendedMax = -1;
  invalidateLines();
  const int last = doc->characterCount() - 1;
  QTextCursor c(doc);
  c.setPosition(std::min(anchor, last));
  c.setPosition(std::min(position, last), QTextCursor::KeepAnchor);
  setTextCursor(c);
  layOutTo(scroll + viewport()->height());
  // The scroll bar still has the range of the document's first layout step:
  // the layout reports how far it has got only later, when the range grows to
  // what was laid out here.
  QScrollBar* bar = verticalScrollBar();
  if (bar->maximum() < scroll) bar->setMaximum(scroll);
  bar->setValue(scroll);
  m_sliceEnd.start();  // the swap counts as a slice: the next one waits its turn
}

void CRtfEdit::dropLoading() {
  m_buildTimer.stop();
  m_handover.reset();
  m_builder.reset();
}

void CRtfEdit::timerEvent(QTimerEvent* e) {
  if (e->timerId() == m_restTimer.timerId()) {
    m_restTimer.stop();
    layOutSlice();  // nothing to do when the layout has reached the end meanwhile
    return;
  }
  if (e->timerId() != m_buildTimer.timerId()) {
    const auto user = asUser(*this);  // a selection dragged on
    QTextEdit::timerEvent(e);
    return;
  }
  if (!m_builder) return;
  if (!m_handover) {
    if (m_builder->Done()) startHandover();
  } else if (m_handover->Done()) {
    loaded();
  }
}

void CRtfEdit::keyPressEvent(QKeyEvent* e) {
  finishLoading();
  const auto user = asUser(*this);
  const int was = textCursor().position();
  QTextEdit::keyPressEvent(e);
  // Qt shows the caret where it went, except for select all.
  if (textCursor().position() != was && e != QKeySequence::SelectAll) showCaretWhenLaidOut();
}

// A caret moved into a block not laid out yet (a move to the end of a long
// text still laying out, or typing there) is shown when the layout reaches it,
// unless the user goes elsewhere meanwhile.
void CRtfEdit::showCaretWhenLaidOut() { m_caretToShow = !blockLaidOut(textCursor().block()); }

void CRtfEdit::focusInEvent(QFocusEvent* e) {
  const auto user = asUser(*this);
  QTextEdit::focusInEvent(e);
}

void CRtfEdit::focusOutEvent(QFocusEvent* e) {
  const auto user = asUser(*this);
  QTextEdit::focusOutEvent(e);
}

void CRtfEdit::inputMethodEvent(QInputMethodEvent* e) {
  finishLoading();
  const auto user = asUser(*this);
  const int was = textCursor().position();
  QTextEdit::inputMethodEvent(e);
  if (textCursor().position() != was) showCaretWhenLaidOut();
}

// The input method asks where the caret is after each move.
QVariant CRtfEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  const auto user = asUser(*this);
  return QTextEdit::inputMethodQuery(query);
}

// ---- points between the lines
//
// Qt's hit test walks the text from the line above a point until it finds the
// line or table the point lies on. A point on neither (above the first line,
// in the space a paragraph leaves after itself, beside a table narrower than
// the box) it takes, once the text is laid out, for the start of what comes
// next; while a long text still lays out, it walks on through every block not
// laid out yet, making a text layout for each one, and ends at the end of the
// text. A click there put the caret at the end, laid the whole text out first
// (seconds on a long lesson, with the interface held) and scrolled there.
// While the layout goes on, such a point is moved onto the start of what comes
// next, where the hit test stops at once: the caret goes where it will go once
// the text is laid out.

namespace {
// The table of the root frame that holds pos, or null. (A cursor made from a
// block finds its frame without laying the text out; one set to a position
// lays it out as far as there.)
QTextTable* outerTable(QTextDocument* doc, int pos) {
  QTextFrame* f = QTextCursor(doc->findBlock(pos)).currentFrame();
  while (f && f->parentFrame() && f->parentFrame() != doc->rootFrame()) f = f->parentFrame();
  return qobject_cast<QTextTable*>(f);
}

// A paragraph or a table of the root frame, with the place the hit test finds
// it at: a paragraph from its top margin to its last line, a table over its
// cells' text. next is the position where what comes after it begins.
struct TextPiece {
  QRectF rect;
  int next = 0;
  bool table = false;
};

// The piece at pos, or nothing when it is not laid out yet (laidOutOnly).
std::optional<TextPiece> pieceAt(QTextDocument* doc, int pos, bool laidOutOnly) {
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  if (QTextTable* t = outerTable(doc, pos)) {
    const QTextBlock first = doc->findBlock(t->cellAt(0, 0).firstPosition());
    if (laidOutOnly && !blockLaidOut(first)) return std::nullopt;
    QRectF r = layout->blockBoundingRect(first);
    for (int row : {0, t->rows() - 1}) {
      for (int col = 0; col < t->columns(); ++col) {
        const QTextTableCell cell = t->cellAt(row, col);
        r = r.united(layout->blockBoundingRect(doc->findBlock(cell.firstPosition())))
                .united(layout->blockBoundingRect(doc->findBlock(cell.lastPosition())));
      }
    }
    return TextPiece{r, t->lastPosition() + 1, true};
  }
  const QTextBlock b = doc->findBlock(pos);
  if (laidOutOnly && !blockLaidOut(b)) return std::nullopt;
  QRectF r = layout->blockBoundingRect(b);
  r.setTop(r.top() - b.blockFormat().topMargin());
  return TextPiece{r, b.position() + b.length(), false};
}
}  // namespace

// p in the document's coordinates; the point the hit test is given instead.
QPointF CRtfEdit::pointOnText(QPointF p) const {
  QTextDocument* doc = QTextEdit::document();
  const int last = doc->characterCount() - 1;
  // A point below what is laid out lays out the next piece and looks again;
  // a few times at most, for a selection dragged far below the box.
  for (int round = 0;; ++round) {
    if (blockLaidOut(doc->lastBlock())) return p;  // the hit test finds every point
    // The last piece laid out that begins above p: pieces lie in the order of
    // their positions, each below the one before.
    int lo = 0, hi = last;
    std::optional<TextPiece> above;
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      const std::optional<TextPiece> piece = pieceAt(doc, mid, true);
      if (piece && piece->rect.top() <= p.y()) {
        above = piece;
        lo = std::max(piece->next, mid + 1);
      } else {
        hi = mid - 1;
      }
    }
    if (above && p.y() <= above->rect.bottom()) {
      // On a paragraph, or on a table; left of a table its first cells take
      // the point, as they do once it is laid out.
      if (!above->table || (p.x() >= above->rect.left() && p.x() <= above->rect.right())) return p;
      if (p.x() < above->rect.left()) return {above->rect.left() + 0.5, p.y()};
    }
    const int at = above ? above->next : 0;
    if (at > last) return p;
    const std::optional<TextPiece> next = pieceAt(doc, at, false);  // lays the text out as far as that
    const QRectF& r = next->rect;
    if (r.top() <= p.y() && round < 7) continue;
    // A paragraph's top is where its top margin begins, which the hit test
    // takes for its start.
    const qreal x =
        next->table ? std::clamp(p.x(), r.left() + 0.5, std::max(r.left() + 0.5, r.right() - 0.5)) : r.left();
    return {x, r.top() + 0.5};
  }
}

template <class Handle>
void CRtfEdit::onText(QMouseEvent* e, Handle handle) {
  const auto user = asUser(*this);
  const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const QPointF p = e->position() + offset;
  const QPointF on = pointOnText(p);
  if (on == p) {
    handle(e);
    return;
  }
  const QPointF at = on - offset;
  QMouseEvent moved(e->type(), at, e->scenePosition() + (at - e->position()), e->globalPosition(),
                    e->button(), e->buttons(), e->modifiers(), e->pointingDevice());
  moved.setTimestamp(e->timestamp());
  handle(&moved);
  e->setAccepted(moved.isAccepted());
}

void CRtfEdit::mousePressEvent(QMouseEvent* e) {
  if (!isReadOnly()) finishLoading();
  m_caretToShow = false;
  onText(e, [this](QMouseEvent* m) { QTextEdit::mousePressEvent(m); });
}

void CRtfEdit::mouseMoveEvent(QMouseEvent* e) {
  onText(e, [this](QMouseEvent* m) { QTextEdit::mouseMoveEvent(m); });
}

void CRtfEdit::mouseReleaseEvent(QMouseEvent* e) {
  onText(e, [this](QMouseEvent* m) { QTextEdit::mouseReleaseEvent(m); });
}

void CRtfEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  onText(e, [this](QMouseEvent* m) { QTextEdit::mouseDoubleClickEvent(m); });
}

// Qt's own menu; what its actions do to the text counts as the user's.
void CRtfEdit::contextMenuEvent(QContextMenuEvent* e) {
  finishLoading();
  const auto user = asUser(*this);
  QMenu* menu = createStandardContextMenu(e->pos());
  if (!menu) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* all = menu->findChild<QAction*>(QStringLiteral("select-all")); all && m_control) {
    disconnect(all, nullptr, m_control, nullptr);
    connect(all, &QAction::triggered, this, [this] {
      const auto user = asUser(*this);
      selectAll();
    });
  }
  menu->popup(e->globalPos());
  e->accept();
}

void CRtfEdit::dropEvent(QDropEvent* e) {
  finishLoading();
  QTextEdit::dropEvent(e);
}

CRtfEdit::CRtfEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  giveBoxLayout(*QTextEdit::document());
  watchDocument();
  for (QObject* child : children())
    if (child->inherits("QWidgetTextControl")) m_control = child;
  if (m_control) m_control->installEventFilter(this);
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &CRtfEdit::keepExtendedRange);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_caretToShow = false; });
}

void CRtfEdit::watchDocument() {
  applyZoom(QTextEdit::document());
  connect(QTextEdit::document(), &QTextDocument::contentsChanged, this, [this] {
    invalidateLines();
    if (!m_fitting) emit contentsEdited();
  });
  // After the box's own handler, which gives the scroll bar the new size.
  connect(QTextEdit::document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this] {
            invalidateLines();
            if (m_caretToShow && blockLaidOut(textCursor().block())) {
              m_caretToShow = false;
              ensureCursorVisible();
            }
          });
  QTextEdit::document()->documentLayout()->installEventFilter(this);
  m_layoutFront = 0;
  m_caretToShow = false;
}

// ---- background layout
//
// Qt lays a document out a screen at a time and the rest from a 10 ms timer
// of the document's layout, in steps that double up to 200000 characters: on
// a long lesson each step holds the interface for a tenth of a second or more.
// The box takes those timer events over and lays the rest out in slices of a
// few milliseconds each, so the interface answers between them.

namespace {
constexpr int kLayoutTimerInterval = 10;  // the interval of the layout's own timer
constexpr qint64 kSliceNs = 8'000'000;    // one slice of background layout
constexpr int kSliceStep = 1000;          // characters laid out between clock checks
constexpr qint64 kRestNs = 2'000'000;     // a slice this soon after the last one comes after the other events

bool isLayoutTimer(QObject* layout, int timerId) {
  const QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(layout->thread());
  if (!d) return false;
  for (const auto& t : d->registeredTimers(layout)) {
    if (t.timerId == timerId) return t.interval == kLayoutTimerInterval;
  }
  return false;
}
}  // namespace

bool CRtfEdit::eventFilter(QObject* o, QEvent* e) {
  // The timers of Qt's text control blink the caret, which repaints it where
  // it is, and end a triple click: they count as the user's.
  if (e->type() == QEvent::Timer && o == m_control) {
    const auto user = asUser(*this);
    o->event(e);
    return true;
  }
  if (e->type() == QEvent::Timer && o == QTextEdit::document()->documentLayout() &&
      isLayoutTimer(o, static_cast<QTimerEvent*>(e)->timerId())) {
    // Once the whole text is laid out the event goes on to the layout, which
    // then ends its timer.
    if (!m_builder && blockLaidOut(QTextEdit::document()->lastBlock())) return false;
    // A slice that comes straight after the last one waits until the events
    // and timers that came due meanwhile had their turn: two slices in a row
    // would hold the interface for twice as long. It waits on a timer of its
    // own, due when the rest is over: a posted call would run before the
    // timers already due.
    const qint64 since = m_sliceEnd.isValid() ? m_sliceEnd.nsecsElapsed() : kRestNs;
    if (since < kRestNs) {
      if (!m_restTimer.isActive())
        m_restTimer.start(int((kRestNs - since + 999'999) / 1'000'000), Qt::PreciseTimer, this);
      return true;
    }
    layOutSlice();
    return true;
  }
  return QTextEdit::eventFilter(o, e);
}

void CRtfEdit::layOutSlice() {
  // A slice still waiting for its turn is this one. The layout's own timer
  // and that wait can come due in the same pass over the timers: both would
  // run, one straight after the other.
  m_restTimer.stop();
  QTextDocument* doc = QTextEdit::document();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  const int last = doc->characterCount() - 1;
  // A new page width lays the text out again from the top.
  if (m_layoutFront > 0 && !blockLaidOut(doc->findBlock(std::min(m_layoutFront, last)))) m_layoutFront = 0;
  QElapsedTimer clock;
  clock.start();
  while (m_layoutFront < last && clock.nsecsElapsed() < kSliceNs) {
    m_layoutFront = std::min(m_layoutFront + kSliceStep, last);
    layout->blockBoundingRect(doc->findBlock(m_layoutFront));  // lays the text out as far as that block
  }
  m_sliceEnd.start();
}

// ---- streaming

unsigned long CRtfEdit::FeedCallback(quintptr cookie, unsigned char* buf, long cb, long* pcb) {
  auto* s = reinterpret_cast<QByteArray*>(cookie);
  const qsizetype n = s->size();
  if (n < cb) {
    if (n > 0) std::memcpy(buf, s->constData(), size_t(n));
    *pcb = long(n);
    s->clear();
  } else {
    std::memcpy(buf, s->constData(), size_t(cb));
    *pcb = cb;
    s->remove(0, cb);  // the string keeps its last n - cb bytes
  }
  return 0;
}

unsigned long CRtfEdit::CollectCallback(quintptr cookie, unsigned char* buf, long cb, long* pcb) {
  auto* s = reinterpret_cast<QByteArray*>(cookie);
  s->append(reinterpret_cast<const char*>(buf), cb);
  *pcb = cb;
  return 0;
}

long CRtfEdit::StreamIn(unsigned format, EDITSTREAM& es) {
  QByteArray data;
  QByteArray chunk(m_chunk, Qt::Uninitialized);
  es.dwError = 0;
  // The box's own feeding callback would hand over its whole string a chunk
  // at a time: it is taken at once, without a copy.
  if (es.pfnCallback == &CRtfEdit::FeedCallback) std::swap(data, *reinterpret_cast<QByteArray*>(es.dwCookie));
  for (;;) {
    long got = 0;
    const unsigned long err =
        es.pfnCallback(es.dwCookie, reinterpret_cast<unsigned char*>(chunk.data()), m_chunk, &got);
    if (err != 0) {
      es.dwError = err;
      break;
    }
    if (got <= 0) break;
    data.append(chunk.constData(), std::min(got, m_chunk));
  }
  // The new content is built in a document of its own and then given to the
  // box: a document that arrives whole is laid out a screen at a time, while
  // one filled in place would be laid out whole before the box could paint.
  dropLoading();
  ++m_contentId;
  QTextDocument* old = QTextEdit::document();
  auto* doc = new QTextDocument(this);
  giveBoxLayout(*doc);
  doc->setDefaultFont(old->defaultFont());
  doc->setDocumentMargin(old->documentMargin());
  doc->setUndoRedoEnabled(old->isUndoRedoEnabled());
  const bool inBackground = (format & SF_RTF) && data.size() >= kLoadInSlicesBytes;
  if (inBackground) {
    // doc shows the start of the text while the whole of it is read (below).
    rtf::ReadStart(data, *doc, kFirstChars);
  } else if (format & SF_RTF) {
    rtf::ReadIntoDocument(data, *doc);
  } else {
    doc->setPlainText(cp936::toText(data));
  }
  fitTables(doc);
  const bool oldIsOurs = old->parent() == this;  // the box's first document belongs to Qt, which deletes it
  doc->setPageSize(QSizeF(0, 0));                // see loaded()
  if (!oldIsOurs) settleCopies(old);
  setDocument(doc);
  if (oldIsOurs) letGo(old);
  watchDocument();
  m_extendedMax = -1;
  invalidateLines();
  QTextCursor c(QTextEdit::document());
  setTextCursor(c);
  if (inBackground) {
    // The whole text goes into a document of its own, shown when complete,
    // its tables fitted to the width the box now has. An editable box gets
    // the document the user can type into; nothing edits the start meanwhile,
    // since every edit first takes the rest in.
    const QFont font = doc->defaultFont();
    const qreal margin = doc->documentMargin();
    const bool undo = doc->isUndoRedoEnabled();
    // The box gave the start its wrap mode; a document taken with another one
    // would be given it then, in a pass over every block.
    const QTextOption option = doc->defaultTextOption();
    m_loadWidth = tableWidth();
    m_builder = std::make_unique<rtf::BackgroundRead>(
        data,
        [font, margin, undo, option](QTextDocument& d) {
          giveBoxLayout(d);
          d.setDefaultFont(font);
          d.setDocumentMargin(margin);
          d.setUndoRedoEnabled(undo);
          d.setDefaultTextOption(option);
          // Each change of the page size passes over every block: set here,
          // before the text is in, it costs nothing (see loaded()).
          d.setPageSize(QSizeF(0, 0));
        },
        m_loadWidth, thread(), isReadOnly());
    m_buildTimer.start(kLookInterval, this);
  }
  return long(data.size());
}

long CRtfEdit::StreamOut(unsigned format, EDITSTREAM& es) {
  finishLoading();
  const QByteArray out = (format & SF_RTF) ? rtf::Write(*QTextEdit::document(), unzoomedFont())
                                           : cp936::fromText(QTextEdit::document()->toPlainText());
  es.dwError = 0;
  qsizetype pos = 0;
  while (pos < out.size()) {
    const long n = long(std::min<qsizetype>(m_chunk, out.size() - pos));
    QByteArray piece = out.mid(pos, n);
    long taken = 0;
    const unsigned long err =
        es.pfnCallback(es.dwCookie, reinterpret_cast<unsigned char*>(piece.data()), n, &taken);
    if (err != 0) {
      es.dwError = err;
      break;
    }
    if (taken <= 0) break;
    pos += std::min(taken, n);
  }
  return long(pos);
}

void CRtfEdit::SetRtf(QByteArray text) {
  EDITSTREAM es;
  es.dwCookie = reinterpret_cast<quintptr>(&text);
  es.pfnCallback = &CRtfEdit::FeedCallback;
  StreamIn(SF_RTF, es);
}

QByteArray CRtfEdit::GetRtf() {
  QByteArray out;
  EDITSTREAM es;
  es.dwCookie = reinterpret_cast<quintptr>(&out);
  es.pfnCallback = &CRtfEdit::CollectCallback;
  StreamOut(SF_RTF, es);
  return out;
}

// ---- options and display

unsigned CRtfEdit::SetOptions(int op, unsigned flags) {
  switch (op) {
    case ECOOP_SET: m_options = flags; break;
    case ECOOP_OR: m_options |= flags; break;
    case ECOOP_AND: m_options &= flags; break;
    case ECOOP_XOR: m_options ^= flags; break;
    default: break;
  }
  if (bool(m_options & ECO_READONLY) != isReadOnly()) SetReadOnly(m_options & ECO_READONLY);
  return m_options;
}

void CRtfEdit::SetReadOnly(bool readOnly) {
  setReadOnly(readOnly);
  if (readOnly) {
    m_options |= ECO_READONLY;
    // A read-only rich edit still lets the user move and select with the keyboard.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  } else {
    settleCopies(QTextEdit::document());  // the user may change it now
    m_options &= ~unsigned(ECO_READONLY);
    setTextInteractionFlags(Qt::TextEditorInteraction);
  }
}

void CRtfEdit::SetSel(long start, long end) {
  if (start < 0 || end < 0 || std::max(start, end) >= QTextEdit::document()->characterCount())
    finishLoading();
  const int last = QTextEdit::document()->characterCount() - 1;
  QTextCursor c(QTextEdit::document());
  const int a = int(std::clamp<long>(start < 0 ? last : start, 0, last));
  const int b = int(std::clamp<long>(end < 0 ? last : end, 0, last));
  c.setPosition(a);
  c.setPosition(b, QTextCursor::KeepAnchor);
  setTextCursor(c);
}

void CRtfEdit::GetSel(long& start, long& end) const {
  const QTextCursor c = textCursor();
  start = c.selectionStart();
  end = c.selectionEnd();
}

QRgb CRtfEdit::SetBackgroundColor(bool useSysColor, QRgb color) {
  QPalette p = palette();
  const QRgb old = p.color(QPalette::Active, QPalette::Base).rgb();
  const QColor c = useSysColor ? GetSysColor(COLOR_WINDOW) : QColor::fromRgb(color);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    p.setColor(group, QPalette::Base, c);
  setPalette(p);
  return old;
}

// The part to paint is laid out here in small steps: left to the paint, the
// layout would reach it in steps that double, and keep the last, large step
// size for the rest of the text.
void CRtfEdit::layOutTo(qreal y) {
  QTextDocument* doc = QTextEdit::document();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  const int last = doc->characterCount() - 1;
  if (m_layoutFront > 0 && !blockLaidOut(doc->findBlock(std::min(m_layoutFront, last)))) m_layoutFront = 0;
  while (m_layoutFront < last) {
    const int pos = std::min(m_layoutFront + kSliceStep, last);
    const QRectF r = layout->blockBoundingRect(doc->findBlock(pos));
    m_layoutFront = pos;
    if (r.bottom() > y) break;
  }
}

void CRtfEdit::paintEvent(QPaintEvent* e) {
  layOutTo(verticalScrollBar()->value() + viewport()->height());
  QTextEdit::paintEvent(e);
}

void CRtfEdit::resizeEvent(QResizeEvent* e) {
  QTextEdit::resizeEvent(e);
  fitTables(QTextEdit::document());
  invalidateLines();
}

// Tables wider than the box share its width, read-only or not. That is a
// matter of showing, not an edit: it does not mark the text changed, and it
// is no step to undo (a box whose table changes width forgets its undo steps).
// The tables are fitted in the document's own units: a zoomed box is no
// wider for them than the same box unzoomed.
int CRtfEdit::tableWidth() const { return qRound(viewport()->width() / m_zoom); }

void CRtfEdit::fitTables(QTextDocument* doc) {
  if (!doc->rootFrame()->childFrames().isEmpty()) settleCopies(doc);  // the tables may change
  const bool modified = doc->isModified();
  const QScopedValueRollback<bool> fitting(m_fitting, true);
  if (rtf::FitTables(*doc, tableWidth())) {
    doc->clearUndoRedoStacks();
    doc->setModified(modified);
  }
}

// ---- screen lines

void CRtfEdit::invalidateLines() {
  m_lines.clear();
  m_nextLineBlock = 0;
  m_linesDone = false;
}

bool CRtfEdit::addBlockLines() const {
  if (m_linesDone) return false;
  QTextBlock b = QTextEdit::document()->findBlockByNumber(m_nextLineBlock);
  if (!b.isValid() && m_builder) {
    finishLoading();
    b = QTextEdit::document()->findBlockByNumber(m_nextLineBlock);
  }
  if (!b.isValid()) {
    if (m_lines.empty()) m_lines.push_back({0, 0, 0, 0});
    m_linesDone = true;
    return false;
  }
  ++m_nextLineBlock;
  const QRectF r = QTextEdit::document()->documentLayout()->blockBoundingRect(b);  // lays the block out
  const QTextLayout* tl = b.layout();
  const int n = tl ? tl->lineCount() : 0;
  if (n == 0) {
    m_lines.push_back({r.top(), r.height(), b.position(), 0});
    return true;
  }
  const QString text = b.text();
  for (int i = 0; i < n; ++i) {
    const QTextLine line = tl->lineAt(i);
    int len = line.textLength();
    const int start = line.textStart();
    if (len > 0 && start + len <= text.size() && text.at(start + len - 1) == QChar::LineSeparator) --len;
    len = std::clamp(len, 0, std::max(0, int(text.size()) - start));
    m_lines.push_back({r.top() + line.y(), line.height(), b.position() + start, len});
  }
  return true;
}

const std::vector<CRtfEdit::ScreenLine>& CRtfEdit::lines(size_t atLeast) const {
  while (m_lines.size() < atLeast && addBlockLines()) {
  }
  return m_lines;
}

const std::vector<CRtfEdit::ScreenLine>& CRtfEdit::linesTo(qreal y) const {
  while ((m_lines.empty() || m_lines.back().top + m_lines.back().height <= y) && addBlockLines()) {
  }
  return m_lines;
}

const std::vector<CRtfEdit::ScreenLine>& CRtfEdit::linesToChar(int charIndex) const {
  // One line past the one that holds charIndex, to know where that one ends.
  while ((m_lines.empty() || m_lines.back().start <= charIndex) && addBlockLines()) {
  }
  return m_lines;
}

int CRtfEdit::GetLineCount() const { return int(lines().size()); }

int CRtfEdit::GetFirstVisibleLine() const {
  const qreal y = verticalScrollBar()->value();
  const auto& ls = linesTo(y + 0.5);
  for (size_t i = 0; i < ls.size(); ++i) {
    if (ls[i].top + ls[i].height > y + 0.5) return int(i);
  }
  return int(ls.size()) - 1;
}

int CRtfEdit::LineFromChar(int charIndex) const {
  if (charIndex < 0) charIndex = textCursor().position();
  const auto& ls = linesToChar(charIndex);
  int found = 0;
  for (size_t i = 0; i < ls.size(); ++i) {
    if (ls[i].start <= charIndex) found = int(i);
    else if (ls[i].start > charIndex) break;
  }
  return found;
}

int CRtfEdit::LineIndex(int line) const {
  if (line < 0) line = LineFromChar(-1);
  const auto& ls = lines(size_t(line) + 1);
  if (line >= int(ls.size())) return -1;
  return ls[line].start;
}

int CRtfEdit::LineLength(int charIndex) const {
  const int line = LineFromChar(charIndex);
  return m_lines[line].length;
}

QString CRtfEdit::LineText(int line) const {
  if (line < 0) return {};
  const auto& ls = lines(size_t(line) + 1);
  if (line >= int(ls.size())) return {};
  const QTextBlock b = QTextEdit::document()->findBlock(ls[line].start);
  return b.text().mid(ls[line].start - b.position(), ls[line].length);
}

QByteArray CRtfEdit::GetLine(int line) const { return cp936::fromText(LineText(line)); }

void CRtfEdit::keepExtendedRange(int /*min*/, int max) {
  if (m_extendedMax > max) verticalScrollBar()->setMaximum(m_extendedMax);
}

// The box wraps its lines: there is nothing to scroll sideways, so chars is not used.
void CRtfEdit::LineScroll(int n, int /*chars*/) {
  const int first = GetFirstVisibleLine();
  const auto& ls = lines(size_t(std::max(0, first + n)) + 1);
  const int target = std::clamp(first + n, 0, int(ls.size()) - 1);
  // Line 0 scrolls to the very top, above the document's margin.
  const int y = target == 0 ? 0 : int(std::ceil(ls[target].top - 0.5));
  QScrollBar* bar = verticalScrollBar();
  if (y > bar->maximum()) {
    // As in the rich edit control, the last line may go up to the top.
    m_extendedMax = y;
    bar->setMaximum(y);
  }
  bar->setValue(std::max(0, y));
}

// ---- shared file and display operations

void LoadRtfFile(CRtfEdit& box, const QByteArray& path, RtfOpen policy) {
  const unsigned flags = policy == RtfOpen::CreateIfMissing
                             ? (CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate)
                             : CFile::modeRead;
  CFile file(path, flags);
  const qint64 length = file.GetLength();
  QByteArray data(length, Qt::Uninitialized);
  file.SeekToBegin();
  qint64 got = 0;
  while (got < length) {
    const qint64 r = file.Read(data.data() + got, length - got);
    if (r <= 0) break;
    got += r;
  }
  data.truncate(got);
  file.Close();
  box.SetRtf(std::move(data));
}

void SaveRtfFile(CRtfEdit& box, const QByteArray& path) { SaveFileAtomic(path, box.GetRtf()); }

void ApplyReadingStyle(CRtfEdit& box) {
  box.SetOptions(ECOOP_XOR, ECO_SAVESEL);
  box.SetSel(0, 0);
  box.SetBackgroundColor(false, RGB(234, 234, 208));
}

void ScrollToTop(CRtfEdit& box) {
  const int n = box.GetFirstVisibleLine();
  box.LineScroll(-n, 0);
}
