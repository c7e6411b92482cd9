// The multiple-choice drill page driven with real clicks and keys.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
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
    for (const char* o : {"A. ", "B. ", "C. ", "D. "})
      out += QByteArray(o) + tag + QByteArray::number(q) + "\r\n";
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
  void TearDown() override { StopSound(); }

  QLineEdit* number() const { return page->item<QLineEdit>(CChoiceDrillPage::IDC_NUMBER); }
  QString question() const {
    return page->item<QPlainTextEdit>(CChoiceDrillPage::IDC_QUESTION)->toPlainText();
  }
  COptionButton* option(int letter) const {
    return page->item<COptionButton>(CChoiceDrillPage::IDC_OPTION_A + letter);
  }
  void click(int id) const { QTest::mouseClick(page->GetDlgItem(id), Qt::LeftButton); }
  void pick(int letter) const {
    QTest::mouseClick(option(letter), Qt::LeftButton, {}, QPoint(20, option(letter)->height() / 2));
  }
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
  EXPECT_EQ(CurrentSound(), "error.wav");
  EXPECT_EQ(page->currentNumber(), 1);
  EXPECT_TRUE(option(1)->isChecked());
  // A second pick cuts the error sound off; the picked button alone is down.
  pick(0);
  EXPECT_EQ(CurrentSound(), "excellnt.wav");
  EXPECT_EQ(page->currentNumber(), 2);
  EXPECT_EQ(question(), QString::fromUtf8("Q2 的题目"));
  for (int l = 0; l < 4; ++l) EXPECT_FALSE(option(l)->isChecked()) << l;
  pick(3);
  pick(2);
  EXPECT_TRUE(option(2)->isChecked());
  EXPECT_FALSE(option(3)->isChecked());
  EXPECT_EQ(CurrentSound(), "error.wav");
}

TEST_F(ChoiceDrillPageTest, RightPickOnTheLastQuestionStaysThere) {
  page->LoadLesson(gbk("时态"));
  type("30");
  pick(rightLetter(30));
  EXPECT_EQ(CurrentSound(), "excellnt.wav");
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
  EXPECT_EQ(CurrentSound(), "excellnt.wav");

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
    EXPECT_EQ(CurrentSound(), "error.wav") << l;
    EXPECT_EQ(page->currentNumber(), 3);
  }
}

