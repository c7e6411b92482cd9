// The rich-text box: streaming through the callbacks, the file operations
// and their errors, the reading style and the screen-line operations.
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include "widgets/RtfEdit.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "rtf/rtfreader.h"
#include "platform/syscolors.h"
#include "testutil.h"

namespace {

// An RTF string of exactly n bytes (n >= 8) that shows n - 8 letters.
QByteArray rtfOfSize(int n) {
  // The frame takes 8 bytes, 7 for the opening word with its delimiting space and 1 for the
  // closing brace, so n = 17 leaves 9 letters. Below 8 the string would still be 8 bytes long and
  // the size check would fail.
  QByteArray s = "{\\rtf1 " + QByteArray(n - 8, 'x') + "}";
  EXPECT_EQ(s.size(), n);
  return s;
}

// The cookie of recordingFeed: the input still to be read, and the byte count each call handed
// over, the final 0 included.
struct FeedLog {
  QByteArray text;
  std::vector<long> counts;
};

// Wraps FeedCallback to log its calls. FeedCallback takes its cookie as a pointer to the string
// itself, so the address of text is passed on, not that of the log. The count is read after the
// call because the callback writes it.
unsigned long recordingFeed(quintptr cookie, unsigned char* buf, long cb, long* pcb) {
  auto* log = reinterpret_cast<FeedLog*>(cookie);
  const unsigned long r = CRtfEdit::FeedCallback(reinterpret_cast<quintptr>(&log->text), buf, cb, pcb);
  log->counts.push_back(*pcb);
  return r;
}

// An input of size bytes and the counts the callback must report for it with chunks of 16 bytes.
struct ChunkCase {
  const char* name;
  int size;
  std::vector<long> counts;
};

class FeedChunks : public ::testing::TestWithParam<ChunkCase> {};

// Streams a string in 16 bytes at a time and checks the sequence of reads, the total returned by
// StreamIn and the text that arrives, so a chunk border inside the letters may neither lose nor
// double a byte.
TEST_P(FeedChunks, CallbackServesTheCapacity) {
  const ChunkCase& c = GetParam();
  CRtfEdit box;
  box.SetStreamChunkSize(16);
  FeedLog log;
  // rtfOfSize cannot make fewer than 8 bytes, so the empty input is built apart.
  log.text = c.size == 0 ? QByteArray() : rtfOfSize(c.size);
  const QByteArray original = log.text;
  EDITSTREAM es;
  es.dwCookie = reinterpret_cast<quintptr>(&log);
  es.pfnCallback = &recordingFeed;
  EXPECT_EQ(box.StreamIn(SF_RTF, es), c.size);
  EXPECT_EQ(es.dwError, 0u);
  EXPECT_EQ(log.counts, c.counts);
  EXPECT_TRUE(log.text.isEmpty());  // consumed from the front to the end
  EXPECT_EQ(box.toPlainText(), QString(c.size == 0 ? 0 : c.size - 8, 'x'));
}

// Sizes around multiples of 16. A full chunk does not tell the reader that the input is over, so
// 32 bytes take 16, 16 and a closing 0. A short chunk does not end the stream either: 56 bytes
// give 16, 16, 16, 8 and then 0.
INSTANTIATE_TEST_SUITE_P(Cases, FeedChunks,
                         ::testing::Values(ChunkCase{"empty", 0, {0}},
                                           ChunkCase{"exactly_capacity", 16, {16, 0}},
                                           ChunkCase{"one_more", 17, {16, 1, 0}},
                                           ChunkCase{"three_and_a_half", 56, {16, 16, 16, 8, 0}},
                                           ChunkCase{"two_exact", 32, {16, 16, 0}}),
                         [](const auto& i) { return std::string(i.param.name); });

// The string is the only state between calls: each call copies up to the capacity and cuts those
// bytes off the front, so 10 letters with room for 4 leave 6 for the next call.
TEST(FeedCallback, ReplacesTheStringByWhatIsLeft) {
  QByteArray s = "abcdefghij";
  unsigned char buf[4];
  // Starts at a value the callback cannot report, so a count that was never written shows up.
  long n = -1;
  EXPECT_EQ(CRtfEdit::FeedCallback(reinterpret_cast<quintptr>(&s), buf, 4, &n), 0u);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 4), "abcd");
  EXPECT_EQ(s, "efghij");
}

struct CollectLog {
  QByteArray out;
  std::vector<long> sizes;
};

