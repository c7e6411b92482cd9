// The reader on small files, one case per kind of input it meets.
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "testutil.h"

namespace {

// A small RTF input and the exact text that both ways of reading must give.
struct TextCase {
  const char* name;
  QByteArray rtf;
  const char* text;  // UTF-8
};

// Puts a body into a document with a GBK font f0, a symbol font f1 and a Western font f2, and adds
// the closing brace. The body is a C string and would end at a NUL, so cases with binary data
// append their bytes outside.
QByteArray R(const char* body) {
  return QByteArray(
             "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
             "\\'cb\\'ce\\'cc\\'e5;}{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fswiss\\fcharset0 Arial;}}") +
         body + "}";
}

std::vector<TextCase> textCases() {
  // In the expected text a list item starts with four spaces for each level and its number or
  // bullet. A table shows one line per cell paragraph. Qt keeps a paragraph before and after each
  // table, hence the empty first line when the table opens the document. In the \bin4 case
  // chopped(1) takes off the brace added by R, so that the four raw bytes, a pair of braces, a NUL
  // and a backslash, follow the control word directly.
  return {
      {"paragraphs", R("Hello\\par World"), "Hello\nWorld"},
      {"final_par_adds_no_block", R("Hello\\par"), "Hello"},
      {"empty_paragraphs_kept", R("a\\par\\par b"), "a\n\nb"},
      {"gbk_hex_pairs_ansicpg936", R("\\f0 \\'d6\\'d0\\'ce\\'c4"), "中文"},
      {"gbk_raw_bytes", R(("\\f0 " + gbk("原始字节")).constData()), "原始字节"},
      {"gbk_pair_split_by_newline", R("\\f0 \\'d6\r\n\\'d0"), "中"},
      {"fcharset134_under_ansicpg1252",
       "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f1\\fnil\\fcharset134 "
       "\\'cb\\'ce\\'cc\\'e5;}}"
       "\\f0 Caf\\'e9 {\\f1 \\'d6\\'d0" +
           gbk("文") + "}}",
       "Café 中文"},
      {"ansi_font_in_chinese_document_is_cp1252", R("\\f2 na\\'efve \\'93q\\'94 \\'80"), "naïve “q” €"},
      {"no_font_table_uses_ansicpg", "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0}", "中"},
      {"u_with_uc1", R("\\uc1\\u20013?\\u25991?"), "中文"},
      {"u_with_uc2_gbk_fallback", R("\\uc2\\u20013\\'d6\\'d0x"), "中x"},
      {"u_with_uc0", R("\\uc0\\u20013x"), "中x"},
      {"u_negative", R("\\u-28647?"), "這"},
      {"uc_is_scoped_to_group", R("{\\uc2\\u20013\\'d6\\'d0}\\u25991?"), "中文"},
      {"u_fallback_stops_at_group_end", R("{\\uc4\\u20013 ab}cd"), "中cd"},
      {"u_surrogate_pair", R("\\u-10179?\\u-8704?"), "😀"},
      {"tab_and_line", R("a\\tab b\\line c"), "a\tb\nc"},
      {"special_characters", R("\\~\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet"),
       "\u00A0—–‘’“”•"},
      {"escaped_symbols", R("\\\\\\{\\}"), "\\{}"},
      {"control_symbol_line_end_is_par", R("a\\\r\nb"), "a\nb"},
      {"optional_hyphen_dropped", R("co\\-operate"), "cooperate"},
      {"hidden_text_dropped", R("a{\\v hidden}b"), "ab"},
      {"unknown_star_destination_skipped", R("a{\\*\\foo text {nested} more}b"), "ab"},
      {"unknown_word_ignored", R("a\\foobar b"), "ab"},
      {"known_destinations_skipped",
       R("{\\stylesheet{\\s1 Heading;}}{\\info{\\title T}{\\author A}}a{\\header h}b{\\footer f}c"
         "{\\*\\themedata 0011}{\\*\\datastore 0022}"),
       "abc"},
      // Notes follow the body, footnotes before endnotes; \chftn shows the note's number.
      {"notes_after_the_body",
       R("\\aftnnrlc a{\\super\\chftn}{\\footnote{\\super\\chftn} one\\par two}b{\\super\\chftn{\\footnote "
         "\\ftnalt{\\chftn} end}}"
         "c{\\chftn{\\footnote{\\chftn} three}}\\par d"),
       "a1bic2\nd\n1 one\ntwo\n2 three\ni end"},
      {"field_shows_result", R("{\\field{\\*\\fldinst {HYPERLINK \"http://x/\"}}{\\fldrslt {\\ul shown}}}"),
       "shown"},
      {"object_shows_result", R("{\\object\\objemb{\\*\\objclass Equation}{\\*\\objdata 0102}{\\result r}}"),
       "r"},
      {"shppict_read_nonshppict_skipped",
       R("a{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 00}}b"), "ab"},
      {"upr_reads_unicode_part", R("{\\upr{\\'b0\\'a1 ansi}{\\*\\ud{unicode}}}"), "unicode"},
      {"pntext_bullet",
       R("\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\fi-200\\li200 item\\par"),
       "    • item"},
      {"pn_numbers_made_when_no_pntext",
       R("\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}a\\par b\\par\\pard c"),
       "    3. a\n    4. b\nc"},
      {"pn_letters", R("\\pard{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta )}}a\\par b"), "    a) a\n    b) b"},
      {"listtable_numbering",
       R("{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{"
         "\\levelnumbers\\'01;}}"
         "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}}\\listid5}}"
         "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}}"
         "\\pard\\ls1 one\\par\\ls1\\ilvl1 sub\\par\\ls1\\ilvl0 two\\par"),
       "    1. one\n        a) sub\n    2. two"},
      {"listtext_without_list_table", R("{\\listtext\\pard\\plain\\f0 1.\\tab}\\pard\\ls9 x"), "    1. x"},
      {"table_at_start", R("\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row\\pard after"),
       "\nA\nB\nafter"},
      {"table_after_paragraph",
       R("x\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row\\pard y"), "x\nA\nB\ny"},
      {"table_two_rows_one_table",
       R("x\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell "
         "B\\cell\\row\\trowd\\cellx1000\\cellx2000\\intbl C\\cell "
         "D\\cell\\row\\pard y"),
       "x\nA\nB\nC\nD\ny"},
      {"table_cell_with_paragraphs", R("x\\par\\trowd\\cellx1000\\pard\\intbl A1\\par A2\\cell\\row\\pard y"),
       "x\nA1\nA2\ny"},
      {"table_rows_of_different_width",
       R("x\\par\\trowd\\cellx1000\\intbl A\\cell\\row\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl "
         "B\\cell C\\cell D\\cell\\row\\pard y"),
       "x\nA\nB\nC\nD\ny"},
      {"table_truncated", R("x\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B"), "x\nA\nB\n"},
      {"nested_cells_flattened",
       R("x\\par\\trowd\\cellx1000\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell\\nestrow "
         "a\\cell\\row\\pard"),
       "x\nn1\nn2\n\na\n"},
      {"picture_between_text", R("a{\\pict\\pngblip\\picwgoal300\\pichgoal300 89504e47}b"), "ab"},
      {"bin_data_with_braces_skipped",
       QByteArray(R("a{\\pict\\wmetafile8\\bin4 ").chopped(1)) + QByteArray("{}\0\\", 4) + "}b}", "ab"},
      {"bin_outside_picture_skipped", QByteArray("{\\rtf1 a\\bin3 {}}b}"), "ab"},
      {"mac_font_table_without_groups", "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;\\f1 Times;}\\f1 t}",
       "t"},
      {"page_and_sect_end_paragraphs", R("a\\page b\\sect c"), "a\nb\nc"},
      {"not_rtf_is_plain_gbk_text", gbk("第一行\r\n第二行\n"), "第一行\n第二行"},
      {"empty_input", QByteArray(), ""},
      {"empty_document", QByteArray("{\\rtf1}"), ""},
  };
}

class ReaderText : public ::testing::TestWithParam<TextCase> {};

// PlainText and ReadIntoDocument are two ways through the same input. Both are held to one
// expected text, so a change that affects just one of them fails here.
TEST_P(ReaderText, PlainTextAndDocumentAgree) {
  const TextCase& c = GetParam();
  const QString expected = QString::fromUtf8(c.text);
  EXPECT_EQ(rtf::PlainText(c.rtf), expected);
  QTextDocument doc;
  rtf::ReadIntoDocument(c.rtf, doc);
  EXPECT_EQ(rtf::DocumentText(doc), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderText, ::testing::ValuesIn(textCases()),
                         [](const ::testing::TestParamInfo<TextCase>& i) {
                           return std::string(i.param.name);
                         });

// Malformed input: whatever it is, the reader returns, keeps the text it
// could read and stays within a small multiple of the input in memory.
struct BrokenCase {
  // An input that breaks the format and a piece of text that must still come out. The exact text
  // is left open.
  const char* name;
  QByteArray rtf;
  const char* mustContain;
};

// Inputs cut off in the middle of a construct, with unbalanced braces, with numbers far out of
// range or with very many repeated parts. The 20000 pictures have goals of about 6667 pixels a
// side: an image of that size for each would not fit in memory. The input with a NUL gives its
// length, since a C string would end there.
std::vector<BrokenCase> brokenCases() {
  QByteArray deep = "{\\rtf1 ";
  // Nesting this deep would exhaust the stack of a reader that calls itself for each group. The
  // word in the middle and the balanced braces show that groups are still opened and closed.
  deep += QByteArray(200000, '{') + "deep" + QByteArray(200000, '}') + " after}";
  // The same without closing braces, so that the end of the input meets 300000 open groups.
  QByteArray deepUnclosed = "{\\rtf1 start" + QByteArray(300000, '{') + "x";
  return {
      {"truncated_in_control_word", "{\\rtf1 abc\\pa", "abc"},
      {"truncated_in_hex_pair", "{\\rtf1 abc\\'d", "abc"},
      {"truncated_in_picture", "{\\rtf1 abc{\\pict\\pngblip 89504e470d0a", "abc"},
      {"truncated_in_font_table", "{\\rtf1{\\fonttbl{\\f0 Ari", ""},
      {"extra_closing_brace_ends_document", "{\\rtf1 a}b}", "a"},
      {"unclosed_groups", "{\\rtf1 a{\\b b{\\i c", "abc"},
      {"deep_nesting", deep, "deep"},
      {"deep_nesting_unclosed", deepUnclosed, "start"},
      {"huge_numbers",
       "{\\rtf1 \\fs99999999999999999999 \\li-99999999999 \\cellx99999999999 \\u99999999999 \\uc99999 x}",
       ""},
      {"huge_bin_length", "{\\rtf1 a\\bin99999999999999 bcd}", "a"},
      {"negative_bin_length", "{\\rtf1 a\\bin-5 bcd}", "a"},
      {"huge_picture_goal", "{\\rtf1 a{\\pict\\wmetafile8\\picwgoal2147483647\\pichgoal2147483647 00}b}",
       "ab"},
      {"many_cells_in_a_row", "{\\rtf1 \\trowd" + QByteArray("\\intbl c\\cell ").repeated(5000) + "\\row}",
       "c"},
      {"many_large_placeholders",
       "{\\rtf1 a" + QByteArray("{\\pict\\wmetafile8\\picwgoal99999\\pichgoal99999 00}").repeated(20000) +
           "b}",
       "ab"},
      {"long_control_word", "{\\rtf1 \\" + QByteArray(100000, 'a') + " text}", "text"},
      {"lone_lead_byte", "{\\rtf1\\ansicpg936 \\'d6}", ""},
      {"nul_bytes_in_text", QByteArray("{\\rtf1 a\0b}", 10), "ab"},
      {"row_without_cells", "{\\rtf1 x\\row\\row y}", "x"},
      {"cell_without_intbl", "{\\rtf1 x\\cell y}", "x"},
  };
}

class ReaderBroken : public ::testing::TestWithParam<BrokenCase> {};

// Runs both ways of reading on the broken input. Besides containing the required piece they must
// agree with each other, even where the right text is not laid down.
TEST_P(ReaderBroken, LoadsWhatItCan) {
  const BrokenCase& c = GetParam();
  const QString text = rtf::PlainText(c.rtf);
  // A failing case can have a very long text, so the message shows its first 200 characters.
  EXPECT_TRUE(text.contains(QString::fromUtf8(c.mustContain))) << text.left(200).toStdString();
  QTextDocument doc;
  rtf::ReadIntoDocument(c.rtf, doc);
  EXPECT_EQ(rtf::DocumentText(doc), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderBroken, ::testing::ValuesIn(brokenCases()),
                         [](const ::testing::TestParamInfo<BrokenCase>& i) {
                           return std::string(i.param.name);
                         });

// Gives the format of the first letter of word at its first occurrence. The word must therefore
// not appear earlier inside another one, and one that is missing gives the format at the start of
// the document.
QTextCharFormat formatAt(QTextDocument& doc, const QString& word) {
  const int pos = doc.toPlainText().indexOf(word);
  QTextCursor c(&doc);
  // The format at a cursor is that of the character before it, so the cursor goes behind the first
  // letter. In front of it, the format of the preceding space would come back.
  c.setPosition(pos + 1);
  return c.charFormat();
}

// One document with a word for each kind of formatting. Sizes are in half points, so \fs24 is 12
// and \fs40 is 20. The colour table opens with an empty entry, the default colour, which makes red
// number 1 and the blue number 2. Groups end their formatting with the brace, while \b0 and \plain
// end it in the running text.
TEST(ReaderFormat, CharacterFormatting) {
  QTextDocument doc;
  rtf::ReadIntoDocument(
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
      "\\'cb\\'ce\\'cc\\'e5;}{\\f1\\fmodern\\fcharset134 "
      "\\'ba\\'da\\'cc\\'e5;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
      "\\f0\\fs24 plain {\\b bold} {\\i italic} {\\ul under} {\\strike struck} {\\fs40 big} {\\cf1 red} "
      "{\\highlight2 marked} {\\f1 hei} {\\super up} {\\sub down} \\b on\\b0 off\\plain reset}",
      doc);
  // The family name is itself GBK in the font table and has to be decoded by the charset of its
  // font.
  EXPECT_EQ(formatAt(doc, "plain").fontFamilies().toStringList(), QStringList{QString::fromUtf8("宋体")});
  EXPECT_EQ(formatAt(doc, "plain").fontPointSize(), 12);
  EXPECT_EQ(formatAt(doc, "plain").fontWeight(), QFont::Normal);
  EXPECT_EQ(formatAt(doc, "bold").fontWeight(), QFont::Bold);
  EXPECT_TRUE(formatAt(doc, "italic").fontItalic());
  EXPECT_TRUE(formatAt(doc, "under").fontUnderline());
  EXPECT_TRUE(formatAt(doc, "struck").fontStrikeOut());
  EXPECT_EQ(formatAt(doc, "big").fontPointSize(), 20);
  EXPECT_EQ(formatAt(doc, "red").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatAt(doc, "marked").background().color(), QColor(0, 128, 255));
  EXPECT_EQ(formatAt(doc, "hei").fontFamilies().toStringList(), QStringList{QString::fromUtf8("黑体")});
  EXPECT_EQ(formatAt(doc, "up").verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(formatAt(doc, "down").verticalAlignment(), QTextCharFormat::AlignSubScript);
  EXPECT_EQ(formatAt(doc, "on").fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(doc, "off").fontWeight(), QFont::Normal);
  // After \plain the size is absent from the format, not set to some default, so the document's
  // own font applies.
  EXPECT_FALSE(formatAt(doc, "reset").hasProperty(QTextFormat::FontPointSize));
}

// Lengths are in twips, 15 to a pixel: \li720 is 48, \ri360 is 24, \sb120 is 8 and \sa240 is 16. A
// negative \sl is an exact height, so -480 gives 32 pixels. With \slmult1 it counts in 240ths of a
// single line, so 360 gives 150 percent.
TEST(ReaderFormat, ParagraphFormatting) {
  QTextDocument doc;
  rtf::ReadIntoDocument(
      "{\\rtf1\\ansi \\pard\\qc centre\\par\\pard\\qr "
      "right\\par\\pard\\qj\\li720\\ri360\\fi-360\\sb120\\sa240 "
      "indented\\par\\pard\\sl-480\\slmult0 exact\\par\\pard\\sl360\\slmult1 onehalf\\par\\pard left}",
      doc);
  // Collected in document order, so f[i] belongs to paragraph i of the input.
  std::vector<QTextBlockFormat> f;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) f.push_back(b.blockFormat());
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f[0].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(f[1].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(f[2].alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
  EXPECT_DOUBLE_EQ(f[2].leftMargin(), 48);  // 720 twips at 96 dpi
  EXPECT_DOUBLE_EQ(f[2].rightMargin(), 24);
  EXPECT_DOUBLE_EQ(f[2].textIndent(), -24);
  EXPECT_DOUBLE_EQ(f[2].topMargin(), 8);
  EXPECT_DOUBLE_EQ(f[2].bottomMargin(), 16);
  EXPECT_EQ(f[3].lineHeightType(), QTextBlockFormat::FixedHeight);
  EXPECT_DOUBLE_EQ(f[3].lineHeight(), 32);
  EXPECT_EQ(f[4].lineHeightType(), QTextBlockFormat::ProportionalHeight);
  EXPECT_DOUBLE_EQ(f[4].lineHeight(), 150);
  // \pard resets the paragraph, so the last one has no alignment of its own, although ones before
  // it were centred and justified.
  EXPECT_FALSE(f[5].hasProperty(QTextFormat::BlockAlignment));
}

// The \cellx values are right edges, not widths: 1500 and 4500 give columns of 1500 and 3000
// twips, which are 100 and 200 pixels. The third row has just the edge at 4500, so its one cell
// covers both columns.
TEST(ReaderFormat, TableGridAndWidths) {
  QTextDocument doc;
  rtf::ReadIntoDocument(
      "{\\rtf1 x\\par\\trowd\\cellx1500\\cellx4500\\pard\\intbl a\\cell b\\cell\\row"
      "\\trowd\\cellx1500\\cellx4500\\pard\\intbl c\\cell d\\cell\\row\\trowd\\cellx4500\\pard\\intbl "
      "wide\\cell\\row\\pard y}",
      doc);
  QTextTable* table = nullptr;
  // The cast gives null for a frame that is not a table, and the result for the last child frame
  // is kept. That is enough for a document with a single table.
  for (QTextFrame* f : doc.rootFrame()->childFrames()) table = qobject_cast<QTextTable*>(f);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 3);
  EXPECT_EQ(table->columns(), 2);
  EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), "d");
  EXPECT_EQ(table->cellAt(2, 0).columnSpan(), 2);  // the short row's cell spans the table
  const auto widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 2);
  EXPECT_DOUBLE_EQ(widths[0].rawValue(), 100);
  EXPECT_DOUBLE_EQ(widths[1].rawValue(), 200);
}

// Four pictures: a PNG with a goal size, one without, and a WMF and an EMF that are shown as
// placeholders. The goal is in twips, so 900 by 450 gives 60 by 30 pixels even though the PNG has
// only 4 by 3. Scaling in percent applies on top of the goal.
TEST(ReaderPictures, PngShownAtGoalSizeOthersAsPlaceholder) {
  const QByteArray rtfData =
      "{\\rtf1 a{\\pict\\pngblip\\picw4\\pich3\\picwgoal900\\pichgoal450 " + PngHex(4, 3) +
      "}b{\\pict\\pngblip " + PngHex(5, 7) +
      "}c{\\pict\\wmetafile8\\picw2000\\pich1000\\picwgoal1500\\pichgoal750 0100090000}d"
      "{\\pict\\emfblip\\picscalex50\\picscaley200\\picwgoal600\\pichgoal300 01000000}e}";
  QTextDocument doc;
  rtf::ReadIntoDocument(rtfData, doc);
  std::vector<QTextImageFormat> images;
  // A picture is a fragment with an image format in the paragraph's text. The letters between the
  // pictures are fragments as well and are passed over.
  for (auto it = doc.begin().begin(); !it.atEnd(); ++it) {
    if (it.fragment().charFormat().isImageFormat())
      images.push_back(it.fragment().charFormat().toImageFormat());
  }
  ASSERT_EQ(images.size(), 4u);
  EXPECT_DOUBLE_EQ(images[0].width(), 60);
  EXPECT_DOUBLE_EQ(images[0].height(), 30);
  // The format's name is the key under which the document holds the image. The image keeps its own
  // pixels; the shown size is in the format alone.
  const QImage png = doc.resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
  EXPECT_EQ(png.size(), QSize(4, 3));
  EXPECT_EQ(png.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_DOUBLE_EQ(images[1].width(), 5);  // no goal: the picture's own size
  EXPECT_DOUBLE_EQ(images[1].height(), 7);
  EXPECT_DOUBLE_EQ(images[2].width(), 100);
  EXPECT_DOUBLE_EQ(images[2].height(), 50);
  // A placeholder still carries the picture's type word and its decoded bytes in the format, so
  // the original data is not lost by not being drawn.
  EXPECT_EQ(images[2].property(rtf::PictTag).toByteArray(), "wmetafile8");
  EXPECT_EQ(images[2].property(rtf::PictData).toByteArray(), QByteArray::fromHex("0100090000"));
  const QImage placeholder =
      doc.resource(QTextDocument::ImageResource, QUrl(images[2].name())).value<QImage>();
  EXPECT_FALSE(placeholder.isNull());
  EXPECT_DOUBLE_EQ(images[3].width(), 20);   // 600 twips at 50 %
  EXPECT_DOUBLE_EQ(images[3].height(), 40);  // 300 twips at 200 %
}

// Both pictures name the same placeholder image, while size and data stay with each format. Many
// undrawn pictures thus cost one image plus their own bytes.
TEST(ReaderPictures, PlaceholdersShareOnePicture) {
  QTextDocument doc;
  rtf::ReadIntoDocument(
      "{\\rtf1 {\\pict\\wmetafile8\\picwgoal300\\pichgoal150 00}{\\pict\\emfblip\\picwgoal900\\pichgoal900 "
      "01}}",
      doc);
  std::vector<QTextImageFormat> images;
  // The paragraph holds nothing but pictures, so each fragment is taken as one. Their formats
  // differ, which keeps them in separate fragments.
  for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
    images.push_back(it.fragment().charFormat().toImageFormat());
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].name(), images[1].name());
  EXPECT_DOUBLE_EQ(images[1].width(), 60);
  EXPECT_EQ(images[1].property(rtf::PictData).toByteArray(), QByteArray("\x01"));
}

