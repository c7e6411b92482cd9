// A long document in the rich-text box: the first screen is shown before the
// rest is laid out, the rest is laid out while the event loop keeps running,
// and the screen-line operations give the same lines whether the text below
// them has been laid out yet or not.
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QApplication>
#include <QAction>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "rtf/rtfreader.h"
#include "widgets/RtfEdit.h"

namespace {

// Paragraphs of mixed English and Chinese that wrap in a narrow box.
QByteArray longPassage(int paragraphs) {
  QByteArray r =
      "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0\\fs20 ";
  for (int p = 0; p < paragraphs; ++p) {
    r += "Paragraph " + QByteArray::number(p) +
         " has words enough to wrap over several lines in a narrow box, with \\'d6\\'d0\\'ce\\'c4 too";
    if (p % 7 == 0) r += "\\line and a line break";
    r += ".\\par ";
  }
  return r + "last}";
}

// Shows the box at a size where a long text runs over many screens.
void showSmall(CRtfEdit& box) {
  box.resize(300, 240);
  box.show();
}

// Whether the whole text is in and laid out, seen without taking the rest in.
bool lastBlockLaidOut(const CRtfEdit& box) {
  const QTextBlock b = static_cast<const QTextEdit&>(box).document()->lastBlock();
  return !box.IsLoading() && b.layout() && b.layout()->lineCount() > 0;
}

TEST(LargeDocument, RestIsLaidOutWhileEventsAreServed) {
  CRtfEdit box;
  box.SetReadOnly(true);
  showSmall(box);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.SetRtf(longPassage(20000));
  ScrollToTop(box);
  EXPECT_TRUE(box.IsLoading()) << "a long text is read in between events";
  EXPECT_FALSE(lastBlockLaidOut(box)) << "the whole text was laid out before the box could paint";
  // A timer of the interface fires again and again while the layout goes on.
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(1);
  QElapsedTimer clock;
  clock.start();
  while (!lastBlockLaidOut(box) && clock.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  timer.stop();
  ASSERT_TRUE(lastBlockLaidOut(box)) << "the background layout did not finish";
  EXPECT_GT(ticks, 10);
  // The scroll bar covers the whole text once it is laid out.
  const int count = box.GetLineCount();
  box.LineScroll(count);
  EXPECT_EQ(box.GetFirstVisibleLine(), count - 1);
  EXPECT_EQ(box.LineText(count - 1), QStringLiteral("last"));
}

struct LineFacts {
  int first, index, length, fromChar;
  QString text;
  bool operator==(const LineFacts&) const = default;
};

// Scrolls down by `by` lines and reads the line operations there.
LineFacts readAfterScroll(CRtfEdit& box, int by) {
  box.LineScroll(by);
  LineFacts f;
  f.first = box.GetFirstVisibleLine();
  f.index = box.LineIndex(f.first + 3);
  f.length = box.LineLength(f.index + 1);
  f.fromChar = box.LineFromChar(f.index + 1);
  f.text = box.LineText(f.first + 3);
  return f;
}

// lazy shows the start of the text while it reads the rest in, and lays it
// out as far as asked. whole has its rest taken in at once, and is laid out
// whole first. Both at the page zoom too.
class LargeZoomed : public ::testing::TestWithParam<double> {};

TEST_P(LargeZoomed, LinesAreTheSameBeforeAndAfterTheWholeLayout) {
  const QByteArray rtf = longPassage(12000);
  ASSERT_GT(rtf.size(), 1 << 20);
  CRtfEdit lazy, whole;
  lazy.SetReadOnly(true);
  for (CRtfEdit* b : {&lazy, &whole}) {
    b->SetZoom(GetParam());
    showSmall(*b);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
    b->SetRtf(rtf);
    ScrollToTop(*b);
  }
  EXPECT_TRUE(lazy.IsLoading());
  whole.document();
  EXPECT_FALSE(whole.IsLoading());
  const int count = whole.GetLineCount();  // lays all of it out
  ASSERT_GT(count, 12000);
  for (int by : {0, 1, 17, 400, 2500}) {
    const LineFacts a = readAfterScroll(lazy, by), b = readAfterScroll(whole, by);
    EXPECT_EQ(a, b) << "after a scroll of " << by << ": first " << a.first << " vs " << b.first << ", line "
                    << a.text.toStdString() << " vs " << b.text.toStdString();
    EXPECT_EQ(a.fromChar, a.first + 3);
    EXPECT_FALSE(a.text.isEmpty());
  }
  EXPECT_EQ(lazy.GetLineCount(), count);
  EXPECT_FALSE(lazy.IsLoading());
  EXPECT_EQ(lazy.toPlainText(), whole.toPlainText());
  EXPECT_EQ(lazy.GetRtf(), whole.GetRtf());
}

INSTANTIATE_TEST_SUITE_P(Zoom, LargeZoomed, ::testing::Values(1.0, 1.5));

// Pumps events until the box has taken its whole text in by itself.
bool waitUntilLoaded(const CRtfEdit& box) {
  return QTest::qWaitFor([&] { return !box.IsLoading(); }, 60000);
}

// Shows the box with the whole of rtf taken in and the rest of it still
// being laid out.
void showWhileLayingOut(CRtfEdit& box, const QByteArray& rtf, bool readOnly) {
  box.SetReadOnly(readOnly);
  showSmall(box);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.SetRtf(rtf);
  ASSERT_TRUE(waitUntilLoaded(box));
  ASSERT_FALSE(lastBlockLaidOut(box)) << "the test wants the layout still going";
}

// The whole text, taken in between events, shows the place the reader is at
// in its start: the same caret, selection and scroll position, the same
// character at the top of the box.
TEST(LargeDocument, WholeTextKeepsTheCaretSelectionAndScroll) {
  const QByteArray rtf = longPassage(12000);
  CRtfEdit reference;
  reference.SetRtf(rtf);
  CRtfEdit box;
  box.SetReadOnly(true);
  showSmall(box);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.SetRtf(rtf);
  ASSERT_TRUE(box.IsLoading());
  box.SetSel(1200, 345);
  QScrollBar* bar = box.verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  const int scroll = bar->value();
  ASSERT_GT(scroll, 0);
  const int top = box.cursorForPosition(QPoint(4, 4)).position();
  ASSERT_TRUE(waitUntilLoaded(box));
  // and after the layout has gone on for a while
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_EQ(box.textCursor().anchor(), 1200);
  EXPECT_EQ(box.textCursor().position(), 345);
  EXPECT_EQ(bar->value(), scroll);
  EXPECT_EQ(box.cursorForPosition(QPoint(4, 4)).position(), top);
  EXPECT_EQ(box.toPlainText(), reference.toPlainText());
}

// A new text given while the last one is still being read in drops it, at
// whatever point the reading is: the box ends up with the new text alone.
TEST(LargeDocument, NewTextDropsTheOneStillLoading) {
  const QByteArray rtf = longPassage(12000);
  const QByteArray other = longPassage(9000);
  CRtfEdit reference;
  reference.SetRtf(other);
  for (int waitMs : {0, 20, 100, 300, 600, 1200}) {
    CRtfEdit box;
    box.SetReadOnly(true);
    showSmall(box);
    box.SetRtf(rtf);
    QElapsedTimer clock;
    clock.start();
    while (box.IsLoading() && clock.elapsed() < waitMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    box.SetRtf(other);
    ASSERT_TRUE(waitUntilLoaded(box)) << "after " << waitMs << " ms";
    EXPECT_EQ(box.toPlainText(), reference.toPlainText()) << "after " << waitMs << " ms";
  }
}

// A new width while a long text lays out lays it out again: no block keeps
// lines of the old width meanwhile (the box would take them for laid out),
// and once all of it is laid out it is as a box of the new width lays it out.
TEST(LargeDocument, ANewWidthLeavesNoLinesOfTheOld) {
  const QByteArray rtf = longPassage(12000);
  CRtfEdit box;
  ASSERT_NO_FATAL_FAILURE(showWhileLayingOut(box, rtf, true));
  QTextDocument* doc = static_cast<QTextEdit&>(box).document();
  const QTextBlock quarter = doc->findBlock(doc->characterCount() / 4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return quarter.layout() && quarter.layout()->lineCount() > 0; }, 60000));
  ASSERT_FALSE(lastBlockLaidOut(box)) << "the test wants the layout still going";
  box.resize(220, 240);
  const qreal width = doc->textWidth();
  ASSERT_LT(width, 220);
  for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
    const QTextLayout* tl = b.layout();
    for (int i = 0; tl && i < tl->lineCount(); ++i)
      ASSERT_LE(tl->lineAt(i).width(), width)
          << "block " << b.blockNumber() << " keeps a line of the old width";
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastBlockLaidOut(box); }, 120000));
  CRtfEdit reference;
  reference.SetReadOnly(true);
  reference.resize(220, 240);
  reference.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reference));
  reference.SetRtf(rtf);
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastBlockLaidOut(reference); }, 120000));
  EXPECT_EQ(static_cast<QTextEdit&>(reference).document()->documentLayout()->documentSize(),
            doc->documentLayout()->documentSize());
}

