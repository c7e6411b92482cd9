// The writer: what it writes reads back the same in our reader, and is in
// the form that Windows programs read (code page 936, GBK bytes as \'xx).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

namespace {

// What a run shows: its text and the formatting the reader and writer carry.
QString describe(const QTextDocument& doc) {
  QString out;
  QTextCursor c(const_cast<QTextDocument*>(&doc));
  // Walking block by block also reaches the paragraphs inside table cells, so a cell's text and
  // format are compared as well.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat bf = b.blockFormat();
    out += QStringLiteral("[a%1 l%2 r%3 i%4 t%5 b%6 h%7/%8]")
               .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
               .arg(bf.leftMargin())
               .arg(bf.rightMargin())
               .arg(bf.textIndent())
               .arg(bf.topMargin())
               .arg(bf.bottomMargin())
               .arg(bf.lineHeight())
               .arg(bf.lineHeightType());
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.isImageFormat()) {
        const QTextImageFormat im = f.toImageFormat();
        // The picture is described by its shown size and the bytes under PictTag. Its resource
        // name is left out, so two documents that name the same picture differently still compare
        // equal.
        out += QStringLiteral("<img %1x%2 %3>")
                   .arg(im.width())
                   .arg(im.height())
                   .arg(QString::fromLatin1(im.property(rtf::PictTag).toByteArray()));
        continue;
      }
      // A "-" stands for a colour that is not set, which keeps an unset foreground apart from one
      // explicitly set to black (#000000).
      out += QStringLiteral("{%1%2%3%4%5 %6 %7 %8 %9|")
                 .arg(f.fontWeight() >= QFont::Bold ? "b" : "")
                 .arg(f.fontItalic() ? "i" : "")
                 .arg(f.fontUnderline() ? "u" : "")
                 .arg(f.fontStrikeOut() ? "s" : "")
                 .arg(f.verticalAlignment())
                 .arg(f.fontPointSize())
                 .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : "-")
                 .arg(f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : "-")
                 .arg(f.fontFamilies().toStringList().join(','));
      out += it.fragment().text() + "}";
    }
    out += "\n";
  }
  return out;
}

// One sample for the features that must survive: fonts, colours, indents, both kinds of line
// spacing, escapes, a list item, tables with one and two cells, and a picture. Adding a feature
// here also tests it in OwnOutputWrittenAgainIsTheSame.
const char* kRich =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
    "\\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss\\fcharset0 Arial;}"
    "{\\f2\\fnil\\fcharset134 \\'ba\\'da\\'cc\\'e5;}}{\\colortbl "
    ";\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
    "\\pard\\qc\\f2\\fs32 \\'b5\\'da\\'d2\\'bb\\'bf\\'ce\\par"
    "\\pard\\qj\\li720\\ri360\\fi-360\\sb120\\sa240\\f0\\fs21 \\'d6\\'d0\\'ce\\'c4 {\\f1\\b bold}{\\i "
    "it}{\\ul u}{\\strike s}"
    "{\\super sup}{\\sub sub}{\\cf1 red}{\\highlight2 blue}\\tab tab\\line line \\{braces\\} "
    "back\\\\slash\\par"
    "\\pard\\sl-480\\slmult0 exact\\par\\pard\\sl360\\slmult1 \\u-10179?\\u-8704? caf\\u233? "
    "\\u8364?\\~nbsp\\par"
    "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}item\\par"
    "\\pard\\trowd\\cellx1500\\cellx3000\\pard\\intbl a1\\par a2\\cell "
    "b\\cell\\row\\trowd\\cellx3000\\pard\\intbl wide\\cell\\row"
    "\\pard after {\\pict\\wmetafile8\\picw100\\pich50\\picwgoal600\\pichgoal300 0100090000}\\par\\par}";

TEST(Writer, RoundTripKeepsTextFormattingTablesAndPictures) {
  // The two documents are compared, not the RTF texts, because the writer may express the same
  // content in different words than kRich does.
  QTextDocument a;
  rtf::ReadIntoDocument(kRich, a);
  const QByteArray written = rtf::Write(a);
  QTextDocument b;
  rtf::ReadIntoDocument(written, b);
  EXPECT_EQ(rtf::DocumentText(b), rtf::DocumentText(a));
  EXPECT_EQ(describe(b).toStdString(), describe(a).toStdString());
  // Writing what was read back gives the same bytes: nothing drifts.
  EXPECT_EQ(rtf::Write(b), written);
}

