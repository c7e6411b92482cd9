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

  void SetKind(int kind) { kind_ = kind; }  // NBN_FOLDERRENAMED (default) or NBN_ITEMRENAMED
  int Kind() const { return kind_; }
  void SetIndex(int index) { index_ = index; }
  int Index() const { return index_; }
  void SetSingleLine(bool on);
  bool IsSingleLine() const { return singleLine_; }
  void SetCentered(bool on);
  void SetFrame(Frame f);
  // Where the result goes; without one, to the parent when it takes results.
  void SetOwner(ILabelEditOwner* owner) { owner_ = owner; }
  bool IsCancelled() const { return cancelled_; }
  QString Text() const { return toPlainText(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void PostClose();
  void Close();
  void Grow();

  int kind_;
  int index_ = -1;
  bool singleLine_ = false;
  bool cancelled_ = false;
  bool notified_ = false;
  bool closing_ = false;
  ILabelEditOwner* owner_ = nullptr;
};
