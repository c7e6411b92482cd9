/*
 * Drives a text page inside a property view over a temporary library, and checks both what the
 * reading box shows and what loading leaves on disk. The fixture writes two lessons and runs the
 * first initial update, so a test body starts with the page ready but no lesson asked for. Tests
 * then load lessons by name and compare the box, the files and the recorded messages. The last
 * test builds its own view on the demo content and samples a painted pixel.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <memory>

#include "library/Session.h"
#include "pages/framework/PropertyView.h"
#include "widgets/RtfEdit.h"
#include "pages/reading/RtfTextPage.h"
#include "platform/msgbox.h"
#include "testutil.h"

namespace {

// The header declares code page 936, so the UTF-8 literal is converted to GBK first; raw UTF-8
// bytes would be read as other characters.
QByteArray Rtf(const char* utf8) {
  return "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0\\fs21 " +
         gbk(utf8) + "\\par}";
}

class TextPageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    lib.write(QString::fromUtf8("grammar/时态.rtf"), Rtf("一般现在时"));
    lib.write("grammar/Nouns.rtf", Rtf("Nouns name things"));
    view = std::make_unique<CPropertyView>();
    view->SetDocument(&doc);
    page = new CRtfTextPage;
    page->SetFolder("grammar");
    ASSERT_TRUE(view->AddPage(page));
    view->OnInitialUpdate();
  }

  QString text() const { return page->textBox()->toPlainText().trimmed(); }

  // Members are destroyed in reverse order, so the view goes before the session it points to and
  // before the library.
  TempLibrary lib;
  MessageRecorder messages;
  CSession doc;
  std::unique_ptr<CPropertyView> view;
  CRtfTextPage* page = nullptr;
};

TEST_F(TextPageFixture, ReadOnlyReadingBox) {
  EXPECT_TRUE(page->textBox()->isReadOnly());
  EXPECT_EQ(page->textBox()->palette().color(QPalette::Base), QColor(234, 234, 208));
  EXPECT_EQ(page->textBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(TextPageFixture, SecondInitialUpdateKeepsTheReadingStyle) {
  EXPECT_TRUE(page->textBox()->GetOptions() & ECO_SAVESEL);
  view->OnInitialUpdate();  // a new sign-in
  EXPECT_TRUE(page->textBox()->GetOptions() & ECO_SAVESEL);
  EXPECT_TRUE(page->textBox()->isReadOnly());
}

// The assertion in the middle proves the box really was scrolled; without it the final check could
// pass on text that fits.
TEST_F(TextPageFixture, NewLessonShowsFromTheTop) {
  QByteArray body;
  for (int i = 0; i < 300; ++i) body += "line " + QByteArray::number(i) + "\\par ";
  lib.write("grammar/long.rtf", "{\\rtf1\\ansi " + body + "}");
  view->resize(800, 700);
  view->show();
  page->LoadLesson("long");
  QScrollBar* bar = page->textBox()->verticalScrollBar();
  bar->setValue(bar->maximum());
  ASSERT_GT(page->textBox()->GetFirstVisibleLine(), 0);
  page->LoadLesson("long");
  EXPECT_EQ(page->textBox()->GetFirstVisibleLine(), 0);
}

TEST_F(TextPageFixture, EachLessonReplacesTheText) {
  page->LoadLesson(gbk("时态"));
  EXPECT_EQ(text(), QString::fromUtf8("一般现在时"));
  page->LoadLesson("Nouns");
  EXPECT_EQ(text(), "Nouns name things");
  // The name is used as it stands: another case is another file here.
  page->LoadLesson("Nouns ");
  // The trailing space is kept, so this is a new, empty lesson, not the one shown before.
  EXPECT_EQ(text(), "");
  EXPECT_TRUE(lib.exists("grammar/Nouns .rtf"));
  EXPECT_TRUE(messages.messages().empty());
}

// Nouns is loaded first so that the empty box shows the old text was cleared.
TEST_F(TextPageFixture, MissingLessonIsCreatedEmpty) {
  page->LoadLesson("Nouns");
  page->LoadLesson(gbk("没有"));
  EXPECT_EQ(text(), "");
  EXPECT_TRUE(lib.exists(QString::fromUtf8("grammar/没有.rtf")));
  EXPECT_EQ(lib.read(QString::fromUtf8("grammar/没有.rtf")), QByteArray());
  EXPECT_TRUE(messages.messages().empty());
}

// Unlike a missing file, a missing folder is not created, and the failed load leaves the box
// untouched.
TEST_F(TextPageFixture, MissingFolderReportsAndKeepsTheText) {
  page->LoadLesson("Nouns");
  page->SetFolder("nowhere");
  page->LoadLesson("Nouns");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, QStringLiteral("nowhere\\Nouns.rtf 中包含无效的路径。"));
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
  EXPECT_EQ(text(), "Nouns name things");
  EXPECT_FALSE(lib.exists("nowhere"));
}

}  // namespace

namespace {

TEST(TextPageLook, DemoGuideLesson) {
  TempLibrary lib;
  MessageRecorder messages;
  const QDir src(qEnvironmentVariable("DRAVIK_SOURCE_DIR", QStringLiteral(DRAVIK_TEST_SOURCE_DIR)) +
                 "/content/demo/guider");
  // Works on a copy, so a load that creates files cannot touch the source tree.
  for (const QString& f : src.entryList(QDir::Files)) {
    QFile in(src.filePath(f));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    lib.write("guider/" + f, in.readAll());
  }
  CSession doc;
  CPropertyView view;
  view.SetDocument(&doc);
  view.resize(800, 700);
  auto* page = new CRtfTextPage;
  page->SetFolder("guider");
  ASSERT_TRUE(view.AddPage(page));
  view.show();
  view.OnInitialUpdate();
  page->LoadLesson(gbk("阅读理解"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_FALSE(page->textBox()->toPlainText().trimmed().isEmpty());

  const QImage img = page->grab().toImage();
  SaveShot(img, QStringLiteral("text_page"));
  // geometry() is relative to the parent, so it matches the grabbed image only while the box is a
  // direct child of the page and the pixel ratio is 1.
  const QRect box = page->textBox()->geometry();
  EXPECT_EQ(QColor(img.pixel(box.left() + 4, box.bottom() - 6)), QColor(234, 234, 208));
}

}  // namespace