// The format of each picture of doc, in order (pictures with one format side
// by side are one run of text).
std::vector<QTextImageFormat> imagesOf(const QTextDocument& doc) {
  std::vector<QTextImageFormat> images;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      if (!it.fragment().charFormat().isImageFormat()) continue;
      // Qt stands one replacement character in the text for each image, so counting these gives
      // every picture of a merged run and not just one for the run.
      for (QChar c : it.fragment().text())
        if (c == QChar::ObjectReplacementCharacter)
          images.push_back(it.fragment().charFormat().toImageFormat());
    }
  }
  return images;
}

// A picture whose bytes came before is shown as that picture, under its
// name, with its own sizes, and written back with its bytes; other bytes,
// or the same bytes as another kind of picture, are pictures of their own.
TEST(ReaderPictures, SamePictureAgainSharesTheFirst) {
  // The two differ in size, so the images found later can be told apart by their dimensions.
  const QByteArray red = PngHex(4, 3), other = PngHex(5, 2);
  QTextDocument doc;
  // In order: a picture with a goal, the same again, the same bytes without a goal, other bytes,
  // and the first bytes once more but labelled as JPEG. Sharing thus depends on both the bytes and
  // the type word, and not on the size asked for.
  rtf::ReadIntoDocument("{\\rtf1 {\\pict\\pngblip\\picwgoal900\\pichgoal450 " + red +
                            "}{\\pict\\pngblip\\picwgoal900\\pichgoal450 " + red + "}{\\pict\\pngblip " +
                            red + "}{\\pict\\pngblip " + other + "}{\\pict\\jpegblip " + red + "}}",
                        doc);
  const std::vector<QTextImageFormat> images = imagesOf(doc);
  ASSERT_EQ(images.size(), 5u);
  EXPECT_EQ(images[1].name(), images[0].name());
  EXPECT_EQ(images[2].name(), images[0].name());
  EXPECT_DOUBLE_EQ(images[2].width(), 4);  // its own size: no goal
  EXPECT_DOUBLE_EQ(images[0].width(), 60);
  EXPECT_NE(images[3].name(), images[0].name());
  EXPECT_NE(images[4].name(), images[0].name());  // not a JPEG: a placeholder
  // Picture 3 is left out because it has the other bytes. Picture 4 is in the list: it shows a
  // placeholder but keeps the bytes it came with.
  for (int i : {0, 1, 2, 4})
    EXPECT_EQ(images[i].property(rtf::PictData).toByteArray(), QByteArray::fromHex(red));
  EXPECT_EQ(images[3].property(rtf::PictData).toByteArray(), QByteArray::fromHex(other));
  EXPECT_EQ(doc.resource(QTextDocument::ImageResource, QUrl(images[2].name())).value<QImage>().size(),
            QSize(4, 3));
  EXPECT_EQ(doc.resource(QTextDocument::ImageResource, QUrl(images[3].name())).value<QImage>().size(),
            QSize(5, 2));
  const QByteArray written = rtf::Write(doc);
  // The writer uses lower-case hex, hence toLower. The first 64 digits are 32 bytes, which take in
  // the width in the PNG header, so the other picture does not match. The four hits are the three
  // shared pictures and the one labelled JPEG: sharing in memory does not drop bytes from the
  // file.
  EXPECT_EQ(written.count(red.toLower().left(64)), 4);
}

