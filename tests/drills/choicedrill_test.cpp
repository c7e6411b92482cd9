// The multiple-choice drill page driven with real clicks and keys.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include "drilltest.h"
#include "media/SoundPlayer.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/drills/DrillControls.h"
#include "platform/msgbox.h"
#include "platform/strings.h"

namespace {

// Question q's answer is the letter "ABCD"[(q-1) % 4].
QByteArray Drill(int questions, const QByteArray& tag = "Q") {
  QByteArray out;
  for (int q = 1; q <= questions; ++q) {
    out += tag + QByteArray::number(q) + gbk(" 的题目") + "\r\n";
    out += " " + QByteArray("ABCD").mid((q - 1) % 4, 1) + " \r\n";
    for (const char* o : {"A. ", "B. ", "C. ", "D. "}) out += QByteArray(o) + tag + QByteArray::number(q) + "\r\n";
  }
  return out;
}

class ChoiceDrillPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseNullAudio();
    lib.write("excellnt.wav", SilentWav());
    lib.write("error.wav", SilentWav());
    lib.write(QString::fromUtf8("grammar/时态.tst"), Drill(30));
    page = new CChoiceDrillPage;
    host.Add(page);
  }
  void TearDown() override { ProgramSounds()->StopSound(); }

  QLineEdit* number() const { return page->item<QLineEdit>(CChoiceDrillPage::IDC_NUMBER); }
  QString question() const { return page->item<QPlainTextEdit>(CChoiceDrillPage::IDC_QUESTION)->toPlainText(); }
  COptionButton* option(int letter) const { return page->item<COptionButton>(CChoiceDrillPage::IDC_OPTION_A + letter); }
  void click(int id) const { QTest::mouseClick(page->GetDlgItem(id), Qt::LeftButton); }
  void pick(int letter) const { QTest::mouseClick(option(letter), Qt::LeftButton, {}, QPoint(20, option(letter)->height() / 2)); }
  void type(const QString& text) const {
    QLineEdit* n = number();
    n->setFocus();
    n->selectAll();
    if (text.isEmpty()) QTest::keyClick(n, Qt::Key_Backspace);
    else QTest::keyClicks(n, text);
  }
  // Letter index of question n's right answer.
  static int rightLetter(int n) { return (n - 1) % 4; }

  TempLibrary lib;
  MessageRecorder messages;
  PageHost host;
  CChoiceDrillPage* page = nullptr;
};

}  // namespace

TEST_F(ChoiceDrillPageTest, InitialUpdateLeavesAnEmptyDisabledDrill) {
  EXPECT_EQ(page->currentNumber(), 1);
  EXPECT_EQ(number()->text(), "1");
  EXPECT_FALSE(page->GetDlgItem(CChoiceDrillPage::IDC_NEXT)->isEnabled());
  EXPECT_FALSE(page->GetDlgItem(CChoiceDrillPage::IDC_PREVIOUS)->isEnabled());
  for (int l = 0; l < 4; ++l) {
    EXPECT_FALSE(option(l)->isEnabled());
    EXPECT_TRUE(option(l)->text().isEmpty());
  }
  EXPECT_TRUE(question().isEmpty());
}

TEST_F(ChoiceDrillPageTest, LoadShowsTheFirstQuestion) {
  page->LoadLesson(gbk("时态"));
  EXPECT_EQ(question(), QString::fromUtf8("Q1 的题目"));
  EXPECT_EQ(option(2)->text(), "C. Q1");
  EXPECT_EQ(number()->text(), "1");
  EXPECT_TRUE(page->GetDlgItem(CChoiceDrillPage::IDC_NEXT)->isEnabled());
  for (int l = 0; l < 4; ++l) EXPECT_TRUE(option(l)->isEnabled());
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ChoiceDrillPageTest, PreviousAndNextStopAtTheEnds) {
  page->LoadLesson(gbk("时态"));
  click(CChoiceDrillPage::IDC_PREVIOUS);
  EXPECT_EQ(page->currentNumber(), 1);
  click(CChoiceDrillPage::IDC_NEXT);
  click(CChoiceDrillPage::IDC_NEXT);
  EXPECT_EQ(page->currentNumber(), 3);
  EXPECT_EQ(number()->text(), "3");
  EXPECT_EQ(question(), QString::fromUtf8("Q3 的题目"));
  click(CChoiceDrillPage::IDC_PREVIOUS);
  EXPECT_EQ(question(), QString::fromUtf8("Q2 的题目"));
  for (int i = 0; i < 40; ++i) click(CChoiceDrillPage::IDC_NEXT);
  EXPECT_EQ(page->currentNumber(), 30);
  EXPECT_EQ(option(3)->text(), "D. Q30");
}