TEST_F(ChoiceDrillPageTest, DrillThatCannotBeOpenedKeepsThePreviousOne) {
  page->LoadLesson(gbk("时态"));
  click(CChoiceDrillPage::IDC_NEXT);
  page->LoadLesson("missing");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
  EXPECT_TRUE(messages.messages()[0].text.contains("missing.tst"))
      << messages.messages()[0].text.toStdString();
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

// The marks, the score and the summary on a drill whose key is known:
// question q's answer is "ABCD"[(q-1) % 4].
TEST_F(ChoiceDrillPageTest, PicksAreMarkedAndScored) {
  using Mark = COptionButton::Mark;
  QSignalSpy ended(page, &CChoiceDrillPage::drillEnded);
  page->LoadLesson(gbk("时态"));
  auto marks = [&] {
    std::array<Mark, 4> m{};
    for (int i = 0; i < 4; ++i) m[static_cast<size_t>(i)] = option(i)->mark();
    return m;
  };
  auto label = [&](int id) { return page->item<QLabel>(id)->text(); };
  EXPECT_EQ(page->questionsPresent(), 30);
  EXPECT_EQ(label(CChoiceDrillPage::IDC_SCORE), QStringLiteral("答对 0 / 0"));
  EXPECT_EQ(marks(), (std::array<Mark, 4>{Mark::None, Mark::None, Mark::None, Mark::None}));

  // Question 1 (answer A): a wrong pick marks it and the right option too.
  pick(2);
  EXPECT_EQ(page->currentNumber(), 1);
  EXPECT_EQ(marks(), (std::array<Mark, 4>{Mark::Answer, Mark::None, Mark::Wrong, Mark::None}));
  EXPECT_EQ(label(CChoiceDrillPage::IDC_SCORE), QStringLiteral("答对 0 / 1"));
  EXPECT_TRUE(label(CChoiceDrillPage::IDC_RESULT).contains(QStringLiteral("正确答案是 A")));
  // The right pick after it moves on, but the question stays counted wrong.
  pick(0);
  EXPECT_EQ(page->currentNumber(), 2);
  EXPECT_EQ(page->firstPick(1), 2);
  EXPECT_EQ(marks(), (std::array<Mark, 4>{Mark::None, Mark::None, Mark::None, Mark::None}));
  // Question 2 (B) right at once.
  pick(1);
  EXPECT_EQ(label(CChoiceDrillPage::IDC_SCORE), QStringLiteral("答对 1 / 2"));
  EXPECT_EQ(label(CChoiceDrillPage::IDC_RESULT), QStringLiteral("第 2 题：答对了"));
  // Back on question 1 its marks are there again, for its latest pick.
  click(CChoiceDrillPage::IDC_PREVIOUS);
  click(CChoiceDrillPage::IDC_PREVIOUS);
  EXPECT_EQ(page->currentNumber(), 1);
  EXPECT_EQ(marks(), (std::array<Mark, 4>{Mark::Right, Mark::None, Mark::None, Mark::None}));
  EXPECT_FALSE(option(0)->isChecked());  // marked, not held down

  // Skip to question 30 (B) and answer it wrongly: the drill is over.
  type("30");
  EXPECT_TRUE(ended.isEmpty());
  pick(3);
  EXPECT_TRUE(page->drillFinished());
  EXPECT_EQ(page->rightCount(), 1);
  EXPECT_EQ(page->wrongCount(), 2);
  EXPECT_EQ(page->notAnsweredCount(), 27);
  EXPECT_TRUE(label(CChoiceDrillPage::IDC_RESULT).endsWith(CChoiceDrillPage::SummaryText(1, 2, 27)));
  ASSERT_EQ(ended.size(), 1);
  EXPECT_EQ(ended[0][0].toByteArray(), gbk("时态"));
  EXPECT_EQ(ended[0][1].toInt(), 1);
  EXPECT_EQ(ended[0][2].toInt(), 2);
  EXPECT_EQ(ended[0][3].toInt(), 27);
  EXPECT_TRUE(ended[0][4].toBool());
  SaveGrab(page, "drill_page_marked");
  // Answering a skipped question later updates the summary, but the drill
  // ends only once.
  type("3");
  pick(2);
  EXPECT_TRUE(label(CChoiceDrillPage::IDC_RESULT).endsWith(CChoiceDrillPage::SummaryText(2, 2, 26)));
  EXPECT_EQ(ended.size(), 1);
  // A new load starts a new score.
  page->LoadLesson(gbk("时态"));
  EXPECT_EQ(label(CChoiceDrillPage::IDC_SCORE), QStringLiteral("答对 0 / 0"));
  EXPECT_FALSE(page->drillFinished());
  EXPECT_EQ(ended.size(), 1);
}

TEST_F(ChoiceDrillPageTest, KeysWithBlanksAndKeysThatNameNoOption) {
  using Mark = COptionButton::Mark;
  QByteArray d = Drill(2);
  // Question 1's key " C " makes C right; question 2's "c" makes every pick wrong.
  d.replace(" A \r\n", " C \r\n");
  d.replace(" B \r\n", "c\r\n");
  lib.write("grammar/keys.tst", d);
  page->LoadLesson("keys");
  pick(2);
  EXPECT_EQ(page->currentNumber(), 2);
  EXPECT_EQ(page->rightCount(), 1);
  pick(1);
  EXPECT_EQ(option(1)->mark(), Mark::Wrong);
  for (int i : {0, 2, 3}) EXPECT_EQ(option(i)->mark(), Mark::None) << i;  // no right option to show
  EXPECT_EQ(page->wrongCount(), 1);
  EXPECT_TRUE(page->drillFinished());
}

TEST_F(ChoiceDrillPageTest, QuestionsAFileDoesNotHoldAreNotCounted) {
  QSignalSpy ended(page, &CChoiceDrillPage::drillEnded);
  // 12 lines: two questions; a 13th line starts a third one, cut short.
  for (const auto& [lines, present] : {std::pair{12, 2}, std::pair{13, 3}, std::pair{0, 0}}) {
    const QList<QByteArray> all = Drill(30).split('\n');
    QByteArray d;
    for (int i = 0; i < lines; ++i) d += all[i] + "\n";
    lib.write("grammar/short.tst", d);
    page->LoadLesson("short");
    EXPECT_EQ(page->questionsPresent(), present) << lines;
  }
  lib.write("grammar/short.tst", Drill(2));
  page->LoadLesson("short");
  pick(3);  // question 1 (A): wrong
  pick(0);
  EXPECT_FALSE(page->drillFinished());
  pick(1);  // question 2 (B), the last one the file holds: right
  EXPECT_TRUE(page->drillFinished());
  EXPECT_EQ(page->notAnsweredCount(), 0);
  ASSERT_EQ(ended.size(), 1);
  EXPECT_EQ(ended[0][1].toInt(), 1);
  EXPECT_EQ(ended[0][2].toInt(), 1);
  EXPECT_EQ(ended[0][3].toInt(), 0);
  // Question 3 is empty: a pick on it is no answer, neither right nor wrong.
  EXPECT_EQ(page->currentNumber(), 3);
  pick(2);
  EXPECT_EQ(CurrentSound(), "error.wav");
  EXPECT_EQ(page->rightCount(), 1);
  EXPECT_EQ(page->wrongCount(), 1);
  EXPECT_EQ(option(2)->mark(), COptionButton::Mark::None);
  EXPECT_EQ(page->item<QLabel>(CChoiceDrillPage::IDC_SCORE)->text(), QStringLiteral("答对 1 / 2"));
  EXPECT_TRUE(
      page->item<QLabel>(CChoiceDrillPage::IDC_RESULT)->text().contains(QStringLiteral("不在本练习中")));
}

TEST_F(ChoiceDrillPageTest, ADrillLeftWithAnswersEnds) {
  QSignalSpy ended(page, &CChoiceDrillPage::drillEnded);
  page->LoadLesson(gbk("时态"));
  page->LoadLesson(gbk("时态"));
  EXPECT_TRUE(ended.isEmpty());  // nothing answered: nothing to tell
  pick(0);
  pick(0);  // question 2: wrong
  page->LoadLesson(gbk("时态"));
  ASSERT_EQ(ended.size(), 1);
  EXPECT_EQ(ended[0][1].toInt(), 1);
  EXPECT_EQ(ended[0][2].toInt(), 1);
  EXPECT_EQ(ended[0][3].toInt(), 28);
  EXPECT_FALSE(ended[0][4].toBool());
  // So does a new sign-in, and the next user's score starts at nothing.
  pick(0);
  page->OnInitialUpdate();
  ASSERT_EQ(ended.size(), 2);
  EXPECT_EQ(ended[1][1].toInt(), 1);
  EXPECT_EQ(page->rightCount(), 0);
  EXPECT_EQ(page->item<QLabel>(CChoiceDrillPage::IDC_SCORE)->text(), QStringLiteral("答对 0 / 0"));
}

TEST_F(ChoiceDrillPageTest, ArrowKeysPickTheNextOption) {
  page->LoadLesson(gbk("时态"));
  option(0)->setFocus();
  // Question 1's answer is A: Down moves to B and picks it, a wrong pick.
  QTest::keyClick(option(0), Qt::Key_Down);
  EXPECT_TRUE(option(1)->hasFocus());
  EXPECT_TRUE(option(1)->isChecked());
  EXPECT_EQ(CurrentSound(), "error.wav");
  EXPECT_EQ(option(1)->mark(), COptionButton::Mark::Wrong);
  EXPECT_EQ(page->currentNumber(), 1);
  // Up from A wraps to D; Up from B back to A picks the right answer.
  QTest::keyClick(option(1), Qt::Key_Up);
  EXPECT_EQ(page->currentNumber(), 2);
  EXPECT_EQ(CurrentSound(), "excellnt.wav");
  EXPECT_EQ(page->firstPick(1), 1);
  option(0)->setFocus();
  QTest::keyClick(option(0), Qt::Key_Up);
  EXPECT_TRUE(option(3)->isChecked());
  EXPECT_EQ(page->firstPick(2), 3);
  EXPECT_EQ(page->wrongCount(), 2);
}

// A question of 1 MB with no break opportunity (a damaged or hand-made file)
// is shown whole and wrapped anywhere, which lays out in linear time; the
// next ordinary question wraps at word boundaries again.
TEST_F(ChoiceDrillPageTest, AHugeQuestionWithoutBlanksWrapsAnywhere) {
  QByteArray drill = QByteArray(1 << 20, 'x') + "\r\n A \r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\n";
  drill += Drill(29).replace("Q", "R");
  lib.write(QString::fromUtf8("grammar/huge.tst"), drill);
  page->LoadLesson("huge");
  auto* box = page->item<QPlainTextEdit>(CChoiceDrillPage::IDC_QUESTION);
  EXPECT_EQ(question().size(), 1 << 20);
  EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAnywhere);
  page->show();
  QCoreApplication::processEvents();
  click(CChoiceDrillPage::IDC_NEXT);
  EXPECT_TRUE(question().startsWith("R1"));
  EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  QPlainTextEdit plain;
  ApplyQuestionWrap(plain, QString(999, 'y') + " " + QString(1000, 'y'));
  EXPECT_EQ(plain.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  ApplyQuestionWrap(plain, QString::fromUtf8("长") + QString(1001, 'y'));
  EXPECT_EQ(plain.wordWrapMode(), QTextOption::WrapAnywhere);
}
