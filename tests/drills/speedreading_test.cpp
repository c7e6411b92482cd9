// The speed-reading page: the rate box and slider, the pacing timers and the
// page turns on the passage box's screen lines.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyleOptionSlider>
#include <QtTest/QTest>

#include "drilltest.h"
#include "pages/drills/DrillControls.h"
#include "pages/drills/SpeedReadingPage.h"
#include "pages/drills/WordCount.h"
#include "pages/framework/PropertyViewPage.h"
#include "widgets/RtfEdit.h"
#include "platform/msgbox.h"
#include "platform/strings.h"
#include "platform/timers.h"

namespace {

// An RTF passage of short paragraphs (one screen line each), line i being
// lineText(i).
QByteArray Passage(int lines, const std::function<QByteArray(int)>& lineText) {
  QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
  for (int i = 0; i < lines; ++i) out += lineText(i) + "\\par\n";
  return out + "}";
}
QByteArray SixWords(int i) {
  return "Line " + QByteArray::number(i) + " has six words in it";
}  // 6 words: the digits count nothing

class SpeedReadingPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lib.write("reading/long.rtf", Passage(80, SixWords));
    page = new CSpeedReadingPage;
    host.Add(page);
  }
  QLineEdit* rateBox() const { return page->item<QLineEdit>(CSpeedReadingPage::IDC_RATE); }
  CSliderCtrl* slider() const { return page->item<CSliderCtrl>(CSpeedReadingPage::IDC_RATE_SLIDER); }
  QProgressBar* bar() const { return page->item<QProgressBar>(CSpeedReadingPage::IDC_ACTIVITY); }
  void click(int id) const { QTest::mouseClick(page->GetDlgItem(id), Qt::LeftButton); }
  // Types text over the box's content a key at a time, as the user does,
  // then Enter.
  void type(const QString& text) const {
    rateBox()->setFocus();
    rateBox()->selectAll();
    if (text.isEmpty()) QTest::keyClick(rateBox(), Qt::Key_Backspace);
    else QTest::keyClicks(rateBox(), text);
    QTest::keyClick(rateBox(), Qt::Key_Return);
  }
  int turnPeriod() const { return page->timers()->Interval(CSpeedReadingPage::kPageTurnTimer); }

  TempLibrary lib;
  MessageRecorder messages;
  PageHost host;
  CSpeedReadingPage* page = nullptr;
};

}  // namespace

TEST_F(SpeedReadingPageTest, InitialUpdate) {
  EXPECT_EQ(page->rate(), 60);
  EXPECT_EQ(rateBox()->text(), "60");
  EXPECT_EQ(slider()->minimum(), 60);
  EXPECT_EQ(slider()->maximum(), 300);
  EXPECT_EQ(slider()->value(), 60);
  EXPECT_EQ(bar()->minimum(), 0);
  EXPECT_EQ(bar()->maximum(), 20);
  EXPECT_FALSE(page->pacing());
  EXPECT_EQ(page->passage()->palette().color(QPalette::Base), QColor(234, 234, 208));
}

TEST_F(SpeedReadingPageTest, StartTimesTheScreenfulAtTheRate) {
  page->LoadLesson("long");
  ASSERT_GT(page->passage()->GetLineCount(), 26);
  ASSERT_EQ(page->passage()->GetFirstVisibleLine(), 0);
  // 25 lines of 6 words: 150 words, at 60 words a minute 150 s.
  click(CSpeedReadingPage::IDC_START);
  EXPECT_TRUE(page->pacing());
  EXPECT_EQ(turnPeriod(), 150000);
  EXPECT_EQ(page->timers()->Interval(CSpeedReadingPage::kActivityTimer), 100);
  // At 300 words a minute 30 s; Start again restarts with the new period.
  type("300");
  click(CSpeedReadingPage::IDC_START);
  EXPECT_EQ(turnPeriod(), 30000);
  // A page turn scrolls 25 lines and keeps the period.
  page->OnTimer(CSpeedReadingPage::kPageTurnTimer);
  EXPECT_EQ(page->passage()->GetFirstVisibleLine(), 25);
  EXPECT_TRUE(page->pacing());
  EXPECT_EQ(turnPeriod(), 30000);
  page->OnTimer(CSpeedReadingPage::kPageTurnTimer);
  EXPECT_EQ(page->passage()->GetFirstVisibleLine(), 50);
  // 80 lines: after the third turn 25 or fewer are left below the top.
  page->OnTimer(CSpeedReadingPage::kPageTurnTimer);
  EXPECT_FALSE(page->pacing());
  EXPECT_FALSE(page->timers()->IsRunning(CSpeedReadingPage::kPageTurnTimer));
  EXPECT_FALSE(page->timers()->IsRunning(CSpeedReadingPage::kActivityTimer));
}