// Paragraphs with space after them, and now and then a table narrower than
// the box: points between the paragraphs and beside a table lie on no line.
QByteArray spacedPassage(int paragraphs) {
  QByteArray r =
      "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0\\fs20 ";
  for (int p = 0; p < paragraphs; ++p) {
    r += "\\pard\\sa240 Paragraph " + QByteArray::number(p) + " says a little, \\'d6\\'d0\\'ce\\'c4.\\par ";
    if (p % 5 == 1)
      r += "\\trowd\\cellx1200\\cellx2400\\pard\\intbl a\\cell b\\cell\\row"
           "\\trowd\\cellx1200\\cellx2400\\pard\\intbl c\\cell d\\cell\\row\\pard ";
  }
  return r + "last}";
}

// The rectangle over a table's cells, in the document's coordinates.
QRectF cellsRect(QTextDocument* doc, QTextTable* t) {
  QRectF r;
  for (int row = 0; row < t->rows(); ++row)
    for (int col = 0; col < t->columns(); ++col)
      r = r.united(
          doc->documentLayout()->blockBoundingRect(t->cellAt(row, col).firstCursorPosition().block()));
  return r;
}

// A click between two paragraphs, or beside a table, while the rest of a long
// text is still being laid out, puts the caret where it goes once all of it is
// laid out: not at the end of what is not laid out yet, which first laid the
// whole text out with the interface held. Nor does a selection dragged over
// several paragraphs, all of it selected, or a move to the end.
TEST(LargeDocument, ClicksSelectionsAndMovesLayOutNoFurther) {
  const QByteArray rtf = spacedPassage(9000);
  CRtfEdit laidOut;
  laidOut.SetReadOnly(true);
  showSmall(laidOut);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&laidOut));
  laidOut.SetRtf(rtf);
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastBlockLaidOut(laidOut); }, 120000));
  QTextDocument* doc = static_cast<QTextEdit&>(laidOut).document();
  // The points, found in the laid-out text: below each of the first
  // paragraphs, in the space it leaves; right of the first table and left
  // of it; above the first line.
  std::vector<std::pair<const char*, QPoint>> points;
  std::vector<QPoint> onLines;  // on the first paragraphs' lines
  QTextTable* table = nullptr;
  for (QTextBlock b = doc->firstBlock(); b.isValid() && points.size() < 4; b = b.next()) {
    if (QTextCursor(b).currentTable()) {
      if (!table) table = QTextCursor(b).currentTable();
      continue;
    }
    const QRectF r = doc->documentLayout()->blockBoundingRect(b);
    points.emplace_back("below a paragraph", QPoint(60, qRound(r.bottom() + 6)));
    onLines.push_back(QPoint(60, qRound(r.center().y())));
  }
  ASSERT_NE(table, nullptr);
  const QRectF t = cellsRect(doc, table);
  points.emplace_back("right of a table", QPoint(qRound(t.right() + 30), qRound(t.center().y())));
  points.emplace_back("above the first line", QPoint(100, 1));
  for (const auto& [what, at] : points) ASSERT_LT(at.y(), laidOut.viewport()->height()) << what;

  CRtfEdit box;
  ASSERT_NO_FATAL_FAILURE(showWhileLayingOut(box, rtf, true));
  for (const auto& [what, at] : points) {
    SCOPED_TRACE(what);
    QTest::mouseClick(laidOut.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(box.textCursor().position(), laidOut.textCursor().position());
    EXPECT_LT(box.textCursor().position(), 2000);
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);
    // Nothing was laid out far below the box for it.
    const QTextDocument* shown = static_cast<QTextEdit&>(box).document();
    const QTextLayout* quarter = shown->findBlock(shown->characterCount() / 4).layout();
    EXPECT_FALSE(quarter && quarter->lineCount() > 0);
  }
  // A selection dragged from the first paragraph over the next ones.
  for (CRtfEdit* b : {&laidOut, &box}) {
    QWidget* view = b->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, onLines.front());
    for (const QPoint& at : onLines) {
      QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QCoreApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, onLines.back());
  }
  EXPECT_EQ(box.textCursor().anchor(), laidOut.textCursor().anchor());
  EXPECT_EQ(box.textCursor().position(), laidOut.textCursor().position());
  EXPECT_GT(box.textCursor().position(), box.textCursor().anchor());
  const QTextDocument* shown = static_cast<QTextEdit&>(box).document();
  const QTextLayout* quarter = shown->findBlock(shown->characterCount() / 4).layout();
  EXPECT_FALSE(quarter && quarter->lineCount() > 0) << "the selection laid the text out";

  // All of it selected by key, shown again as the focus leaves and comes
  // back, and given up for a click.
  const int last = shown->characterCount() - 1;
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box.textCursor().selectionStart(), 0);
  EXPECT_EQ(box.textCursor().selectionEnd(), last);
  EXPECT_EQ(box.verticalScrollBar()->value(), 0);
  box.clearFocus();
  box.setFocus();
  QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, onLines.front());
  EXPECT_FALSE(box.textCursor().hasSelection());
  EXPECT_FALSE(quarter && quarter->lineCount() > 0) << "selecting all laid the text out";
  // The same from the box's menu.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* all = menu->findChild<QAction*>(QStringLiteral("select-all"));
    ASSERT_NE(all, nullptr);
    menu->close();
    all->trigger();
  });
  QContextMenuEvent asked(QContextMenuEvent::Mouse, onLines.front(),
                          box.viewport()->mapToGlobal(onLines.front()));
  QCoreApplication::sendEvent(box.viewport(), &asked);
  QTest::qWait(50);
  EXPECT_EQ(box.textCursor().selectionStart(), 0);
  EXPECT_EQ(box.textCursor().selectionEnd(), last);
  EXPECT_FALSE(quarter && quarter->lineCount() > 0) << "the menu's select all laid the text out";
  // A move to the end puts the caret there; the view goes as far down as the
  // text is laid out.
  QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(box.textCursor().position(), last);
  EXPECT_FALSE(quarter && quarter->lineCount() > 0) << "the move to the end laid the text out";
  EXPECT_LE(box.verticalScrollBar()->value(), box.verticalScrollBar()->maximum());
}

