// Inputs the fuzzer found, each kept as a case: the document and the plain
// text agree, and the RTF the writer makes of the document reads back to
// the same text.
#include <QTextDocument>
#include <gtest/gtest.h>

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

namespace {

struct Finding {
  const char* name;
  QByteArray rtf;
};

class FuzzFindings : public ::testing::TestWithParam<Finding> {};

TEST_P(FuzzFindings, ReadAndWrittenAgree) {
  const QByteArray& in = GetParam().rtf;
  QTextDocument doc;
  rtf::ReadIntoDocument(in, doc);
  const QString text = rtf::DocumentText(doc);
  EXPECT_EQ(rtf::PlainText(in), text);
  QTextDocument back;
  rtf::ReadIntoDocument(rtf::Write(doc), back);
  EXPECT_EQ(rtf::DocumentText(back).toStdString(), text.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FuzzFindings,
    ::testing::Values(
        // The writer lost a high surrogate without its low one.
        Finding{"lone_surrogate", "{\\rtf1 A\\u-10179?\\u-1803?B}"},
        // A label longer than the limit was cut in one reading and not in the other.
        Finding{"long_label", "{\\rtf1{\\pntext " + QByteArray(300, 'x') + "\\u8364?}W}"},
        Finding{"long_label_in_pieces", "{\\rtf1{\\pntext " + QByteArray("\\u20013?").repeated(300) + "}W}"},
        // A paragraph of a label alone at the end of the file was dropped.
        Finding{"label_alone_at_end", "{\\rtf{\\listtext\nb}\\\r"},
        // The list level was not written.
        Finding{"label_level", "{\\rtf{\\listtext\nb}\\ilvl1"},
        // An object replacement character given as \u made the last block look empty to the writer.
        Finding{"object_character_in_text", "{\\rtf\\\n\\u65532"},
        // A list level read after a nested list table had no level to write into.
        Finding{"list_groups_out_of_order",
                "{\\rtf\\listtable\\list\\listlevel{\\listtable{\\list}}\\levelstartat1{\\leveltext x;}"},
        // Letters in a Symbol-font label (not mapped, as a label's level text is
        // not) were written as bytes, which the reader then took as Greek.
        Finding{"letters_in_a_symbol_label",
                "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'05word;}\\f1}"
                "\\listid1}}"
                "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1{\\pntext\\f1 "
                "word\\tab}item\\par}"},
        // Footnotes and a kept header in a cell and a table of their own.
        Finding{"notes_and_kept_groups_in_tables",
                "{\\rtf1\\trowd\\cellx900\\pard\\intbl a{\\chftn{\\footnote{\\chftn} n\\cell x\\row}}\\cell"
                "{\\header h}\\row b{\\*\\nesttableprops t\\nestcell\\nestrow}}"},
        // A header word in the middle of another group kept that group's text before it.
        Finding{"kept_word_midway_in_a_group", "{\\rtf1 a{\\leveltext \\'0\\footerr{\\levelnt x;}}b}"},
        // A control character in a font's name: the name read was not "Symbol", the name written was.
        // A list override opened inside an \lfolevel left the level's words no level to write into.
        Finding{"override_inside_an_lfolevel",
                "{\\rtf1{\\*\\listoverridetable{\\listoverride\\listid1{\\lfolevel{\\listoverridetable{"
                "\\listoverride}}"
                "\\listoverridestartat\\listoverrideformat\\levelstartat3}\\ls1}}x}"},
        // A backslash in a Symbol-font run was written as an escaped byte, read again as the sign ∴.
        Finding{"backslash_in_a_symbol_run",
                "{\\rtf1{\\fonttbl{\\f0 Arial;}}a{\\f0 \\\\x}{\\fonttbl{\\f0\\fcharset2 Symbol;}}}"},
        Finding{"control_character_in_a_symbol_name",
                "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Sym\\'01bol;}}a{\\f1 =etar}}"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
