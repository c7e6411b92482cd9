/*
 * Routes each message either to the installed hook or to a modal Qt box. The hook sits in one
 * process-wide slot, which the recorder fills when built and empties when destroyed.
 */
#include "platform/msgbox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Built on first use, so a hook can be set even while other static objects are being initialised.
MessageHook& hook() {
  static MessageHook h;
  return h;
}
}  // namespace

void SetMessageHook(MessageHook h) { hook() = std::move(h); }

void AfxMessageBox(const QString& text, MsgIcon icon, QWidget* parent) {
  if (hook()) {
    hook()({text, icon});
    return;
  }
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::Stop: qicon = QMessageBox::Critical; break;
    case MsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
    case MsgIcon::None: break;
  }
  if (!parent) parent = QApplication::activeWindow();
  QMessageBox box(qicon, QStringLiteral("Dravik"), text, QMessageBox::Ok, parent);
  box.exec();
}

MessageRecorder::MessageRecorder() {
  SetMessageHook([this](const MessageRecord& m) { m_messages.push_back(m); });
}

MessageRecorder::~MessageRecorder() { SetMessageHook({}); }