// The counterpart of recordingFeed for output. Here cb is how many bytes the box offers, an input,
// so it can be logged before CollectCallback appends them to out.
unsigned long recordingCollect(quintptr cookie, unsigned char* buf, long cb, long* pcb) {
  auto* log = reinterpret_cast<CollectLog*>(cookie);
  log->sizes.push_back(cb);
  return CRtfEdit::CollectCallback(reinterpret_cast<quintptr>(&log->out), buf, cb, pcb);
}

// Collects the RTF in pieces and compares it with GetRtf, which must give the same bytes whatever
// the chunk size. The return value of StreamOut is the total over all pieces.
TEST(CollectCallback, ChunksAddUpToTheRtf) {
  CRtfEdit box;
  box.SetRtf("{\\rtf1 some text that is longer than one chunk\\par second}");
  box.SetStreamChunkSize(16);
  CollectLog log;
  EDITSTREAM es;
  es.dwCookie = reinterpret_cast<quintptr>(&log);
  es.pfnCallback = &recordingCollect;
  const long n = box.StreamOut(SF_RTF, es);
  EXPECT_EQ(log.out, box.GetRtf());
  EXPECT_EQ(n, log.out.size());
  // At least three pieces, so the loop below has more than one full chunk to look at.
  ASSERT_GT(log.sizes.size(), 2u);
  // All pieces but the last must fill the chunk; the last holds the remainder, 1 to 16 bytes, and
  // is checked after the loop. An empty piece at the end is thus not allowed.
  for (size_t i = 0; i + 1 < log.sizes.size(); ++i) EXPECT_EQ(log.sizes[i], 16);
  EXPECT_GT(log.sizes.back(), 0);
  EXPECT_LE(log.sizes.back(), 16);
}

// Fails on its first call without delivering a byte. It ignores the cookie, which is why the test
// using it sets none.
unsigned long failingFeed(quintptr, unsigned char*, long, long* pcb) {
  *pcb = 0;
  // Any number but 0 means failure; the test looks for this same one in dwError.
  return 7;
}

TEST(StreamIn, CallbackErrorIsReported) {
  CRtfEdit box;
  EDITSTREAM es;
  es.pfnCallback = &failingFeed;
  box.StreamIn(SF_RTF, es);
  EXPECT_EQ(es.dwError, 7u);
}

// The first load makes sure there is something to remove, since a new box is empty anyway.
TEST(SetRtf, EmptyStringEmptiesTheBox) {
  CRtfEdit box;
  box.SetRtf("{\\rtf1 something}");
  EXPECT_FALSE(box.document()->isEmpty());
  box.SetRtf(QByteArray());
  EXPECT_TRUE(box.document()->isEmpty());
}

// An empty box still gives a complete RTF header. Read back, it must not leave a stray paragraph,
// so the other box is filled first and has to end up empty.
TEST(GetRtf, EmptyBoxGivesTheRtfOfAnEmptyDocument) {
  CRtfEdit box;
  const QByteArray rtf = box.GetRtf();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0"));
  CRtfEdit other;
  other.SetRtf("{\\rtf1 x}");
  other.SetRtf(rtf);
  EXPECT_TRUE(other.document()->isEmpty());
}

// Round trip through a file with Chinese in both the text and the file name, and with two
// paragraphs, so the encoding of each and the paragraph break are covered together.
TEST(GetRtf, TypedChineseTextSurvivesSaveAndLoad) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  CRtfEdit sheet;
  sheet.setPlainText(QString::fromUtf8("我的答案：A B C\n第二行"));
  // The file functions take a path in GBK bytes with backslashes, while TempLibrary is asked for
  // the Unicode name with slashes. That the file is found proves both conversions.
  SaveRtfFile(sheet, gbk("u_Folder\\第一课.rtf"));
  EXPECT_TRUE(lib.exists(QString::fromUtf8("u_Folder/第一课.rtf")));
  CRtfEdit again;
  LoadRtfFile(again, gbk("u_Folder\\第一课.rtf"), RtfOpen::MustExist);
  EXPECT_EQ(again.toPlainText(), QString::fromUtf8("我的答案：A B C\n第二行"));
}

