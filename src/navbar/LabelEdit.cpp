/*
 * Runs an in-place text editor that closes itself and reports its text at most once. Enter, Escape
 * and loss of focus all lead to PostClose, which queues Close on the event loop; if the editor
 * still has the focus then, Close passes it to the parent, and the focus-out that follows does the
 * reporting. Escape sets m_cancelled first, so its path ends without a report.
 */
#include "navbar/LabelEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextOption>
#include <QTimer>
#include <algorithm>

#include "navbar/DrawHelpers.h"
#include "navbar/NavBarCtrl.h"
#include "navbar/NavBarTypes.h"

CLabelEdit::CLabelEdit(QWidget* parent) : QTextEdit(parent), m_kind(NBN_FOLDERRENAMED) {
  // close() also deletes the editor, so no pointer to it may be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setAcceptRichText(false);
  setFont(navbar::DefaultGuiFont());
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  document()->setDocumentMargin(1);
  SetFrame(Border);
}

void CLabelEdit::SetSingleLine(bool on) {
  m_singleLine = on;
  setLineWrapMode(on ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
}

void CLabelEdit::SetCentered(bool on) {
  QTextOption opt = document()->defaultTextOption();
  opt.setAlignment(on ? Qt::AlignHCenter : Qt::AlignLeft);
  document()->setDefaultTextOption(opt);
}

void CLabelEdit::SetFrame(Frame f) {
  if (f == Border) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  } else {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(2);
  }
}

void CLabelEdit::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: PostClose(); return;
    case Qt::Key_Escape:
      m_cancelled = true;
      PostClose();
      return;
    default: break;
  }
  QTextEdit::keyPressEvent(e);
  // Runs after the base class has handled the key, so Grow measures the new text. Keys that carry
  // no text, such as the arrows, skip it.
  if (m_kind == NBN_ITEMRENAMED && !e->text().isEmpty()) Grow();
}

void CLabelEdit::focusOutEvent(QFocusEvent* e) {
  QTextEdit::focusOutEvent(e);
  // A popup menu borrows the focus only for its showing.
  if (e->reason() == Qt::PopupFocusReason) return;
  // Closing is only queued, so the editor still exists while the owner handles the notification
  // below. When Close itself caused the focus loss, m_closing turns this call into a no-op.
  PostClose();
  if (m_cancelled || m_notified) return;
  const QString text = Text();
  if (text.isEmpty()) return;
  // Set before the owner is called, so another focus loss during that call cannot report again.
  m_notified = true;
  ILabelEditOwner* owner = m_owner ? m_owner : dynamic_cast<ILabelEditOwner*>(parentWidget());
  if (owner) owner->OnLabelEditNotify(m_kind, this);
}

void CLabelEdit::PostClose() {
  if (m_closing) return;
  m_closing = true;
  QTimer::singleShot(0, this, &CLabelEdit::Close);
}

// Closing gives the focus back to the parent (so the editor loses it and
// reports) and frees the editor.
void CLabelEdit::Close() {
  if (hasFocus() && parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
  close();
}

// Widens or heightens the editor to its text, measured in the parent's font,
// never past the parent's client area.
void CLabelEdit::Grow() {
  QWidget* bar = parentWidget();
  if (!bar) return;
  navbar::Rc e = navbar::Rc::of(geometry());
  const navbar::Rc client{0, 0, bar->width(), bar->height()};
  const QString text = Text();
  // A single line follows its text both ways, wider or narrower, and stops one pixel short of the
  // parent's right edge.
  if (m_singleLine) {
    const navbar::Rc t = navbar::CalcTextRect(bar->font(), e, text, navbar::DT_SINGLELINE);
    e.right = std::min(e.left + t.width(), client.right - 1);
  } else {
    const navbar::Rc t = navbar::CalcTextRect(bar->font(), e, text, navbar::DT_WORDBREAK | navbar::DT_CENTER);
    // Wrapped text widens the editor only when a word too long to wrap overflows it; otherwise
    // added lines make it taller. Neither branch shrinks it for shorter text.
    if (t.width() > e.width()) {
      e.right = std::min(e.left + t.width(), client.right);
    } else if (t.height() > e.height()) {
      e.bottom = e.bottom + t.height() >= client.bottom ? client.bottom : e.top + t.height();
    }
  }
  setGeometry(e.q());
}