TEST_F(ChoiceDrillPageTest, RightPickCheersAndMovesOnWrongPickStays) {
  page->LoadLesson(gbk("时态"));
  pick(1);  // question 1's answer is A
  EXPECT_EQ(ProgramSounds()->CurrentSound(), "error.wav");
  EXPECT_EQ(page->currentNumber(), 1);
  EXPECT_TRUE(option(1)->isChecked());
  // A second pick cuts the error sound off; the picked button alone is down.
  pick(0);
  EXPECT_EQ(ProgramSounds()->CurrentSound(), "excellnt.wav");
  EXPECT_EQ(page->currentNumber(), 2);
  EXPECT_EQ(question(), QString::fromUtf8("Q2 的题目"));
  for (int l = 0; l < 4; ++l) EXPECT_FALSE(option(l)->isChecked()) << l;
  pick(3);
  pick(2);
  EXPECT_TRUE(option(2)->isChecked());
  EXPECT_FALSE(option(3)->isChecked());
  EXPECT_EQ(ProgramSounds()->CurrentSound(), "error.wav");
}

TEST_F(ChoiceDrillPageTest, RightPickOnTheLastQuestionStaysThere) {
  page->LoadLesson(gbk("时态"));
  type("30");
  pick(rightLetter(30));
  EXPECT_EQ(ProgramSounds()->CurrentSound(), "excellnt.wav");
  EXPECT_EQ(page->currentNumber(), 30);
  EXPECT_EQ(question(), QString::fromUtf8("Q30 的题目"));
}

TEST_F(ChoiceDrillPageTest, TypedNumbersAndTheirValidation) {
  page->LoadLesson(gbk("时态"));
  pick(3);
  ASSERT_TRUE(option(3)->isChecked());
  type("7");
  EXPECT_EQ(question(), QString::fromUtf8("Q7 的题目"));
  EXPECT_FALSE(option(3)->isChecked());
  EXPECT_TRUE(messages.messages().empty());

  // 31 is past the drill: the range message, and question 3 (shown for "3") stays.
  type("31");
  ASSERT_FALSE(messages.messages().empty());
  EXPECT_EQ(messages.messages().back().text, LoadString(AFX_IDP_PARSE_INT_RANGE).arg(1).arg(30));
  EXPECT_EQ(question(), QString::fromUtf8("Q3 的题目"));
  // Next and Previous do nothing on a number outside the drill; a pick is
  // judged on the question on show.
  click(CChoiceDrillPage::IDC_NEXT);
  EXPECT_EQ(question(), QString::fromUtf8("Q3 的题目"));
  pick(rightLetter(3));
  EXPECT_EQ(ProgramSounds()->CurrentSound(), "excellnt.wav");

  // An emptied box is no integer: the number keeps its value.
  messages.clear();
  type("12");
  ASSERT_EQ(page->currentNumber(), 12);
  messages.clear();
  type("");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, LoadString(AFX_IDP_PARSE_INT));
  EXPECT_EQ(page->currentNumber(), 12);
  EXPECT_EQ(question(), QString::fromUtf8("Q12 的题目"));
  // The box takes digits only.
  QTest::keyClicks(number(), "x-");
  EXPECT_TRUE(number()->text().isEmpty());
}

TEST_F(ChoiceDrillPageTest, TypingBeforeAnyLoadShowsTheEmptyQuestion) {
  type("5");
  EXPECT_EQ(page->currentNumber(), 5);
  EXPECT_TRUE(question().isEmpty());
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ChoiceDrillPageTest, ShortDrillLeavesLaterQuestionsEmptyAndWrong) {
  lib.write("grammar/short.tst", Drill(2));
  page->LoadLesson("short");
  type("3");
  EXPECT_TRUE(question().isEmpty());
  for (int l = 0; l < 4; ++l) EXPECT_TRUE(option(l)->text().isEmpty());
  for (int l = 0; l < 4; ++l) {
    pick(l);
    EXPECT_EQ(ProgramSounds()->CurrentSound(), "error.wav") << l;
    EXPECT_EQ(page->currentNumber(), 3);
  }
}

