// Reading a long text: parsed on a thread of its own while the document is
// filled, read whole on another thread while its start is shown. What each
// makes is what the parser, handing its paragraphs straight to the document,
// makes.
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "rtf/rtfbuilder.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "testutil.h"

namespace {

// A text with what a lesson holds: formatted runs, Chinese, line breaks,
// list items, tables (one with a short row, one wider than a narrow box),
// pictures and a kept header.
QByteArray lesson(int paragraphs) {
  QByteArray r =
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
      "\\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss "
      "Arial;}}{\\colortbl;\\red255\\green0\\blue0;}{\\header header text\\par}\\f0\\fs21 ";
  const QByteArray png = PngHex(6, 4, Qt::blue);
  for (int p = 0; p < paragraphs; ++p) {
    r += "\\pard\\qj\\fi420 Paragraph " + QByteArray::number(p) +
         " {\\b bold} {\\i\\cf1 red} \\'d6\\'d0\\'ce\\'c4 {\\f1\\fs28 Arial}\\line next line.\\par\n";
    if (p % 9 == 0) r += "{\\pntext\\f1 1.\\tab}\\pard\\fi-360\\li720 an item\\par\n";
    if (p % 13 == 0) {
      r += "\\trowd\\cellx2000\\cellx9000\\pard\\intbl a\\cell b\\cell\\row"
           "\\trowd\\cellx2000\\pard\\intbl short row\\cell\\row\n\\pard ";
    }
    if (p % 50 == 0) r += "{\\pict\\pngblip\\picwgoal300\\pichgoal200 " + png + "}\\par\n";
  }
  return r + "the end}";
}

// The parser's paragraphs handed straight to the document, in one go.
std::unique_ptr<QTextDocument> straight(const QByteArray& rtf) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setUndoRedoEnabled(false);
  QTextCursor batch(doc.get());
  batch.beginEditBlock();
  rtf::Parse(rtf, *rtf::detail::MakeDocumentSink(*doc, false));
  batch.endEditBlock();
  return doc;
}

QList<int> tableWidths(const QTextDocument& doc) {
  QList<int> widths;
  for (QTextFrame* f : doc.rootFrame()->childFrames()) {
    if (auto* t = qobject_cast<QTextTable*>(f)) widths.append(int(t->format().width().rawValue()));
  }
  return widths;
}

// Long texts are parsed on a thread of their own (from a quarter of a
// megabyte on); short ones, whole texts and broken ones alike.
TEST(LongText, ReadIntoDocumentMakesWhatTheParserGives) {
  const QByteArray rtf = lesson(4000);
  ASSERT_GT(rtf.size(), 256 * 1024);
  for (const QByteArray& text : {lesson(30), rtf, rtf.left(rtf.size() / 2), rtf + "{{{\\bin99999999 x",
                                 QByteArray(300000, '{') + "deep"}) {
    const auto reference = straight(text);
    QTextDocument doc;
    doc.setUndoRedoEnabled(true);
    rtf::ReadIntoDocument(text, doc);
    EXPECT_EQ(rtf::DocumentText(doc), rtf::DocumentText(*reference)) << text.size() << " bytes";
    EXPECT_EQ(rtf::Write(doc), rtf::Write(*reference)) << text.size() << " bytes";
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.availableUndoSteps(), 0);
  }
  EXPECT_EQ(rtf::DocumentText(*straight(rtf)), rtf::PlainText(rtf));
}

// The start is the whole text when it is short, and otherwise a start of it,
// cut after a paragraph.
TEST(LongText, ReadStartIsTheStart) {
  const QByteArray shortText = lesson(30);
  QTextDocument out;
  out.setPlainText("what was there");
  rtf::ReadStart(shortText, out, 1 << 20);
  EXPECT_EQ(rtf::Write(out), rtf::Write(*straight(shortText)));
  EXPECT_FALSE(out.isModified());
  EXPECT_TRUE(out.isUndoRedoEnabled()) << "the reading is no step to undo, and leaves undo on";
  EXPECT_EQ(out.availableUndoSteps(), 0);

  const QByteArray rtf = lesson(6000);
  const QString text = rtf::DocumentText(*straight(rtf));
  rtf::ReadStart(rtf, out, 3000);
  const QString start = rtf::DocumentText(out);
  EXPECT_GT(start.size(), 3000);
  EXPECT_LT(start.size(), 3000 + 500);
  EXPECT_TRUE(text.startsWith(start)) << start.right(80).toStdString();
  EXPECT_NE(start.size(), text.size());
}