// Each time a picture comes again it counts against the pixels a document
// may decode, as a picture of its own does: past them, placeholders.
TEST(ReaderPictures, SamePictureAgainCountsAgainstTheDocument) {
  // 4096 by 4096 is 16777216 pixels, and four of them make 67108864, the whole allowance. The
  // fifth copy is over it, although its image is already decoded and would cost nothing more.
  const QByteArray big = PngHex(4096, 4096);  // a quarter of what a document may hold
  QByteArray rtf = "{\\rtf1 ";
  for (int i = 0; i < 5; ++i) rtf += "{\\pict\\pngblip " + big + "}";
  // Once the allowance is used up there is no room even for 2 by 2 pixels, so this picture becomes
  // a placeholder too.
  rtf += "{\\pict\\pngblip " + PngHex(2, 2) + "}}";
  QTextDocument doc;
  rtf::ReadIntoDocument(rtf, doc);
  const std::vector<QTextImageFormat> images = imagesOf(doc);
  ASSERT_EQ(images.size(), 6u);
  // The first four copies fit and share one image.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(images[i].name(), images[0].name());
  EXPECT_NE(images[4].name(), images[0].name());
  EXPECT_EQ(images[5].name(), images[4].name());  // the one placeholder of the document
  // The placeholder has a fixed size of 64 by 64, which tells it from the 4096 by 4096 image and
  // from the small picture.
  EXPECT_EQ(doc.resource(QTextDocument::ImageResource, QUrl(images[4].name())).value<QImage>().size(),
            QSize(64, 64));
}