TEST(Writer, WindowsForm) {
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText(QString::fromUtf8("中文 ASCII € é 😀 鿿"));
  const QByteArray out = rtf::Write(doc);
  EXPECT_TRUE(out.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0"));
  EXPECT_TRUE(out.contains("{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"));
  EXPECT_TRUE(out.contains("\\'d6\\'d0\\'ce\\'c4 ASCII \\'80 \\'a8\\'a6 "));  // GBK has € and é
  EXPECT_TRUE(out.contains("\\u-10179?\\u-8704?"));  // beyond GBK: \uN? per UTF-16 unit
  EXPECT_TRUE(out.contains("\\u-24577?"));           // U+9FFF: not in GBK
  // Without the cast, a byte of 0x80 or more is negative where char is signed, and would pass this
  // check.
  for (char ch : out) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << "raw byte in the output";
  QTextDocument back;
  rtf::ReadIntoDocument(out, back);
  EXPECT_EQ(back.toPlainText(), QString::fromUtf8("中文 ASCII € é 😀 鿿"));
}

TEST(Writer, BlockStructureReadsBack) {
  // Trailing empty blocks, a table first, a table last, empty cells.
  const std::vector<std::vector<QString>> shapes = {
      {""}, {"a"}, {"a", ""}, {"", ""}, {"a", "", ""}, {"", "a"},
  };
  for (const auto& shape : shapes) {
    QTextDocument doc;
    QTextCursor c(&doc);
    for (size_t i = 0; i < shape.size(); ++i) {
      // A new document already has one block, so only the later entries insert one: {"a", "", ""}
      // makes three blocks, the last two empty.
      if (i) c.insertBlock();
      c.insertText(shape[i]);
    }
    QTextDocument back;
    rtf::ReadIntoDocument(rtf::Write(doc), back);
    EXPECT_EQ(back.blockCount(), doc.blockCount()) << shape.size();
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
  }
  QTextDocument doc;
  QTextCursor c(&doc);
  // Only two of the six cells get text. The other four hold just an empty block, so the block
  // count below shows whether an empty cell was lost.
  QTextTable* t = c.insertTable(2, 3);
  t->cellAt(0, 0).firstCursorPosition().insertText("x");
  t->cellAt(1, 2).firstCursorPosition().insertText(QString::fromUtf8("末"));
  QTextDocument back;
  rtf::ReadIntoDocument(rtf::Write(doc), back);
  EXPECT_EQ(rtf::DocumentText(back), rtf::DocumentText(doc));
  EXPECT_EQ(back.blockCount(), doc.blockCount());
}

TEST(Writer, ImageOfTheDocumentWrittenAsPng) {
  QTextDocument doc;
  QImage img(6, 4, QImage::Format_RGB32);
  img.fill(QColor(0, 200, 0));
  // The URL is the key that joins the two: the image format below carries the same string as its
  // name, and the document finds the pixels by it.
  doc.addResource(QTextDocument::ImageResource, QUrl("made:1"), img);
  QTextCursor c(&doc);
  c.insertText("pic ");
  QTextImageFormat f;
  f.setName("made:1");
  f.setWidth(12);
  f.setHeight(8);
  c.insertImage(f);
  const QByteArray out = rtf::Write(doc);
  // picw and pich are the image's own 6 by 4 pixels, while the goals are the shown size in twips
  // at 15 to the pixel: 12 gives 180 and 8 gives 120.
  EXPECT_TRUE(out.contains("{\\pict\\pngblip\\picw6\\pich4\\picwgoal180\\pichgoal120"));
  QTextDocument back;
  rtf::ReadIntoDocument(out, back);
  QTextImageFormat g;
  // The picture is looked up by the name found in the read document, since that need not be
  // "made:1". If no picture is found, g keeps width 0 and the next check fails.
  for (auto it = back.begin().begin(); !it.atEnd(); ++it)
    if (it.fragment().charFormat().isImageFormat()) g = it.fragment().charFormat().toImageFormat();
  EXPECT_DOUBLE_EQ(g.width(), 12);
  const QImage read = back.resource(QTextDocument::ImageResource, QUrl(g.name())).value<QImage>();
  // A picture that could not be read has size 0 by 0, so the test stops here before asking for a
  // pixel.
  ASSERT_EQ(read.size(), QSize(6, 4));
  // PNG is lossless, so the colour must match exactly.
  EXPECT_EQ(read.pixelColor(2, 2), QColor(0, 200, 0));
}

TEST(Writer, EmptyDocumentIsStillRtf) {
  QTextDocument doc;
  const QByteArray out = rtf::Write(doc);
  EXPECT_TRUE(out.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0"));
  EXPECT_TRUE(out.trimmed().endsWith('}'));
  QTextDocument back;
  rtf::ReadIntoDocument(out, back);
  // isEmpty() is true only for a single empty block, so an extra paragraph from the writer or
  // reader would fail here.
  EXPECT_TRUE(back.isEmpty());
}

}  // namespace

namespace {

QByteArray writtenAgain(const QByteArray& rtf) {
  QTextDocument doc;
  // Each call starts from a fresh document, so the result depends on the given bytes alone.
  rtf::ReadIntoDocument(rtf, doc);
  return rtf::Write(doc);
}

QString fixtureDir() {
  // The environment variable wins over the path compiled in, so the tests can run against a source
  // tree elsewhere.
  return qEnvironmentVariable("DRAVIK_SOURCE_DIR", DRAVIK_SOURCE_DIR_DEFAULT) + "/tests/rtf/fixtures";
}

}  // namespace

// Pictures the box does not show (in headers, footers, list pictures and
// shapes) are written again with the groups that hold them.
TEST(Writer, KeepsHeadersFootersListPicturesAndShapes) {
  // Each picture's data ends in different bytes (aa01, bb02 and so on), so one group cannot pass
  // for another in the search below.
  const QByteArray header = "{\\header \\pard\\qc Unit 1{\\pict\\pngblip\\picw4\\pich4 89504e47aa01}\\par}";
  const QByteArray footer = "{\\footerr \\pard{\\pict\\wmetafile8\\picw10\\pich10 0100090000bb02}\\par}";
  const QByteArray listPicture = "{\\*\\listpicture{\\pict\\pngblip\\picw8\\pich8 89504e47cc03}}";
  const QByteArray shape =
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright500\\shpbottom500{\\sp{\\sn pib}{\\sv "
      "{\\pict\\jpegblip\\picw5\\pich5 ffd8ffdd04}}}}{\\shprslt{\\pict\\wmetafile8 0100090000ee05}}}";
  const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\listtable" + listPicture + "}" +
                         header + footer + "\\pard body " + shape + "text\\par}";
  // The header's "Unit 1" must stay out of the text, and the shape between "body " and "text" must
  // leave no trace in it.
  EXPECT_EQ(rtf::PlainText(rtf), "body text");
  const QByteArray out = writtenAgain(rtf);
  // The groups are looked for byte for byte, so they must come out as they went in, not rebuilt in
  // another form.
  for (const QByteArray& g : {header, footer, listPicture, shape})
    EXPECT_TRUE(out.contains(g)) << g.toStdString();
  EXPECT_EQ(rtf::PlainText(out), "body text");
  EXPECT_EQ(writtenAgain(out), out);
}

// Writing the writer's own output again gives the same file: the fixtures,
// and a document that ends with a table and an empty paragraph of its own format.
TEST(Writer, OwnOutputWrittenAgainIsTheSame) {
  QList<QByteArray> files = {
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard a\\par\\trowd\\cellx2000\\pard\\intbl x\\cell\\row"
      "\\pard\\sb100\\sa200\\qc\\par}",
      kRich};
  const QDir dir(fixtureDir());
  // Sorting by name keeps the order of the files the same on each run.
  for (const QString& f : dir.entryList({"*.rtf"}, QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(f));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    files.append(file.readAll());
  }
  // A missing or empty directory lists no files, and the loop would then test just the two samples
  // above. Ten means at least eight fixtures were read.
  ASSERT_GE(files.size(), 10);
  for (const QByteArray& rtf : files) {
    SCOPED_TRACE(rtf.left(120).toStdString());
    const QByteArray once = writtenAgain(rtf);
    // The first pass may change the form of a foreign file, so the comparison starts from its
    // result.
    EXPECT_EQ(writtenAgain(once), once);
  }
}
