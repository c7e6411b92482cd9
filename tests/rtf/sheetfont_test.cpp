// Typed text comes back as it was typed: an answer sheet saved from a box and
// loaded into a fresh box (as after a restart) shows in the same font and
// size, and LibreOffice reads the same font and size from the file.
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "rtf/rtfreader.h"
#include "testutil.h"
#include "widgets/RtfEdit.h"

namespace {

struct FontCase {
  const char* name;
  const char* face;  // the dialog template's font
  int points;
};

class SheetFont : public ::testing::TestWithParam<FontCase> {
 protected:
  // A box in the page's font, with text typed into it.
  static void typeInto(CRtfEdit& box) {
    box.setFont(DialogFont(QString::fromUtf8(GetParam().face), GetParam().points));
    box.resize(400, 300);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, "Answer: A B");
    QTest::keyClick(&box, Qt::Key_Return);
    box.textCursor().insertText(QString::fromUtf8("第二题 选 C，因为……"));  // as an input method commits it
  }

  // Family and pixel size that each character is drawn with.
  static std::vector<std::string> drawnFonts(const CRtfEdit& box) {
    std::vector<std::string> out;
    const QTextDocument* doc = box.document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QFont f = it.fragment().charFormat().font().resolve(doc->defaultFont());
        const QFontInfo info(f);
        for (int i = 0; i < it.fragment().length(); ++i)
          out.push_back(QString("%1 %2px").arg(info.family()).arg(info.pixelSize()).toStdString());
      }
    }
    return out;
  }

  static std::vector<qreal> lineWidths(const CRtfEdit& box) {
    std::vector<qreal> out;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
      const QTextLayout* l = b.layout();
      for (int i = 0; l && i < l->lineCount(); ++i) out.push_back(l->lineAt(i).naturalTextWidth());
    }
    return out;
  }
};

TEST_P(SheetFont, ReloadedSheetLooksAsTyped) {
  TempLibrary lib;
  lib.mkdir("u_Folder");
  CRtfEdit typed;
  typeInto(typed);
  SaveRtfFile(typed, gbk("u_Folder\\第一课.rtf"));

  CRtfEdit reloaded;  // a fresh box, as the program makes after a restart
  reloaded.setFont(DialogFont(QString::fromUtf8(GetParam().face), GetParam().points));
  reloaded.resize(400, 300);
  reloaded.show();
  LoadRtfFile(reloaded, gbk("u_Folder\\第一课.rtf"), RtfOpen::MustExist);
  EXPECT_EQ(reloaded.toPlainText(), typed.toPlainText());
  EXPECT_EQ(drawnFonts(reloaded), drawnFonts(typed));
  EXPECT_EQ(lineWidths(reloaded), lineWidths(typed));

  // Saved and loaded once more: the same file.
  const QByteArray first = lib.read(QString::fromUtf8("u_Folder/第一课.rtf"));
  SaveRtfFile(reloaded, gbk("u_Folder\\第一课.rtf"));
  EXPECT_EQ(lib.read(QString::fromUtf8("u_Folder/第一课.rtf")), first);
}

// LibreOffice (the oracle for RTF) shows the typed text in the box's font and
// size. Skipped where LibreOffice is not installed (Debian: libreoffice-writer-nogui).
TEST_P(SheetFont, LibreOfficeShowsTheSameFontAndSize) {
  const QString soffice = QStandardPaths::findExecutable("soffice");
  if (soffice.isEmpty()) GTEST_SKIP() << "soffice not installed";
  CRtfEdit typed;
  typeInto(typed);
  QTemporaryDir work;
  const QString rtfPath = work.filePath("sheet.rtf");
  {
    QFile f(rtfPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(typed.GetRtf());
  }
  QProcess lo;
  lo.start(soffice, {"-env:UserInstallation=file://" + work.filePath("profile"), "--headless", "--convert-to",
                     "fodt", "--outdir", work.path(), rtfPath});
  ASSERT_TRUE(lo.waitForFinished(120000));
  QFile out(work.filePath("sheet.fodt"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(out.readAll());
  // The styles of the text's spans name the font and size.
  const QFont boxFont = typed.document()->defaultFont();
  const QString family = boxFont.families().value(0, boxFont.family());
  const double points = QFontInfo(boxFont).pixelSize() * 72.0 / 96.0;
  QRegularExpression style(
      R"re(<style:style style:name="(T\d+|P\d+)"[^>]*>\s*<style:text-properties([^>]*)/>)re");
  int spans = 0;
  for (auto m = style.globalMatch(xml); m.hasNext();) {
    const auto hit = m.next();
    const QString props = hit.captured(2);
    if (!xml.contains("text:style-name=\"" + hit.captured(1) + "\"")) continue;
    ++spans;
    EXPECT_TRUE(props.contains("style:font-name=\"" + family + "\"")) << props.toStdString();
    EXPECT_TRUE(props.contains(QString("fo:font-size=\"%1pt\"").arg(points))) << props.toStdString();
  }
  EXPECT_GT(spans, 0) << xml.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Boxes, SheetFont,
                         ::testing::Values(FontCase{"SystemFont", "System", 10},
                                           FontCase{"Song9", "宋体", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
