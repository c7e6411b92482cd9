#pragma once
// One entry point for the program's message boxes, titled "Dravik". Tests
// install a hook that records the message instead of showing a modal box.
#include <QString>
#include <functional>

class QWidget;

enum class MsgIcon { None, Stop, Warning, Information, Question };

struct MessageRecord {
  QString text;
  MsgIcon icon;
};

// Shows a modal box with an OK button and the given icon. Returns when closed.
void AfxMessageBox(const QString& text, MsgIcon icon = MsgIcon::Warning, QWidget* parent = nullptr);

// While a hook is set, AfxMessageBox calls it instead of showing anything.
using MessageHook = std::function<void(const MessageRecord&)>;
void SetMessageHook(MessageHook hook);

// A test helper: records every message while it lives.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;
  const std::vector<MessageRecord>& messages() const { return m_messages; }
  void clear() { m_messages.clear(); }

 private:
  std::vector<MessageRecord> m_messages;
};