// A click or a drag above the first line, while the rest of a long text is
// still being laid out, goes to the start of the text, as it does once all of
// it is laid out: not to the end of what is not laid out yet.
TEST(LargeDocument, MouseAboveTheFirstLineGoesToTheStart) {
  const QByteArray rtf = longPassage(12000);
  for (bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "read-only" : "editable");
    CRtfEdit box;
    ASSERT_NO_FATAL_FAILURE(showWhileLayingOut(box, rtf, readOnly));
    QWidget* view = box.viewport();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(120, 1));
    EXPECT_EQ(box.textCursor().position(), 0);
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);
    // A selection dragged from the third line up over the top.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(120, 40));
    const int from = box.textCursor().position();
    ASSERT_GT(from, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(120, 1), view->mapToGlobal(QPointF(120, 1)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(120, 1));
    EXPECT_EQ(box.textCursor().anchor(), from);
    EXPECT_EQ(box.textCursor().position(), 0);
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);
  }
}

// What the box gives while it is still reading a long text in is the whole text.
TEST(LargeDocument, ContentAsksTakeTheRestIn) {
  const QByteArray rtf = longPassage(12000);
  CRtfEdit reference;
  reference.SetRtf(rtf);
  const QString text = reference.toPlainText();
  const QByteArray out = reference.GetRtf();
  for (int ask = 0; ask < 3; ++ask) {
    CRtfEdit box;
    box.SetReadOnly(true);
    showSmall(box);
    box.SetRtf(rtf);
    ASSERT_TRUE(box.IsLoading());
    if (ask == 0) EXPECT_EQ(box.toPlainText(), text);
    if (ask == 1) EXPECT_EQ(box.GetRtf(), out);
    if (ask == 2) {
      box.SetSel(0, -1);
      EXPECT_EQ(box.textCursor().selectedText().size(), text.size());
    }
    EXPECT_FALSE(box.IsLoading());
  }
}