TEST_F(SpeedReadingPageTest, PassageLengthsAroundOneScreen) {
  lib.write("reading/p25.rtf", Passage(25, SixWords));
  page->LoadLesson("p25");
  ASSERT_EQ(page->passage()->GetLineCount() - page->passage()->GetFirstVisibleLine(), 25);
  click(CSpeedReadingPage::IDC_START);
  EXPECT_FALSE(page->pacing());
  EXPECT_FALSE(page->timers()->IsRunning(CSpeedReadingPage::kPageTurnTimer));

  lib.write("reading/p26.rtf", Passage(26, SixWords));
  page->LoadLesson("p26");
  ASSERT_EQ(page->passage()->GetLineCount(), 26);
  click(CSpeedReadingPage::IDC_START);
  EXPECT_TRUE(page->pacing());
  page->OnTimer(CSpeedReadingPage::kPageTurnTimer);
  EXPECT_FALSE(page->pacing());
  EXPECT_GT(page->passage()->GetFirstVisibleLine(), 0);
  EXPECT_LE(page->passage()->GetLineCount() - page->passage()->GetFirstVisibleLine(), 25);
}

TEST_F(SpeedReadingPageTest, ScreenWithoutLettersTurnsAtTheShortestPeriodAndEnds) {
  lib.write("reading/cn.rtf",
            Passage(200, [](int i) { return gbk("第") + QByteArray::number(i) + gbk("行，全是中文。"); }));
  page->LoadLesson("cn");
  click(CSpeedReadingPage::IDC_START);
  EXPECT_EQ(turnPeriod(), 10);
  // The real timer turns the pages until the end, and the page goes on answering.
  QElapsedTimer t;
  t.start();
  while (page->pacing() && t.elapsed() < 5000) QTest::qWait(10);
  EXPECT_FALSE(page->pacing());
  EXPECT_LE(page->passage()->GetLineCount() - page->passage()->GetFirstVisibleLine(), 25);
}

TEST_F(SpeedReadingPageTest, RateBoxAndSlider) {
  type("250");
  EXPECT_EQ(page->rate(), 250);
  EXPECT_EQ(slider()->value(), 250);
  EXPECT_TRUE(messages.messages().empty());
  // While the digits come, a rate in range moves the slider at once and a
  // beginning below the range raises no message.
  rateBox()->selectAll();
  QTest::keyClicks(rateBox(), "12");
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_EQ(page->rate(), 250);
  QTest::keyClicks(rateBox(), "0");
  EXPECT_EQ(page->rate(), 120);
  EXPECT_EQ(slider()->value(), 120);
  EXPECT_TRUE(messages.messages().empty());
  // Out of range: the message, and the typed rate still stands.
  type("400");
  ASSERT_FALSE(messages.messages().empty());
  EXPECT_EQ(messages.messages().back().text, LoadString(AFX_IDP_PARSE_INT_RANGE).arg(60).arg(300));
  EXPECT_EQ(page->rate(), 400);
  EXPECT_EQ(slider()->value(), 300);
  messages.clear();
  type("");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, LoadString(AFX_IDP_PARSE_INT));
  EXPECT_EQ(page->rate(), 400);
  // The slider let go at 120 puts 120 in the box.
  messages.clear();
  slider()->setValue(120);
  QStyleOptionSlider opt;
  opt.initFrom(slider());
  opt.orientation = Qt::Horizontal;
  opt.minimum = 60;
  opt.maximum = 300;
  opt.sliderPosition = opt.sliderValue = 120;
  const QRect handle =
      slider()->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider());
  QTest::mousePress(slider(), Qt::LeftButton, {}, handle.center());
  QTest::mouseRelease(slider(), Qt::LeftButton, {}, handle.center());
  EXPECT_EQ(page->rate(), 120);
  EXPECT_EQ(rateBox()->text(), "120");
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SpeedReadingPageTest, TypedRateBelowTheRangeIsUsedByStart) {
  page->LoadLesson("long");
  type("30");
  EXPECT_EQ(page->rate(), 30);
  EXPECT_EQ(slider()->value(), 60);
  click(CSpeedReadingPage::IDC_START);
  EXPECT_EQ(turnPeriod(), 300000);
  // A rate of 0 reads nothing: the page waits, the program does not fail.
  type("0");
  click(CSpeedReadingPage::IDC_START);
  EXPECT_TRUE(page->pacing());
  EXPECT_GT(turnPeriod(), 1000000);
}

TEST_F(SpeedReadingPageTest, ActivityBarCycles) {
  bar()->setValue(18);
  page->OnTimer(CSpeedReadingPage::kActivityTimer);
  EXPECT_EQ(bar()->value(), 19);
  page->OnTimer(CSpeedReadingPage::kActivityTimer);
  EXPECT_EQ(bar()->value(), 0);
  page->OnTimer(CSpeedReadingPage::kActivityTimer);
  EXPECT_EQ(bar()->value(), 1);
}