// The document read on another thread is the one read here, set up as asked,
// its tables fitted to the width, and handed to this thread.
TEST(LongText, BackgroundReadGivesTheWholeDocument) {
  const QByteArray rtf = lesson(8000);
  auto reference = straight(rtf);
  reference->setDocumentMargin(7);
  ASSERT_TRUE(rtf::FitTables(*reference, 300));
  rtf::BackgroundRead read(
      rtf, [](QTextDocument& d) { d.setDocumentMargin(7); }, 300, QThread::currentThread());
  QElapsedTimer clock;
  clock.start();
  while (!read.Done() && clock.elapsed() < 60000) QThread::msleep(5);
  ASSERT_TRUE(read.Done());
  const std::unique_ptr<QTextDocument> doc(read.Take());
  ASSERT_TRUE(doc);
  EXPECT_EQ(read.Take(), nullptr);
  EXPECT_EQ(doc->thread(), QThread::currentThread());
  EXPECT_EQ(doc->documentMargin(), 7);
  EXPECT_EQ(rtf::DocumentText(*doc), rtf::DocumentText(*reference));
  EXPECT_EQ(rtf::Write(*doc), rtf::Write(*reference));
  EXPECT_EQ(tableWidths(*doc), tableWidths(*reference));
  EXPECT_TRUE(tableWidths(*doc).contains(100));
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->availableUndoSteps(), 0);
}

// How far a background reading got: the characters the document took in,
// reported on the reading's thread as its edit ends.
std::function<void(QTextDocument&)> countAdded(const std::shared_ptr<std::atomic<int>>& added) {
  return [added](QTextDocument& d) {
    QObject::connect(&d, &QTextDocument::contentsChange, [added](int, int, int n) {
      if (n > *added) *added = n;
    });
  };
}

// A read dropped before its end stops where it is, at once or later.
TEST(LongText, BackgroundReadDroppedBeforeTheEnd) {
  const QByteArray rtf = lesson(40000);
  auto whole = std::make_shared<std::atomic<int>>(0);
  {
    rtf::BackgroundRead read(rtf, countAdded(whole), 500, QThread::currentThread());
    delete read.Take();
  }
  ASSERT_GT(*whole, 40000);
  for (int wait : {0, 30}) {
    SCOPED_TRACE(wait);
    auto added = std::make_shared<std::atomic<int>>(0);
    {
      rtf::BackgroundRead read(rtf, countAdded(added), 500, QThread::currentThread());
      QThread::msleep(wait);
      EXPECT_FALSE(read.Done());
    }
    EXPECT_LT(*added, *whole) << "the reading went on to the end";
  }
}

// A document read only to be shown leaves out the character formats that
// the blocks at table marks (the first block of a cell, the block after a
// table) would keep for typing, and looks as the one read for editing does:
// the same blocks with the same formats, the same runs of text with the
// same formats, the same pixels. A cell whose first run has a highlight
// takes its background from it, and keeps it.
TEST(LongText, ShownDocumentLooksAsTheEditedOne) {
  const QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
      "{\\f1\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}\\f0\\fs21 "
      "before\\par"
      "\\trowd\\cellx2000\\cellx5000\\cellx8000\\pard\\intbl{\\f1\\fs32 big} first\\cell"
      "{\\highlight2 marked} cell\\cell\\cell\\row"
      "\\trowd\\cellx2000\\cellx5000\\cellx8000\\pard\\intbl{\\b\\cf1 bold red}\\par second para\\cell"
      "{\\super up}\\cell\\'d6\\'d0\\'ce\\'c4\\cell\\row"
      "\\pard{\\f1\\fs40 after the table}\\par"
      "\\trowd\\cellx3000\\pard\\intbl one\\cell\\row"
      "\\pard\\par"
      "\\trowd\\cellx3000\\pard\\intbl{\\i last}\\cell\\row"
      "\\pard}";
  QTextDocument edited, shown;
  rtf::detail::ReadInto(rtf, edited, nullptr, false);
  rtf::detail::ReadInto(rtf, shown, nullptr, true);
  EXPECT_EQ(rtf::Write(shown), rtf::Write(edited));
  EXPECT_EQ(rtf::DocumentText(shown), rtf::DocumentText(edited));
  ASSERT_EQ(shown.blockCount(), edited.blockCount());
  for (QTextBlock a = shown.begin(), b = edited.begin(); a.isValid(); a = a.next(), b = b.next()) {
    EXPECT_EQ(a.text(), b.text());
    EXPECT_EQ(a.blockFormat(), b.blockFormat()) << a.text().toStdString();
    QTextBlock::iterator i = a.begin(), j = b.begin();
    for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
      EXPECT_EQ(i.fragment().text(), j.fragment().text());
      EXPECT_EQ(i.fragment().charFormat(), j.fragment().charFormat()) << i.fragment().text().toStdString();
    }
    EXPECT_TRUE(i.atEnd() && j.atEnd()) << a.text().toStdString();
  }
  EXPECT_LT(shown.allFormats().size(), edited.allFormats().size());

  auto draw = [](QTextDocument& doc) {
    doc.setTextWidth(600);
    QImage img(600, int(doc.size().height()) + 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    doc.drawContents(&p);
    return img;
  };
  const QImage a = draw(shown);
  const QImage b = draw(edited);
  EXPECT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b);
  // The highlighted cell is painted yellow beyond its text, in both.
  const QTextTable* table = nullptr;
  for (QTextFrame* f : shown.rootFrame()->childFrames())
    if (!table) table = qobject_cast<QTextTable*>(f);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->cellAt(0, 1).format().background().color(), QColor(255, 255, 0));
}

}  // namespace