// An editable box too shows a long text's start while it reads the rest in.
// Whatever edits it first takes the rest in: the edit goes into the whole
// text, is one step to undo, and nothing of the text is lost.
TEST(LargeEditable, AnEditFirstTakesTheRestIn) {
  const QByteArray rtf = longPassage(12000);
  CRtfEdit reference;
  reference.SetRtf(rtf);
  const QString text = reference.toPlainText();
  const QByteArray out = reference.GetRtf();
  struct Route {
    const char* name;
    std::function<void(CRtfEdit&)> edit;
    QString typed;
  };
  const Route routes[] = {
      {"keys", [](CRtfEdit& b) { QTest::keyClicks(&b, "AB"); }, "AB"},
      {"input method",
       [](CRtfEdit& b) {
         QInputMethodEvent e;
         e.setCommitString(QStringLiteral("中文"));
         QCoreApplication::sendEvent(&b, &e);
       },
       QStringLiteral("中文")},
      {"click, then a key",
       [](CRtfEdit& b) {
         // On the first line, just before its first letter.
         QTest::mouseClick(b.viewport(), Qt::LeftButton, {}, QPoint(5, 10));
         EXPECT_FALSE(b.IsLoading()) << "a click in an editable box takes the rest in";
         QTest::keyClicks(&b, "C");
       },
       "C"},
      {"paste",
       [](CRtfEdit& b) {
         QGuiApplication::clipboard()->setText("pasted ");
         QTest::keyClick(&b, Qt::Key_V, Qt::ControlModifier);
       },
       "pasted "},
  };
  for (const Route& route : routes) {
    CRtfEdit box;
    showSmall(box);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    box.SetRtf(rtf);
    ASSERT_TRUE(box.IsLoading()) << route.name;
    route.edit(box);
    EXPECT_FALSE(box.IsLoading()) << route.name;
    EXPECT_EQ(box.toPlainText(), route.typed + text)
        << route.name << ": typed at " << box.toPlainText().indexOf(route.typed) << ", "
        << box.toPlainText().size() << " characters against " << text.size();
    EXPECT_TRUE(box.document()->isModified()) << route.name;
    box.undo();
    EXPECT_EQ(box.toPlainText(), text) << route.name;
    EXPECT_EQ(box.GetRtf(), out) << route.name;
  }
}