TEST_F(SpeedReadingPageTest, StopLoadAndLeavingThePageEndThePace) {
  auto* other = new CPropertyViewPage(9002);
  host.view->AddPage(other);
  page->LoadLesson("long");
  page->passage()->LineScroll(3);
  click(CSpeedReadingPage::IDC_START);
  ASSERT_TRUE(page->pacing());
  click(CSpeedReadingPage::IDC_STOP);
  EXPECT_FALSE(page->pacing());
  EXPECT_FALSE(page->timers()->IsRunning(CSpeedReadingPage::kActivityTimer));
  EXPECT_EQ(page->passage()->GetFirstVisibleLine(), 3);

  click(CSpeedReadingPage::IDC_START);
  page->LoadLesson("long");
  EXPECT_FALSE(page->pacing());
  EXPECT_FALSE(page->timers()->IsRunning(CSpeedReadingPage::kPageTurnTimer));
  EXPECT_EQ(page->passage()->GetFirstVisibleLine(), 0);

  click(CSpeedReadingPage::IDC_START);
  page->OnTimer(CSpeedReadingPage::kPageTurnTimer);
  ASSERT_TRUE(host.view->SetActivePage(1));
  EXPECT_FALSE(page->pacing());
  EXPECT_FALSE(page->timers()->IsRunning(CSpeedReadingPage::kPageTurnTimer));
  ASSERT_TRUE(host.view->SetActivePage(0));
  EXPECT_EQ(page->passage()->GetFirstVisibleLine(), 25);
}

TEST_F(SpeedReadingPageTest, MissingPassageLeavesTheBoxAsItWas) {
  page->LoadLesson("long");
  click(CSpeedReadingPage::IDC_START);
  const QString before = page->passage()->toPlainText();
  page->LoadLesson("missing");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
  EXPECT_EQ(page->passage()->toPlainText(), before);
  EXPECT_TRUE(page->pacing());
  EXPECT_FALSE(lib.exists("reading/missing.rtf"));
}

TEST(ReachedRate, WordsOverTheTimeSpent) {
  struct Case {
    int words;
    qint64 ms;
    int rate;
  };
  for (const Case& c : {Case{150, 60000, 150}, Case{150, 150000, 60}, Case{5, 3000, 100}, Case{1, 7, 8571},
                        Case{2, 3 * 60000, 1}, Case{0, 1000, 0}, Case{10, 0, 0}, Case{10, -5, 0}})
    EXPECT_EQ(ReachedRate(c.words, c.ms), c.rate) << c.words << " words in " << c.ms << " ms";
}

TEST_F(SpeedReadingPageTest, TheRateReachedShowsWhenThePassageEnds) {
  QSignalSpy finished(page, &CSpeedReadingPage::passageFinished);
  page->LoadLesson("long");
  auto* label = page->item<QLabel>(CSpeedReadingPage::IDC_REACHED);
  ASSERT_NE(label, nullptr);
  type("300");
  QElapsedTimer clock;
  clock.start();
  click(CSpeedReadingPage::IDC_START);
  QTest::qWait(250);
  page->OnTimer(CSpeedReadingPage::kPageTurnTimer);
  EXPECT_TRUE(label->text().isEmpty());  // not before the end
  page->OnTimer(CSpeedReadingPage::kPageTurnTimer);
  page->OnTimer(CSpeedReadingPage::kPageTurnTimer);
  const qint64 spent = clock.elapsed();
  ASSERT_FALSE(page->pacing());
  // Six words on each line paged past since the start at line 0.
  const int first = page->passage()->GetFirstVisibleLine();
  EXPECT_EQ(page->wordsPaced(), 6 * first);
  EXPECT_EQ(page->chosenRate(), 300);
  // At least 250 ms passed, at most what this test measured around it.
  EXPECT_GE(page->reachedRate(), ReachedRate(6 * first, spent));
  EXPECT_LE(page->reachedRate(), ReachedRate(6 * first, 250));
  EXPECT_EQ(label->text(), CSpeedReadingPage::ReachedText(page->reachedRate(), 300));
  EXPECT_TRUE(label->text().startsWith(QStringLiteral("本篇实际速度：")));
  ASSERT_EQ(finished.size(), 1);
  EXPECT_EQ(finished[0][0].toByteArray(), "long");
  EXPECT_EQ(finished[0][1].toInt(), 300);
  EXPECT_EQ(finished[0][2].toInt(), page->reachedRate());
  SaveGrab(page, "speed_page_reached");
  // A new start clears it, and a passage stopped before its end shows none.
  page->LoadLesson("long");
  EXPECT_TRUE(label->text().isEmpty());
  click(CSpeedReadingPage::IDC_START);
  page->OnTimer(CSpeedReadingPage::kPageTurnTimer);
  click(CSpeedReadingPage::IDC_STOP);
  EXPECT_TRUE(label->text().isEmpty());
  EXPECT_EQ(finished.size(), 1);
}