// A missing file is created with no bytes at all, not with the RTF of an empty document. The next
// load then finds a file of zero length and must treat it as an empty text, not as an error.
TEST(LoadRtfFile, CreateIfMissingLeavesAnEmptyFile) {
  TempLibrary lib;
  lib.mkdir("reading");
  CRtfEdit box;
  box.SetRtf("{\\rtf1 old}");
  LoadRtfFile(box, "reading\\missing_Ans.rtf", RtfOpen::CreateIfMissing);
  EXPECT_TRUE(box.document()->isEmpty());
  ASSERT_TRUE(lib.exists("reading/missing_Ans.rtf"));
  EXPECT_TRUE(lib.read("reading/missing_Ans.rtf").isEmpty());
  // Filled again, so that the second load has to empty the box itself.
  box.SetRtf("{\\rtf1 old}");
  LoadRtfFile(box, "reading\\missing_Ans.rtf", RtfOpen::CreateIfMissing);  // reads the empty file
  EXPECT_TRUE(box.document()->isEmpty());
}

// CreateIfMissing must not truncate a file that is there, hence the comparison of its bytes
// afterwards. The closing \par ends the paragraph and adds no empty one to the text.
TEST(LoadRtfFile, ReadsAnExistingFileUnchanged) {
  TempLibrary lib;
  const QByteArray content = "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4\\par}";
  lib.write("guider/a.rtf", content);
  CRtfEdit box;
  LoadRtfFile(box, "guider\\a.rtf", RtfOpen::CreateIfMissing);
  EXPECT_EQ(box.toPlainText(), QString::fromUtf8("中文"));
  EXPECT_EQ(lib.read("guider/a.rtf"), content);
}

// A load that must fail: the policy and path that go in, the cause the FileError must carry and a
// piece of the message the user sees.
struct ErrorCase {
  const char* name;
  RtfOpen policy;
  const char* path;
  FileCause cause;
  const char* message;  // UTF-8, the path standing for %1 is checked separately
};

class LoadErrors : public ::testing::TestWithParam<ErrorCase> {};

// Loads twice, first bare to look at the exception, then inside WithFileErrorsReported, which
// turns the same exception into one message and returns false.
TEST_P(LoadErrors, FileErrorStopsAndLeavesTheBox) {
  const ErrorCase& c = GetParam();
  TempLibrary lib;
  lib.mkdir("reading");
  lib.mkdir("reading/folder.rtf");  // a folder where the file should be: denied to anyone, root too
  CRtfEdit box;
  box.SetRtf("{\\rtf1 kept}");
  try {
    LoadRtfFile(box, c.path, c.policy);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.cause(), c.cause);
    EXPECT_EQ(e.path(), QByteArray(c.path));
  }
  // The old text must still be there, so a load may not empty the box before it knows that the
  // file can be opened.
  EXPECT_EQ(box.toPlainText(), "kept");
  // Has to exist before the reporting call, as it collects the messages shown from here on.
  MessageRecorder rec;
  EXPECT_FALSE(WithFileErrorsReported([&] { LoadRtfFile(box, c.path, c.policy); }));
  ASSERT_EQ(rec.messages().size(), 1u);
  EXPECT_EQ(rec.messages()[0].icon, MsgIcon::Stop);
  EXPECT_TRUE(rec.messages()[0].text.contains(QString::fromUtf8(c.message)))
      << rec.messages()[0].text.toStdString();
  EXPECT_EQ(box.toPlainText(), "kept");
}

// The folder of the first path exists and the file does not, which is an error under MustExist.
// CreateIfMissing makes files but no folders, so the second path is a bad one. The third names a
// folder, which cannot be opened as a file.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadErrors,
    ::testing::Values(ErrorCase{"must_exist_missing", RtfOpen::MustExist, "reading\\gone.rtf",
                                FileCause::FileNotFound, "没有找到"},
                      ErrorCase{"missing_folder", RtfOpen::CreateIfMissing, "nofolder\\a.rtf",
                                FileCause::BadPath, "中包含无效的路径。"},
                      ErrorCase{"access_denied", RtfOpen::CreateIfMissing, "reading\\folder.rtf",
                                FileCause::AccessDenied, "的存取被拒绝。"}),
    [](const auto& i) { return std::string(i.param.name); });

// A failed load under MustExist must have no side effect on the disk.
TEST(LoadRtfFile, MustExistMissingLeavesNoFile) {
  TempLibrary lib;
  lib.mkdir("reading");
  CRtfEdit box;
  EXPECT_THROW(LoadRtfFile(box, "reading\\gone.rtf", RtfOpen::MustExist), FileError);
  EXPECT_FALSE(lib.exists("reading/gone.rtf"));
}

