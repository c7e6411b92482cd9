#pragma once
// The rich-text box of the reading and listening pages: a QTextEdit that
// takes and gives its whole content as RTF (our own reader and writer),
// streamed in chunks through callbacks as the rich edit control streams it,
// with the control's display settings and its operations on screen lines
// (lines as wrapped at the box's width).
#include <QByteArray>
#include <QRgb>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTextEdit>
#include <memory>
#include <vector>

namespace rtf {
class BackgroundRead;
}

// Stream formats.
enum : unsigned { SF_TEXT = 0x0001, SF_RTF = 0x0002 };

// The streaming callback: called with the cookie, a buffer, its size cb and a
// place for the count of bytes handled; a non-zero result stops the stream.
using EDITSTREAMCALLBACK = unsigned long (*)(quintptr cookie, unsigned char* buf, long cb, long* pcb);

struct EDITSTREAM {
  quintptr dwCookie = 0;
  unsigned long dwError = 0;
  EDITSTREAMCALLBACK pfnCallback = nullptr;
};

// Edit control options and the operations that set them.
enum : unsigned {
  ECO_AUTOVSCROLL = 0x00000040,
  ECO_AUTOHSCROLL = 0x00000080,
  ECO_NOHIDESEL = 0x00000100,
  ECO_READONLY = 0x00000800,
  ECO_WANTRETURN = 0x00001000,
  ECO_SAVESEL = 0x00008000,
  ECO_SELECTIONBAR = 0x01000000,
};
enum { ECOOP_SET = 1, ECOOP_OR = 2, ECOOP_AND = 3, ECOOP_XOR = 4 };

// How LoadRtfFile opens its file.
enum class RtfOpen {
  CreateIfMissing,  // modeRead | modeCreate | modeNoTruncate: a missing file is created empty
  MustExist,        // modeRead: a missing file is an error
};

class CRtfEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit CRtfEdit(QWidget* parent = nullptr);
  ~CRtfEdit() override;

  // A long RTF text is shown while it is still being read in: its first
  // screens at once, the whole text, read on a thread of its own, when it is
  // complete. The box's own operations, these three, any key, and in an
  // editable box a click, first take in the rest, so they see the whole text
  // and no edit goes into the start that is shown meanwhile.
  QTextDocument* document() const;
  QString toPlainText() const;
  QString toHtml() const;
  bool IsLoading() const { return bool(m_builder); }
  // Changes each time the content is replaced (SetRtf, StreamIn); taking in
  // the rest of a text being read in does not change it.
  quint64 ContentId() const { return m_contentId; }

 signals:
  // The content shown was edited (typing, pasting, a change of format, or a
  // change through the document), not replaced. Fitting the tables to the
  // box's width is no edit.
  void contentsEdited();

 public:
  // Replaces the whole content by text read as RTF. An empty string empties the box.
  void SetRtf(QByteArray text);
  // The whole content as RTF; an empty box gives the RTF of an empty document.
  QByteArray GetRtf();

  // The streaming runs behind SetRtf and GetRtf. StreamIn calls the callback
  // for chunks of StreamChunkSize() bytes until one reports 0 bytes (or an
  // error) and returns the count of bytes read; StreamOut hands the RTF to the
  // callback in chunks of at most that size and returns the count written.
  long StreamIn(unsigned format, EDITSTREAM& es);
  long StreamOut(unsigned format, EDITSTREAM& es);
  void SetStreamChunkSize(long bytes) { m_chunk = bytes > 0 ? bytes : 4096; }
  long StreamChunkSize() const { return m_chunk; }

  // The feeding callback of SetRtf; the cookie is a QByteArray* consumed
  // from its front.
  static unsigned long FeedCallback(quintptr cookie, unsigned char* buf, long cb, long* pcb);
  // The collecting callback of GetRtf; the cookie is a QByteArray* that the
  // chunks are appended to.
  static unsigned long CollectCallback(quintptr cookie, unsigned char* buf, long cb, long* pcb);

  // Options (ECO_...), with ECOOP_SET, ECOOP_OR, ECOOP_AND or ECOOP_XOR.
  // ECO_READONLY makes the box read-only. The box keeps its selection while
  // unfocused whatever ECO_SAVESEL says: it never selects everything when
  // focused again, where a key typed next would replace the user's text.
  unsigned SetOptions(int op, unsigned flags);
  unsigned GetOptions() const { return m_options; }
  void SetReadOnly(bool readOnly);
  // Selects from start to end (character positions; end -1: to the end).
  void SetSel(long start, long end);
  void GetSel(long& start, long& end) const;
  // Background colour; useSysColor takes the window colour again. Returns the old colour.
  QRgb SetBackgroundColor(bool useSysColor, QRgb color);

  // Screen lines: the lines of the text as wrapped at the box's width.
  int GetFirstVisibleLine() const;
  int GetLineCount() const;
  // Character position of the first character of line (-1: the caret's line);
  // -1 when there is no such line.
  int LineIndex(int line = -1) const;
  // Length of the line that holds the character at charIndex (-1: the
  // caret's line), without its line end.
  int LineLength(int charIndex = -1) const;
  int LineFromChar(int charIndex = -1) const;
  // The characters of a line without its line end, as GBK bytes.
  QByteArray GetLine(int line) const;
  QString LineText(int line) const;
  // Scrolls by lines (positive: towards the end). The last line can be
  // scrolled up to the top of the box.
  void LineScroll(int lines, int chars = 0);

  // The page zoom: the text is shown zoomed times its own size, its point
  // sizes and spacing included, while the document (and so the RTF saved)
  // keeps its sizes. The box follows the "pageZoom" property that a zoomed
  // page sets on its controls.
  void SetZoom(double zoom);
  double zoom() const { return m_zoom; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  QMimeData* createMimeDataFromSelection() const override;
  void fitTables(QTextDocument* doc);
  int tableWidth() const;

 private:
  struct ScreenLine {
    qreal top;
    qreal height;
    int start;
    int length;  // without a line separator that ends it
  };
  // The screen lines are found from the top as far as an operation needs
  // them: lines(n) has at least n lines unless the text has fewer; linesTo(y)
  // reaches the line that holds y. Only what they cover is laid out.
  const std::vector<ScreenLine>& lines(size_t atLeast = SIZE_MAX) const;
  const std::vector<ScreenLine>& linesTo(qreal y) const;
  const std::vector<ScreenLine>& linesToChar(int charIndex) const;
  bool addBlockLines() const;  // the next block's lines; false at the end
  void invalidateLines();
  bool eventFilter(QObject* o, QEvent* e) override;
  void layOutSlice();
  void layOutTo(qreal y);
  void showCaretWhenLaidOut();
  void finishLoading() const;  // takes in the rest of a text still being loaded
  // The point Qt's hit test is given for p (document coordinates): p, or,
  // while the text still lays out, the start of what comes next when p lies
  // on no line or table.
  QPointF pointOnText(QPointF p) const;
  // Hands e to handle, moved to pointOnText.
  template <class Handle>
  void onText(QMouseEvent* e, Handle handle);
  class Handover;
  class Copy;
  void settleCopies(const QTextDocument* doc) const;
  void letGo(QTextDocument* doc);
  bool copiesRead(const QTextDocument* doc) const;
  void startHandover();
  void loaded();
  void dropLoading();
  void watchDocument();
  void applyZoom(QTextDocument* doc);
  QFont documentFont() const;
  QFont unzoomedFont() const;
  void keepExtendedRange(int min, int max);

  long m_chunk = 4096;
  unsigned m_options = ECO_AUTOVSCROLL;
  int m_extendedMax = -1;
  mutable std::vector<ScreenLine> m_lines;
  mutable int m_nextLineBlock = 0;  // block number of the next block to add to m_lines
  mutable bool m_linesDone = false;
  int m_layoutFront = 0;                                   // the background layout has reached this position
  QElapsedTimer m_sliceEnd;                                // since the end of the last slice of it
  QBasicTimer m_restTimer;                                 // a slice waits for the events that came due
  mutable std::unique_ptr<rtf::BackgroundRead> m_builder;  // the text still being read in
  std::unique_ptr<Handover> m_handover;                    // the text read in, readied to be shown
  QBasicTimer m_buildTimer;                                // looks whether it is in
  int m_loadWidth = 0;                                     // the width its tables were fitted to
  double m_zoom = 1.0;
  quint64 m_contentId = 0;
  bool m_fitting = false;        // the tables are fitted to the width: no edit
  QObject* m_control = nullptr;  // Qt's text control, which the box holds
  bool m_caretToShow = false;    // in a block not laid out yet: shown when it is
  // The device the zoomed text is laid out for: a screen of zoom times the
  // box's resolution, at which point sizes come out larger.
  QImage m_zoomDevice;
  mutable std::vector<QPointer<Copy>> m_copies;  // copies of a selection that read it when asked
};

// Loads a file into box: opened by policy, read whole in one read of its
// length, handed to SetRtf. Throws FileError when it cannot be opened or read.
void LoadRtfFile(CRtfEdit& box, const QByteArray& path, RtfOpen policy);
// Writes box.GetRtf() to path through SaveFileAtomic. Throws FileError.
void SaveRtfFile(CRtfEdit& box, const QByteArray& path);
// The reading style: keep the selection while unfocused, caret to the start,
// background RGB(234, 234, 208).
void ApplyReadingStyle(CRtfEdit& box);
// Scrolls back to the first line.
void ScrollToTop(CRtfEdit& box);