// Typing at the end of a long sheet still being laid out, by key and by input
// method, goes in at once without laying out the text in between; once the
// layout gets there the text is laid out as if it had been typed into the
// text laid out, and the view goes to the caret.
TEST(LargeEditable, TypingAtTheEndLaysOutNoFurther) {
  QApplication::setCursorFlashTime(100);  // the caret blinks every 50 ms
  CRtfEdit box;
  ASSERT_NO_FATAL_FAILURE(showWhileLayingOut(box, spacedPassage(9000), false));
  QTextDocument* doc = static_cast<QTextEdit&>(box).document();
  auto quarterLaidOut = [doc] {
    const QTextLayout* quarter = doc->findBlock(doc->characterCount() / 4).layout();
    return quarter && quarter->lineCount() > 0;
  };
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  box.setFocus();
  ASSERT_TRUE(box.hasFocus());
  QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&box, "ZZY");
  QTest::keyClick(&box, Qt::Key_Backspace);
  QInputMethodEvent e;
  e.setCommitString(QStringLiteral("中文"));
  QCoreApplication::sendEvent(&box, &e);
  EXPECT_FALSE(quarterLaidOut()) << "typing at the end laid the text out";
  // The caret blinks there, and the input method asks where it is.
  QTest::qWait(3 * QApplication::cursorFlashTime() / 2);
  QInputMethodQueryEvent where(Qt::ImCursorRectangle);
  QCoreApplication::sendEvent(&box, &where);
  EXPECT_TRUE(where.value(Qt::ImCursorRectangle).isValid());
  EXPECT_FALSE(quarterLaidOut()) << "the caret's blink or the input method laid the text out";
  EXPECT_TRUE(doc->toPlainText().endsWith(QStringLiteral("lastZZ中文")));
  EXPECT_EQ(box.textCursor().position(), doc->characterCount() - 1);

  ASSERT_TRUE(QTest::qWaitFor([&] { return lastBlockLaidOut(box); }, 120000));
  QTest::qWait(50);
  EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect().center()))
      << "the caret at " << box.cursorRect().y() << " is not in view";
  CRtfEdit reference;
  reference.SetReadOnly(false);
  showSmall(reference);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reference));
  reference.SetRtf(box.GetRtf());
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastBlockLaidOut(reference); }, 120000));
  const QTextDocument* laidOut = static_cast<QTextEdit&>(reference).document();
  EXPECT_EQ(laidOut->toPlainText(), doc->toPlainText());
  EXPECT_EQ(laidOut->documentLayout()->documentSize(), doc->documentLayout()->documentSize());
  EXPECT_EQ(laidOut->documentLayout()->blockBoundingRect(laidOut->lastBlock()),
            doc->documentLayout()->blockBoundingRect(doc->lastBlock()));
}