// Covers a new file, a folder that is missing and the overwriting of a file. The failed save in
// between must leave the other file as it was.
TEST(SaveRtfFile, WritesGetRtfAndFailsOnAMissingFolder) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  CRtfEdit box;
  SaveRtfFile(box, "u_Folder\\empty.rtf");
  EXPECT_EQ(lib.read("u_Folder/empty.rtf"), box.GetRtf());  // an empty box still writes RTF
  box.SetRtf("{\\rtf1 new}");
  lib.write("u_Folder/keep.rtf", "old content");
  try {
    SaveRtfFile(box, "gone_Folder\\x.rtf");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.cause(), FileCause::BadPath);
  }
  EXPECT_EQ(lib.read("u_Folder/keep.rtf"), "old content");
  // The new RTF replaces the old content whole; nothing of it may remain behind the new bytes.
  SaveRtfFile(box, "u_Folder\\keep.rtf");
  EXPECT_EQ(lib.read("u_Folder/keep.rtf"), box.GetRtf());
}

// The selection is made before the style is applied, because the style is expected to move the
// caret to the start. The colour is checked twice, in the palette and in what is painted.
TEST(ReadingStyle, BackgroundCaretAndSelectionOption) {
  CRtfEdit box;
  box.resize(200, 120);
  box.SetRtf("{\\rtf1 Some text to select}");
  box.SetSel(2, 6);
  ApplyReadingStyle(box);
  EXPECT_TRUE(box.GetOptions() & ECO_SAVESEL);
  long s = -1, e = -1;
  box.GetSel(s, e);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(box.palette().color(QPalette::Base), QColor(234, 234, 208));
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const QImage shot = box.grab().toImage();
  // A point near the lower right corner, which the single short line at the top does not reach, so
  // the pixel shows the background.
  EXPECT_EQ(shot.pixelColor(shot.width() - 30, shot.height() - 10), QColor(234, 234, 208));
  // A second XOR takes the option off again, as the control does.
  box.SetOptions(ECOOP_XOR, ECO_SAVESEL);
  EXPECT_FALSE(box.GetOptions() & ECO_SAVESEL);
}

// Read-only stops typing but not loading: SetRtf still fills the box, and the key pressed
// afterwards changes nothing. The keyboard flag is checked because the read-only state of a
// QTextEdit does not include it by itself.
TEST(ReadOnly, KeepsKeyboardSelection) {
  CRtfEdit box;
  box.SetReadOnly(true);
  EXPECT_TRUE(box.isReadOnly());
  EXPECT_TRUE(box.GetOptions() & ECO_READONLY);
  EXPECT_TRUE(box.textInteractionFlags() & Qt::TextSelectableByKeyboard);
  box.SetRtf("{\\rtf1 abc}");
  QTest::keyClick(&box, Qt::Key_A);
  EXPECT_EQ(box.toPlainText(), "abc");
}

// A passage that wraps at the box's width into many screen lines.
QByteArray passage(int paragraphs) {
  QByteArray r =
      "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0\\fs20 ";
  for (int p = 0; p < paragraphs; ++p) {
    r += "Paragraph " + QByteArray::number(p) +
         " has words enough to wrap over several lines in a narrow box, with \\'d6\\'d0\\'ce\\'c4 too.\\par ";
  }
  // The text after the last \par is a paragraph too, so passage(30) has 31.
  return r + "last}";
}

// Screen lines come from the layout at the actual width, so the box is sized, filled and shown
// before a test asks for them.
class ScreenLines : public ::testing::Test {
 protected:
  void SetUp() override {
    box.resize(260, 200);
    box.SetReadOnly(true);
    box.SetRtf(passage(30));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  }
  CRtfEdit box;
};

// Walks the lines once and checks that the line functions agree: LineFromChar undoes LineIndex,
// and the texts joined give the whole passage.
TEST_F(ScreenLines, LinesCoverTheTextInOrder) {
  const int n = box.GetLineCount();
  EXPECT_GT(n, 31 * 2);  // every paragraph wraps
  QString joined;
  int blocks = 0;
  for (int i = 0; i < n; ++i) {
    const int start = box.LineIndex(i);
    ASSERT_GE(start, 0);
    EXPECT_EQ(box.LineFromChar(start), i);
    // LineLength takes a character position, not a line number, so it is given the line's start.
    EXPECT_EQ(box.LineLength(start), box.LineText(i).size());
    if (i + 1 < n) {
      const int next = box.LineIndex(i + 1);
      // Two lines of one paragraph follow each other directly, while a paragraph break takes one
      // position of its own. A line of 20 characters from 0 is followed by 20 inside a paragraph
      // and by 21 after its end.
      const bool paragraphEnd = box.document()->findBlock(start) != box.document()->findBlock(next);
      EXPECT_EQ(next, start + box.LineText(i).size() + (paragraphEnd ? 1 : 0)) << i;
      blocks += paragraphEnd;
    }
    joined += box.LineText(i);
  }
  // One break between each two of the 31 paragraphs.
  EXPECT_EQ(blocks, 30);
  EXPECT_EQ(box.LineIndex(n), -1);
  // LineText gives no line ends, so the paragraph breaks are removed before comparing.
  QString all = box.toPlainText();
  all.remove(u'\n');
  EXPECT_EQ(joined, all);
}

