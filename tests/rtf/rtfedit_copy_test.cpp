// What the rich-text box copies: what Qt's own text box copies of the same
// selection, in every format, even when it is read only after the box has
// changed its text, fitted its tables again, let the text be edited, or gone.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtGui/private/qzipreader_p.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "testutil.h"
#include "widgets/RtfEdit.h"

namespace {

using Formats = std::map<QString, QByteArray>;

const QString kOdf = QStringLiteral("application/vnd.oasis.opendocument.text");

// Every format's bytes; for the OpenDocument, a zip that carries the time it
// was written, the names and bytes of the files in it.
Formats contents(const QMimeData& m) {
  Formats r;
  for (const QString& f : m.formats()) {
    QByteArray data = m.data(f);
    if (f == kOdf) {
      QBuffer zip(&data);
      QZipReader reader(&zip);
      EXPECT_EQ(reader.status(), QZipReader::NoError);
      QByteArray files;
      for (const QZipReader::FileInfo& file : reader.fileInfoList())
        files += file.filePath.toUtf8() + '\n' + reader.fileData(file.filePath) + '\n';
      EXPECT_FALSE(files.isEmpty());
      // The zip reader works through the buffer on data itself, so data is replaced only once all
      // the files have been read out of it.
      data = files;
    }
    // The map sorts by format name, so the order in which a source lists its formats has no effect
    // on a comparison.
    r[f] = data;
  }
  return r;
}

// The box, and what Qt's text box would copy of its selection.
class Probe : public CRtfEdit {
 public:
  Formats qtCopy() const {
    // The qualified name skips virtual dispatch, so QTextEdit's own version runs even where the
    // box's class overrides it. The caller owns the result, and its bytes are read out here,
    // before anything can change the document.
    const std::unique_ptr<QMimeData> m(QTextEdit::createMimeDataFromSelection());
    return contents(*m);
  }
  void insert(const QMimeData& m) { insertFromMimeData(&m); }
};

QByteArray lesson() {
  // The ranges below find their ends by words in this text, and a search gives the first match.
  // "nine," with its comma occurs only in the coloured paragraph, while the cell has "nine in".
  // Rewording a line can move or lose a range.
  return "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
         "{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs24 "
         "{\\b Reading Practice} two\\par "
         "\\cf1 The \\i library\\i0  opens at nine, \\'d6\\'d0\\'ce\\'c4 too.\\cf0\\par "
         "\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl 1. A\\cell "
         "The passage says the library opens at nine in the morning\\cell 2. C\\cell\\row"
         "\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl 3. B\\cell 4. D\\cell 5. A\\cell\\row"
         "\\pard before {\\pict\\pngblip\\picwgoal300\\pichgoal150 " +
         PngHex(20, 10) + "} after\\par last line}";
}

struct Range {
  const char* name;
  // Gives the start and end as cursor positions, searched for in the loaded document, since tables
  // and the picture take up positions too.
  std::function<std::pair<int, int>(QTextDocument&)> find;
};

// Text that isn't found gives a null cursor and so -1, which the test's checks on from and to turn
// into a failure.
int at(QTextDocument& doc, const QString& text) { return doc.find(text).selectionStart(); }

// characterCount() includes the closing paragraph separator, so one less is the last position a
// cursor can take. The 7 is the length of "library".
const Range kRanges[] = {
    {"the whole text", [](QTextDocument& d) { return std::pair(0, d.characterCount() - 1); }},
    {"a word", [](QTextDocument& d) { return std::pair(at(d, "library"), at(d, "library") + 7); }},
    {"over paragraphs into a table",
     [](QTextDocument& d) { return std::pair(at(d, "opens"), at(d, "passage")); }},
    {"over a table", [](QTextDocument& d) { return std::pair(at(d, "nine,"), at(d, "after")); }},
    {"in a cell", [](QTextDocument& d) { return std::pair(at(d, "says"), at(d, "morning")); }},
    {"a picture", [](QTextDocument& d) { return std::pair(at(d, "before"), at(d, "last")); }},
};

struct Change {
  const char* name;
  // Takes the owning pointer by reference so that a change can destroy the box as well as alter
  // it.
  std::function<void(std::unique_ptr<Probe>&, int from, int to)> make;
};

// Types into the middle of what was selected.
void typeInto(Probe& box, int from, int to) {
  box.setFocus();
  // Equal ends leave a caret with no selection, so the keys insert and replace nothing: from 100
  // to 107 puts it at 103.
  box.SetSel((from + to) / 2, (from + to) / 2);
  QTest::keyClicks(&box, "typed");
}

const Change kChanges[] = {
    {"none", [](std::unique_ptr<Probe>&, int, int) {}},
    {"a new text", [](std::unique_ptr<Probe>& box, int, int) { box->SetRtf("{\\rtf1 another lesson}"); }},
    {"the tables fitted to a narrower box",
     [](std::unique_ptr<Probe>& box, int, int) {
       box->resize(220, 300);
       QCoreApplication::processEvents();
     }},
    {"an edit by a page",
     [](std::unique_ptr<Probe>& box, int, int) {
       // A cursor on the document edits it even while the box is read-only. It starts at position
       // 0, so the inserted word shifts all the text that was selected.
       QTextCursor c(box->document());
       c.insertText("marked ");
       c.select(QTextCursor::Document);
       QTextCharFormat f;
       f.setFontWeight(QFont::Bold);
       c.mergeCharFormat(f);
     }},
    {"made editable and typed into",
     [](std::unique_ptr<Probe>& box, int from, int to) {
       box->SetReadOnly(false);
       typeInto(*box, from, to);
     }},
    {"the box gone", [](std::unique_ptr<Probe>& box, int, int) { box.reset(); }},
};

class Copying : public ::testing::TestWithParam<std::tuple<Range, Change>> {};

// Runs for each pairing of 6 ranges and 6 changes, 36 cases. Qt's bytes are taken before the
// change, the clipboard's after it.
TEST_P(Copying, GivesWhatQtCopiedAtTheCopy) {
  const auto& [range, change] = GetParam();
  auto box = std::make_unique<Probe>();
  box->SetReadOnly(true);
  box->resize(700, 300);
  box->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
  box->SetRtf(lesson());
  const auto [from, to] = range.find(*box->document());
  ASSERT_GE(from, 0);
  ASSERT_GT(to, from);
  box->SetSel(from, to);
  const Formats qt = box->qtCopy();
  ASSERT_EQ(qt.size(), 4u);
  box->copy();
  change.make(box, from, to);
  // The clipboard keeps ownership of this object. The box may no longer exist here, so nothing
  // below uses it.
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  const Formats ours = contents(*copied);
  for (const auto& [format, data] : qt) {
    ASSERT_TRUE(ours.count(format)) << format.toStdString();
    EXPECT_EQ(ours.at(format), data) << format.toStdString();
  }
  // The loop shows that no format of Qt's is missing; equal sizes show that none was added.
  EXPECT_EQ(ours.size(), qt.size());
  EXPECT_FALSE(copied->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ReadOnlyBox, Copying,
                         ::testing::Combine(::testing::ValuesIn(kRanges), ::testing::ValuesIn(kChanges)),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in a case
                           // name, so a phrase such as "a word after a new text" goes through
                           // CaseName.
                           return CaseName(info.index, std::string(std::get<0>(info.param).name) + " after " +
                                                           std::get<1>(info.param).name);
                         });

// An editable box's copy is what was selected at the copy, whatever the user
// types after it.
TEST(CopyingEditable, TypingAfterTheCopyDoesNotReachIt) {
  Probe box;
  box.resize(700, 300);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.SetRtf(lesson());
  box.SetSel(0, box.document()->characterCount() - 1);
  const Formats qt = box.qtCopy();
  box.copy();
  typeInto(box, 0, box.document()->characterCount() - 1);
  // Without this, keys that never reached the box would let the comparison below pass.
  ASSERT_NE(box.document()->toPlainText().indexOf("typed"), -1);
  EXPECT_EQ(contents(*QGuiApplication::clipboard()->mimeData()), qt);
}

// A copy pasted into an answer sheet brings the same text and formats as Qt's.
TEST(CopyingEditable, PastedIntoASheet) {
  Probe lessonBox, sheet, reference;
  lessonBox.SetReadOnly(true);
  lessonBox.SetRtf(lesson());
  lessonBox.SetSel(0, lessonBox.document()->characterCount() - 1);
  lessonBox.copy();
  sheet.paste();
  QMimeData qt;
  // The lesson box's text and selection are unchanged since the copy, so this is still Qt's
  // version of what was pasted.
  for (const auto& [format, data] : lessonBox.qtCopy()) qt.setData(format, data);
  reference.insert(qt);
  EXPECT_EQ(sheet.document()->toHtml(), reference.document()->toHtml());
  // Two boxes left empty would also have equal HTML, so some of the lesson's text has to be there.
  EXPECT_NE(sheet.document()->toPlainText().indexOf("library opens"), -1);
}

}  // namespace