// The data starts like a PNG but cannot be decoded. The picture keeps the width of its goal, 300
// twips or 20 pixels, and its name must still lead to an image that can be drawn.
TEST(ReaderPictures, BrokenPngBecomesPlaceholder) {
  QTextDocument doc;
  rtf::ReadIntoDocument("{\\rtf1 {\\pict\\pngblip\\picwgoal300\\pichgoal150 89504e470d0a1a0a0000}}", doc);
  auto it = doc.begin().begin();
  // Without a fragment the next line would read past the end of the paragraph, so the test stops
  // here.
  ASSERT_FALSE(it.atEnd());
  const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
  EXPECT_DOUBLE_EQ(f.width(), 20);
  EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().isNull());
}

}  // namespace

namespace {

// Writes every byte as an escape, also plain letters, so that a brace or backslash among the bytes
// is text and not markup. The cast to unsigned keeps bytes from 0x80 up from turning into negative
// numbers, and the padding makes a tab 09 and not 9.
QByteArray hexEscaped(const QByteArray& bytes) {
  QByteArray out;
  for (char c : bytes)
    out += "\\'" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
  return out;
}

// Bytes to decode and a name for the test report.
struct GbkCase {
  std::string name;
  QByteArray bytes;
};
// Found by GoogleTest through the namespace of GbkCase, so it has to stay beside it. The parameter
// is then printed as its name and not as a dump of its bytes.
void PrintTo(const GbkCase& c, std::ostream* os) { *os << c.name; }

// Every double-byte code, then byte strings of every kind (single bytes,
// broken pairs, four-byte sequences) from a fixed seed.
std::vector<GbkCase> gbkCases() {
  // Lead bytes 0x81 to 0xFE with trail bytes 0x40 to 0xFE are 126 times 191, or 24066 pairs, among
  // them ones that the code page leaves undefined. They are checked as one string, as a case for
  // each would swamp the report.
  QByteArray every;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      every += char(lead);
      every += char(trail);
      // A space cannot be a trail byte, so it lets decoding start afresh: a pair that is not valid
      // cannot shift the ones after it.
      every += ' ';
    }
  }
  std::vector<GbkCase> cases = {{"every double-byte code", every}};
  uint32_t seed = 12345;
  // Steps the seed and returns it. Unsigned arithmetic wraps at 32 bits, so the strings are the
  // same on every run and platform, and a failing case can be repeated.
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 300; ++i) {
    QByteArray b;
    const int n = 1 + int(next() % 24);
    // Bytes from 0x20 to 0xFF, so no control characters, which the reader treats in its own way.
    for (int k = 0; k < n; ++k) b += char(0x20 + next() % 0xE0);
    cases.push_back({b.toHex().toStdString(), b});
  }
  return cases;
}

}  // namespace