// The wrap decides which line holds the Chinese words, so the first one that has them is searched
// for; reaching the end of the loop is a failure.
TEST_F(ScreenLines, GetLineGivesGbkBytes) {
  for (int i = 0; i < box.GetLineCount(); ++i) {
    const QString t = box.LineText(i);
    if (t.contains(QString::fromUtf8("中文"))) {
      EXPECT_EQ(box.GetLine(i), cp936::fromText(t));
      EXPECT_TRUE(box.GetLine(i).contains("\xd6\xd0\xce\xc4"));
      return;
    }
  }
  FAIL() << "no line with Chinese text";
}

TEST_F(ScreenLines, LineScrollAndScrollToTop) {
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
  box.LineScroll(5);
  EXPECT_EQ(box.GetFirstVisibleLine(), 5);
  box.LineScroll(-2);
  EXPECT_EQ(box.GetFirstVisibleLine(), 3);
  ScrollToTop(box);
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
  EXPECT_EQ(box.verticalScrollBar()->value(), 0);
  // Past the end: the last line goes to the top and stays there on a resize.
  box.LineScroll(100000);
  EXPECT_EQ(box.GetFirstVisibleLine(), box.GetLineCount() - 1);
  box.resize(270, 200);
  // Lets work queued by the resize finish, so that it cannot move the view after ScrollToTop.
  QCoreApplication::processEvents();
  ScrollToTop(box);
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
}

TEST(ScreenLinesShort, PassageThatFitsStillScrollsItsLastLineUp) {
  // 26 lines in a box tall enough for all of them: a scroll of 25 lines
  // leaves the last line at the top, as the pacing of the speed-reading
  // page expects.
  CRtfEdit box;
  QByteArray r = "{\\rtf1 ";
  for (int i = 0; i < 26; ++i) r += "line " + QByteArray::number(i) + (i < 25 ? "\\par " : "");
  box.SetRtf(r + "}");
  box.resize(300, 900);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  ASSERT_EQ(box.GetLineCount(), 26);
  box.LineScroll(25, 0);
  EXPECT_EQ(box.GetFirstVisibleLine(), 25);
  EXPECT_EQ(box.GetLineCount() - box.GetFirstVisibleLine(), 1);
}

// An empty document has one line, starting at 0 with length 0. It is also the last line, so
// scrolling down by 3 stays on it.
TEST(ScreenLinesShort, EmptyBoxHasOneLine) {
  CRtfEdit box;
  box.show();
  EXPECT_EQ(box.GetLineCount(), 1);
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
  EXPECT_EQ(box.LineIndex(0), 0);
  EXPECT_EQ(box.LineLength(0), 0);
  EXPECT_TRUE(box.GetLine(0).isEmpty());
  box.LineScroll(3);
  EXPECT_EQ(box.GetFirstVisibleLine(), 0);
}

}  // namespace

namespace {

// The selection is set after ApplyReadingStyle, which would clear it. Characters 7 to 11 are the
// word after "answer "; they must stay selected while the line edit has the focus and when Tab
// returns it.
TEST(ReadingStyle, SelectionKeptWhileUnfocusedAndWhenTabbedBack) {
  QWidget window;
  // Created before the box, because Qt's tab order follows the order of creation: Tab from here
  // goes to the box.
  auto* other = new QLineEdit(&window);
  auto* box = new CRtfEdit(&window);
  box->move(0, 40);
  box->resize(200, 100);
  box->SetRtf("{\\rtf1 answer text the user typed}");
  ApplyReadingStyle(*box);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  box->setFocus();
  box->SetSel(7, 11);
  other->setFocus();
  QTest::keyClick(other, Qt::Key_Tab);  // back into the box
  long s = -1, e = -1;
  box->GetSel(s, e);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(e, 11);
}

}  // namespace