// A long text with a table after every 40th paragraph, its cells starting
// in a font of their own.
QByteArray passageWithTables(int paragraphs) {
  QByteArray r =
      "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss "
      "Arial;}}\\f0\\fs20 ";
  for (int p = 0; p < paragraphs; ++p) {
    r += "Paragraph " + QByteArray::number(p) + " has words enough to wrap in a narrow box.\\par ";
    if (p % 40 == 0)
      r += "\\trowd\\cellx2000\\cellx5000\\pard\\intbl{\\f1\\fs32 big} a\\cell{\\b b}\\cell\\row\\pard ";
  }
  return r + "last}";
}

QList<QTextCharFormat> blockCharFormats(const QTextDocument& doc) {
  QList<QTextCharFormat> formats;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) formats.append(b.charFormat());
  return formats;
}

// The whole text an editable box reads in is the one read for typing: the
// formats at its table marks, which typing into an emptied cell takes, are
// those of the text read at once. (A box that only shows the text leaves them
// out.)
TEST(LargeEditable, TheWholeTextIsReadForTyping) {
  const QByteArray rtf = passageWithTables(20000);
  ASSERT_GT(rtf.size(), 1 << 20);
  QTextDocument reference;
  rtf::ReadIntoDocument(rtf, reference);
  CRtfEdit editable, shown;
  shown.SetReadOnly(true);
  for (CRtfEdit* b : {&editable, &shown}) {
    showSmall(*b);
    b->SetRtf(rtf);
    ASSERT_TRUE(b->IsLoading());
    ASSERT_TRUE(waitUntilLoaded(*b));
  }
  const QTextDocument& typed = *static_cast<QTextEdit&>(editable).document();
  EXPECT_EQ(rtf::DocumentText(typed), rtf::DocumentText(reference));
  EXPECT_TRUE(blockCharFormats(typed) == blockCharFormats(reference));
  EXPECT_FALSE(blockCharFormats(*static_cast<QTextEdit&>(shown).document()) == blockCharFormats(reference));
  EXPECT_FALSE(typed.isModified());
  EXPECT_EQ(typed.availableUndoSteps(), 0) << "the reading is no step to undo";
}

}  // namespace
