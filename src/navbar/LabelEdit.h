#pragma once
// The in-place rename editor of the navigation bar, laid over a folder button
// or an item label. Enter or Escape closes it; losing the focus (which closing
// also causes) sends the text to its owner unless it was cancelled or empty.
// It deletes itself once closed.
#include <QTextEdit>

class ILabelEditOwner;

class CLabelEdit : public QTextEdit {
  Q_OBJECT
 public:
  enum Frame { Border, ClientEdge };

  explicit CLabelEdit(QWidget* parent);

  void SetKind(int kind) { m_kind = kind; }  // NBN_FOLDERRENAMED (default) or NBN_ITEMRENAMED
  int Kind() const { return m_kind; }
  void SetIndex(int index) { m_index = index; }
  int Index() const { return m_index; }
  void SetSingleLine(bool on);
  bool IsSingleLine() const { return m_singleLine; }
  void SetCentered(bool on);
  void SetFrame(Frame f);
  // Where the result goes; without one, to the parent when it takes results.
  void SetOwner(ILabelEditOwner* owner) { m_owner = owner; }
  QString Text() const { return toPlainText(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void PostClose();
  void Close();
  void Grow();

  int m_kind;
  int m_index = -1;
  bool m_singleLine = false;
  bool m_cancelled = false;
  bool m_notified = false;
  bool m_closing = false;
  ILabelEditOwner* m_owner = nullptr;
};