namespace {

// An answer key's table of three columns, 600 pixels wide in the file.
const char* kWideTable =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Key\\par"
    "\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl 1. A\\cell "
    "The passage says the library opens at nine in the morning and closes late\\cell 2. C\\cell\\row"
    "\\pard after\\par}";

class FittedTable : public ::testing::TestWithParam<bool> {};  // read-only or editable

// Checks both directions of the fitting: shrunk to a narrow box and back to its own width in a
// wide one. The file's widths must survive either way.
TEST_P(FittedTable, WiderThanTheBoxSharesItsWidthAndWraps) {
  CRtfEdit box;
  box.SetReadOnly(GetParam());
  box.resize(320, 300);
  box.show();
  box.SetRtf(kWideTable);
  QCoreApplication::processEvents();
  // The root frame may have child frames that are not tables, so the first one that casts is
  // taken, and null if there is none.
  auto tableOf = [&] {
    for (QTextFrame* f : box.document()->rootFrame()->childFrames())
      if (auto* t = qobject_cast<QTextTable*>(f)) return t;
    return static_cast<QTextTable*>(nullptr);
  };
  QTextTable* t = tableOf();
  ASSERT_NE(t, nullptr);
  auto* layout = box.document()->documentLayout();
  // The document margin lies on both sides of the text. The table must fill what remains, with a
  // little room for rounding.
  const double avail = box.viewport()->width() - 2 * box.document()->documentMargin();
  EXPECT_LE(layout->frameBoundingRect(t).width(), avail + 0.5);
  EXPECT_GE(layout->frameBoundingRect(t).width(), avail - 2);
  // The columns keep the file's proportions (three equal ones), and the long answer wraps.
  const double c0 = layout->blockBoundingRect(t->cellAt(0, 0).firstCursorPosition().block()).width();
  const double c1 = layout->blockBoundingRect(t->cellAt(0, 1).firstCursorPosition().block()).width();
  EXPECT_NEAR(c0, c1, 1.0);
  EXPECT_GT(t->cellAt(0, 1).firstCursorPosition().block().layout()->lineCount(), 1);
  EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
  // Fitting the table is layout, not an edit by the user, so it may not mark the document as
  // changed.
  EXPECT_FALSE(box.document()->isModified());

  // In a box wide enough the table has its own width again, and it is saved with it.
  box.resize(900, 300);
  QCoreApplication::processEvents();
  // The table pointer from before the resize is still used, so fitting must change the table in
  // place. 9000 twips at 15 to the pixel are 600; the tolerance leaves room for borders.
  EXPECT_NEAR(layout->frameBoundingRect(t).width(), 600, 30);
  // Narrowed again before saving, so that the written widths must be those of the file and not the
  // ones on the screen.
  box.resize(320, 300);
  QCoreApplication::processEvents();
  const QByteArray rtf = box.GetRtf();
  EXPECT_TRUE(rtf.contains("\\cellx3000")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\cellx9000")) << rtf.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Boxes, FittedTable, ::testing::Values(true, false), [](const auto& info) {
  return info.param ? std::string("ReadOnly") : std::string("Editable");
});

}  // namespace

// A picture of the text is drawn from its bytes when it is shown: the box
// shows its pixels, read-only or editable, after a save and load too.
TEST(Pictures, ShownInTheBox) {
  // The goal of 600 by 450 twips is 40 by 30 pixels, the picture's own size, so it is drawn
  // unscaled and exactly 1200 pixels are pure red.
  const QByteArray rtf = "{\\rtf1 before {\\pict\\pngblip\\picwgoal600\\pichgoal450 " +
                         PngHex(40, 30, QColor(255, 0, 0)) + "} after}";
  // Counts exact matches only; a pixel blended by scaling would not count.
  auto redPixels = [](const QImage& shot) {
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) n += shot.pixelColor(x, y) == QColor(255, 0, 0);
    return n;
  };
  for (bool readOnly : {true, false}) {
    CRtfEdit box;
    box.SetReadOnly(readOnly);
    box.resize(300, 200);
    box.SetRtf(rtf);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(redPixels(box.grab().toImage()), 40 * 30) << "read-only " << readOnly;
    box.SetRtf(box.GetRtf());
    EXPECT_EQ(redPixels(box.grab().toImage()), 40 * 30) << "read-only " << readOnly << ", saved and loaded";
  }
}