TEST_F(ChoiceDrillPageTest, DrillThatCannotBeOpenedKeepsThePreviousOne) {
  page->LoadLesson(gbk("时态"));
  click(CChoiceDrillPage::IDC_NEXT);
  page->LoadLesson("missing");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
  EXPECT_TRUE(messages.messages()[0].text.contains("missing.tst")) << messages.messages()[0].text.toStdString();
  EXPECT_EQ(page->currentNumber(), 2);
  EXPECT_EQ(question(), QString::fromUtf8("Q2 的题目"));
  EXPECT_EQ(page->questions()[29].text, gbk("Q30 的题目"));
}

TEST_F(ChoiceDrillPageTest, AnotherDrillStartsAgainAtOne) {
  page->LoadLesson(gbk("时态"));
  type("9");
  lib.write("grammar/other.tst", Drill(30, "R"));
  page->LoadLesson("other");
  EXPECT_EQ(page->currentNumber(), 1);
  EXPECT_EQ(number()->text(), "1");
  EXPECT_EQ(question(), QString::fromUtf8("R1 的题目"));
}

TEST_F(ChoiceDrillPageTest, RepeatedInitialUpdateKeepsTheQuestions) {
  page->LoadLesson(gbk("时态"));
  type("4");
  page->OnInitialUpdate();
  EXPECT_EQ(page->currentNumber(), 1);
  EXPECT_EQ(number()->text(), "1");
  EXPECT_FALSE(option(0)->isEnabled());
  EXPECT_EQ(page->questions()[3].text, gbk("Q4 的题目"));
}

TEST_F(ChoiceDrillPageTest, MissingSoundFileStillMovesOn) {
  QFile::remove(lib.root() + "/excellnt.wav");
  page->LoadLesson(gbk("时态"));
  pick(0);
  EXPECT_EQ(page->currentNumber(), 2);
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(ChoiceDrillPageTest, ControlColours) {
  page->LoadLesson(gbk("时态"));
  QCoreApplication::processEvents();
  const QImage img = page->grab().toImage();
  SaveGrab(page, "drill_page");
  // Inside the question box, away from its text.
  auto* box = page->item<QPlainTextEdit>(CChoiceDrillPage::IDC_QUESTION);
  const QPoint inBox = box->geometry().bottomLeft() + QPoint(box->width() / 2, -8);
  EXPECT_EQ(img.pixel(inBox), qRgb(234, 234, 208));
  // The option buttons and the frame around them.
  const QPoint inOption = option(3)->geometry().topRight() + QPoint(-6, 3);
  EXPECT_EQ(img.pixel(inOption), qRgb(244, 244, 232));
  QGroupBox* frame = page->findChild<QGroupBox*>();
  ASSERT_NE(frame, nullptr);
  // The frame's caption row, right of "答案：".
  EXPECT_EQ(img.pixel(frame->geometry().topRight() + QPoint(-8, 4)), qRgb(244, 244, 232));
  EXPECT_EQ(option(0)->palette().color(QPalette::WindowText), QColor(0, 100, 180));
  // Option text is drawn in the option colour.
  const QImage opt = option(0)->grab().toImage();
  bool blue = false;
  for (int y = 0; y < opt.height() && !blue; ++y)
    for (int x = 0; x < opt.width() && !blue; ++x) {
      const QColor c = opt.pixelColor(x, y);
      blue = c.blue() > 150 && c.red() < 60 && c.green() < 130 && c.green() > 70;
    }
  EXPECT_TRUE(blue);
}

TEST_F(ChoiceDrillPageTest, LongOptionsWrapInsideTheirButtons) {
  QByteArray text = "Q\nA\n";
  for (int i = 0; i < 4; ++i)
    text += "A rather long option that has to wrap over two lines inside its button, as the template says\n";
  lib.write("grammar/long.tst", text);
  page->LoadLesson("long");
  QCoreApplication::processEvents();
  SaveGrab(page, "drill_page_long");
  // Text rows in the button's upper and lower halves.
  const QImage opt = option(0)->grab().toImage();
  auto rowHasInk = [&](int y) {
    for (int x = 30; x < opt.width(); ++x)
      if (qGray(opt.pixel(x, y)) < 160) return true;
    return false;
  };
  int inkRows = 0;
  for (int y = 0; y < opt.height(); ++y) inkRows += rowHasInk(y);
  EXPECT_GT(inkRows, 20);
}