// GBK text decodes as the platform's code page decodes it, whatever way the
// reader takes to get there.
class ReaderCodePage : public ::testing::TestWithParam<GbkCase> {};

// The expected text comes from cp936 itself, so no table of characters has to be kept here. Both
// sides are trimmed, which leaves spaces at the ends of the string out of the comparison.
TEST_P(ReaderCodePage, GbkAsThePlatformDecodesIt) {
  const QByteArray& bytes = GetParam().bytes;
  const QString want = cp936::toText(bytes).trimmed();
  const QString got = rtf::PlainText("{\\rtf1\\ansi\\ansicpg936 " + hexEscaped(bytes) + "}").trimmed();
  ASSERT_EQ(got.toStdString(), want.toStdString()) << bytes.toHex().toStdString();
}

// The names are free text with spaces, or long hex strings, so CaseName is given the index along
// with them to make the test name.
INSTANTIATE_TEST_SUITE_P(ReaderCodePage, ReaderCodePage, ::testing::ValuesIn(gbkCases()),
                         [](const ::testing::TestParamInfo<GbkCase>& i) {
                           return CaseName(i.index, i.param.name);
                         });

namespace {

// Runs of \'hh of every length up to past a few groups of four, in either
// case, ended by text, by a broken escape, by \u or by the end of the file:
// each byte is read once, as its code page gives it.
TEST(ReaderHexRuns, EveryLengthAndEnd) {
  const struct {
    const char* rtf;
    const char* text;
  } enders[] = {{"x", "x"}, {"\\'az", "az"}, {"\\'G0", "G0"}, {"\\u8364?", "\u20AC"}, {"", ""}};
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  // Up to 13 escapes make three full groups of four and one left over, so each possible remainder
  // occurs more than once.
  for (int n = 1; n <= 13; ++n) {
    for (const auto& e : enders) {
      // Without the closing brace the input stops right after the run or its ender, so a reader
      // looking ahead for another escape meets the end of the data.
      for (const bool closed : {true, false}) {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252 ";
        QString want;
        for (int i = 0; i < n; ++i) {
          // From 0xA0 to 0xFF the byte and the Unicode number are equal, so QChar(b) is the
          // expected character: 0xE9 is U+00E9.
          const int b = 0xA0 + int(next() % 0x60);  // Latin-1 itself in code page 1252
          QByteArray hex = QByteArray::number(b, 16).rightJustified(2, '0');
          if (next() % 2) hex = hex.toUpper();
          rtf += "\\'" + hex;
          want += QChar(b);
        }
        rtf += e.rtf;
        want += QString::fromUtf8(e.text);
        if (closed) rtf += "}";
        EXPECT_EQ(rtf::PlainText(rtf).toStdString(), want.toStdString()) << rtf.toStdString();
      }
    }
  }
}

// GBK pairs with controls among them: a tab stays, other controls go, as in
// any text.
TEST(ReaderHexRuns, ControlsAmongGbkPairs) {
  // The controls are written as escapes between whole pairs, so they must neither break up the
  // pairs nor be decoded as part of one. \'01 and \'0d vanish, and the \'0d starts no new
  // paragraph.
  EXPECT_EQ(rtf::PlainText("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'09\\'01\\'ce\\'c4\\'0d}").toStdString(),
            "\u4E2D\t\u6587");
}

}  // namespace
