// The vocabulary cards page driven with real clicks, its timer and its
// review list.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QImage>
#include <QStyleOptionSlider>
#include <QtTest/QTest>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/settings.h"
#include "drilltest.h"
#include "media/SoundPlayer.h"
#include "platform/codepage.h"
#include "widgets/BalloonWnd.h"
#include "pages/drills/DrillControls.h"
#include "pages/drills/VocabularyPage.h"
#include "platform/msgbox.h"
#include "platform/timers.h"

namespace {

// A unit of n words "word1" .. "wordn", each with k related entries.
QByteArray Unit(int n, int k = 0) {
  QByteArray out = QByteArray::number(n) + "\r\n";
  for (int i = 1; i <= n; ++i) {
    const QByteArray s = QByteArray::number(i);
    out += "word" + s + "\r\n5w\\:d" + s + "\r\n" + gbk("n. 第") + s + gbk(" 个词") + "\r\n" + gbk("释义二") +
           "\r\n" + "example " + s + "\r\n" + QByteArray::number(k) + "\r\n";
    for (int j = 1; j <= k; ++j) out += "rel" + QByteArray::number(j) + "\r\nrIl\r\n" + gbk("相关") + "\r\n";
  }
  return out;
}

const QByteArray kUser = gbk("张三");
const QString kUserFolder = QString::fromUtf8("张三_Folder");

class VocabularyPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppSettings::SetSpeakEachCard(false);
    lib.mkdir(kUserFolder);
    lib.write("words/Vexa_7.zk", Unit(5));
    host = std::make_unique<PageHost>(kUser);
  }
  void start(const QByteArray& reviewList = QByteArray(), bool writeList = true) {
    if (writeList && !reviewList.isNull()) lib.write(kUserFolder + "/renew.txt", reviewList);
    page = new CVocabularyPage;
    host->Add(page);
  }
  QAbstractButton* button(int id) const { return page->item<QAbstractButton>(id); }
  void click(int id) const {
    QTest::mouseClick(button(id), Qt::LeftButton, {}, QPoint(6, button(id)->height() / 2));
  }
  CSliderCtrl* slider() const { return page->item<CSliderCtrl>(CVocabularyPage::IDC_INTERVAL); }
  // Presses and lets go of the slider's handle, which leaves its position as it is.
  void releaseSlider() const {
    QStyleOptionSlider opt;
    opt.initFrom(slider());
    opt.orientation = slider()->orientation();
    opt.minimum = slider()->minimum();
    opt.maximum = slider()->maximum();
    opt.sliderPosition = slider()->sliderPosition();
    opt.sliderValue = slider()->value();
    const QRect handle =
        slider()->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider());
    QTest::mousePress(slider(), Qt::LeftButton, {}, handle.center());
    QTest::mouseRelease(slider(), Qt::LeftButton, {}, handle.center());
  }
  QByteArray shownHeadword() const {
    const int i = page->CurrentWordIndex();
    return i < 0 ? QByteArray() : page->words().words[static_cast<size_t>(i)].headword;
  }

  TempLibrary lib;
  MessageRecorder messages;
  std::unique_ptr<PageHost> host;
  CVocabularyPage* page = nullptr;
};

}  // namespace

TEST_F(VocabularyPageTest, ConstructedWithNothingChosen) {
  CVocabularyPage fresh;
  EXPECT_EQ(fresh.mode(), -1);
  EXPECT_EQ(fresh.order(), -1);
  EXPECT_EQ(fresh.loop(), 0);
  EXPECT_TRUE(fresh.words().empty());
  EXPECT_TRUE(fresh.reviewFlags().none());
}

TEST_F(VocabularyPageTest, InitialUpdateStartsAutoModeAndAddsTheReviewBranch) {
  start();
  EXPECT_EQ(page->mode(), 0);
  EXPECT_EQ(page->order(), 0);
  EXPECT_EQ(page->loop(), 0);
  EXPECT_TRUE(button(CVocabularyPage::IDC_AUTO)->isChecked());
  EXPECT_TRUE(button(CVocabularyPage::IDC_SEQUENTIAL)->isChecked());
  EXPECT_FALSE(button(CVocabularyPage::IDC_LOOP)->isChecked());
  EXPECT_FALSE(button(CVocabularyPage::IDC_NEXT)->isEnabled());
  EXPECT_FALSE(button(CVocabularyPage::IDC_PREVIOUS)->isEnabled());
  EXPECT_EQ(slider()->minimum(), 5000);
  EXPECT_EQ(slider()->maximum(), 30000);
  EXPECT_EQ(slider()->value(), 5000);
  EXPECT_EQ(page->timers()->Interval(CVocabularyPage::kCardTimer), 5000);
  // The missing review list is made, empty, and handed to the frame.
  EXPECT_TRUE(lib.exists(kUserFolder + "/renew.txt"));
  EXPECT_EQ(lib.read(kUserFolder + "/renew.txt"), "");
  ASSERT_EQ(host->frame.branches.size(), 1u);
  EXPECT_EQ(host->frame.branches[0], kUser + "_Folder\\renew.txt");
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(VocabularyPageTest, ReviewListRoundTrip) {
  // Units 3 and 12 from earlier runs, lines that are no unit, and unit 5 now.
  start("12\n0\n-4\n200\n3\n");
  EXPECT_TRUE(page->reviewFlags().test(2));
  EXPECT_TRUE(page->reviewFlags().test(11));
  EXPECT_EQ(page->reviewFlags().count(), 2u);
  lib.write("words/Vexa_5.zk", Unit(2));
  page->LoadLesson("Vexa_5");
  // An existing list is not truncated at the start.
  EXPECT_EQ(lib.read(kUserFolder + "/renew.txt"), "12\n0\n-4\n200\n3\n");
  delete page;
  EXPECT_EQ(lib.read(kUserFolder + "/renew.txt"), "3\n5\n12\n");
}

TEST_F(VocabularyPageTest, ANewSignInKeepsEachUsersUnitsApart) {
  start("4\n");
  page->LoadLesson("Vexa_7");
  // Another user signs in: the first user's units are written to that
  // user's list, and the second user starts from their own.
  const QString other = QString::fromUtf8("李四_Folder");
  lib.mkdir(other);
  lib.write(other + "/renew.txt", "2\n");
  host->doc.SetUserName(gbk("李四"));
  page->OnInitialUpdate();
  EXPECT_EQ(lib.read(kUserFolder + "/renew.txt"), "4\n7\n");
  EXPECT_EQ(page->reviewFlags().count(), 1u);
  EXPECT_TRUE(page->reviewFlags().test(1));
  page->LoadLesson("Vexa_7");
  delete page;
  EXPECT_EQ(lib.read(other + "/renew.txt"), "2\n7\n");
  EXPECT_EQ(lib.read(kUserFolder + "/renew.txt"), "4\n7\n");
}

TEST_F(VocabularyPageTest, OpenedUnitsSetTheirFlags) {
  start();
  page->LoadLesson("Vexa_7");
  EXPECT_TRUE(page->reviewFlags().test(6));
  EXPECT_EQ(page->words().count(), 5);
  lib.write("words/Vexa_120.zk", Unit(1));
  page->LoadLesson("Vexa_120");
  EXPECT_EQ(page->words().count(), 1);
  EXPECT_EQ(page->reviewFlags().count(), 1u);
  // A unit that cannot be opened is still flagged, and shows no card.
  page->LoadLesson("Vexa_9");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
  EXPECT_TRUE(page->words().empty());
  EXPECT_EQ(page->CurrentWordIndex(), -1);
  EXPECT_TRUE(page->reviewFlags().test(8));
  delete page;
  EXPECT_EQ(lib.read(kUserFolder + "/renew.txt"), "7\n9\n");
}

TEST_F(VocabularyPageTest, MissingUserFolderIsReportedAndNothingIsBuilt) {
  host->doc.SetUserName(gbk("李四"));
  start();
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Stop);
  EXPECT_TRUE(host->frame.branches.empty());
  EXPECT_TRUE(page->reviewFlags().none());
  // The card timer already runs.
  EXPECT_EQ(page->timers()->Interval(CVocabularyPage::kCardTimer), 5000);
  // At the end the list cannot be written either: reported, nothing else.
  page->LoadLesson("Vexa_7");
  messages.clear();
  delete page;
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_FALSE(lib.exists(QString::fromUtf8("李四_Folder")));
}

TEST_F(VocabularyPageTest, NoUserWritesNothing) {
  host->doc.SetUserName({});
  start();
  messages.clear();
  page->LoadLesson("Vexa_7");
  delete page;
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_FALSE(lib.exists("_Folder/renew.txt"));
}

TEST_F(VocabularyPageTest, ManualModeStepsAndClampsOrLoops) {
  start();
  click(CVocabularyPage::IDC_MANUAL);
  EXPECT_EQ(page->mode(), 1);
  EXPECT_FALSE(button(CVocabularyPage::IDC_AUTO)->isChecked());
  EXPECT_FALSE(page->timers()->IsRunning(CVocabularyPage::kCardTimer));
  EXPECT_FALSE(slider()->isEnabled());
  EXPECT_TRUE(button(CVocabularyPage::IDC_NEXT)->isEnabled());
  // With no unit loaded Next and Previous do nothing.
  click(CVocabularyPage::IDC_NEXT);
  click(CVocabularyPage::IDC_PREVIOUS);
  EXPECT_EQ(page->position(), 0);

  page->LoadLesson("Vexa_7");
  EXPECT_EQ(shownHeadword(), "word1");
  click(CVocabularyPage::IDC_PREVIOUS);
  EXPECT_EQ(page->position(), 0);
  for (int i = 0; i < 6; ++i) click(CVocabularyPage::IDC_NEXT);
  EXPECT_EQ(shownHeadword(), "word5");
  click(CVocabularyPage::IDC_LOOP);
  EXPECT_EQ(page->loop(), 1);
  click(CVocabularyPage::IDC_NEXT);
  EXPECT_EQ(shownHeadword(), "word1");
  click(CVocabularyPage::IDC_PREVIOUS);
  EXPECT_EQ(shownHeadword(), "word5");
  // Clicking a chosen radio button again keeps it chosen.
  click(CVocabularyPage::IDC_MANUAL);
  EXPECT_TRUE(button(CVocabularyPage::IDC_MANUAL)->isChecked());
  EXPECT_EQ(page->mode(), 1);
}

TEST_F(VocabularyPageTest, OneWordUnitStaysOnItsCard) {
  lib.write("words/Vexa_1.zk", Unit(1));
  start();
  page->LoadLesson("Vexa_1");
  for (int loop : {0, 1}) {
    if (loop) click(CVocabularyPage::IDC_LOOP);
    for (int order : {CVocabularyPage::IDC_SEQUENTIAL, CVocabularyPage::IDC_RANDOM}) {
      click(order);
      page->OnTimer(CVocabularyPage::kCardTimer);
      EXPECT_EQ(shownHeadword(), "word1");
      click(CVocabularyPage::IDC_MANUAL);
      click(CVocabularyPage::IDC_NEXT);
      click(CVocabularyPage::IDC_PREVIOUS);
      EXPECT_EQ(shownHeadword(), "word1");
    }
  }
}

TEST_F(VocabularyPageTest, TimerAdvancesTheCard) {
  start();
  page->LoadLesson("Vexa_7");
  page->OnTimer(CVocabularyPage::kCardTimer);
  EXPECT_EQ(page->position(), 1);
  for (int i = 0; i < 10; ++i) page->OnTimer(CVocabularyPage::kCardTimer);
  EXPECT_EQ(page->position(), 4);
  click(CVocabularyPage::IDC_LOOP);
  page->OnTimer(CVocabularyPage::kCardTimer);
  EXPECT_EQ(page->position(), 0);
  // A real tick arrives through the window timer, 5 s after it started.
  QElapsedTimer t;
  t.start();
  while (page->position() == 0 && t.elapsed() < 10000) QTest::qWait(20);
  EXPECT_EQ(page->position(), 1);
}

TEST_F(VocabularyPageTest, SliderReleaseRestartsTheTimerWithItsPeriod) {
  start();
  slider()->setValue(12000);
  EXPECT_EQ(page->timers()->Interval(CVocabularyPage::kCardTimer), 5000);
  releaseSlider();
  EXPECT_EQ(slider()->value(), 12000);
  EXPECT_EQ(page->timers()->Interval(CVocabularyPage::kCardTimer), 12000);
  // Manual, then auto again: the slider's position is the period.
  click(CVocabularyPage::IDC_MANUAL);
  slider()->setValue(20000);
  click(CVocabularyPage::IDC_AUTO);
  EXPECT_EQ(page->mode(), 0);
  EXPECT_TRUE(slider()->isEnabled());
  EXPECT_FALSE(button(CVocabularyPage::IDC_NEXT)->isEnabled());
  EXPECT_EQ(page->timers()->Interval(CVocabularyPage::kCardTimer), 20000);
}

TEST_F(VocabularyPageTest, RandomOrderFollowsTheShuffleAtTheSamePosition) {
  lib.write("words/Vexa_2.zk", Unit(40));
  start();
  page->LoadLesson("Vexa_2");
  const std::vector<int>& order = page->shuffledOrder();
  ASSERT_EQ(order.size(), 40u);
  page->OnTimer(CVocabularyPage::kCardTimer);
  page->OnTimer(CVocabularyPage::kCardTimer);
  EXPECT_EQ(page->CurrentWordIndex(), 2);
  click(CVocabularyPage::IDC_RANDOM);
  EXPECT_EQ(page->order(), 1);
  EXPECT_FALSE(button(CVocabularyPage::IDC_SEQUENTIAL)->isChecked());
  EXPECT_EQ(page->position(), 2);
  EXPECT_EQ(page->CurrentWordIndex(), order[2]);
  click(CVocabularyPage::IDC_SEQUENTIAL);
  EXPECT_EQ(page->CurrentWordIndex(), 2);
}

TEST_F(VocabularyPageTest, LoadKeepsModeOrderAndLoop) {
  start();
  click(CVocabularyPage::IDC_MANUAL);
  click(CVocabularyPage::IDC_RANDOM);
  click(CVocabularyPage::IDC_LOOP);
  page->LoadLesson("Vexa_7");
  page->OnTimer(CVocabularyPage::kCardTimer);
  page->LoadLesson("Vexa_7");
  EXPECT_EQ(page->position(), 0);
  EXPECT_EQ(page->mode(), 1);
  EXPECT_EQ(page->order(), 1);
  EXPECT_EQ(page->loop(), 1);
}

TEST_F(VocabularyPageTest, SecondSignInReadsTheNewListAndAddsABranch) {
  start("4\n");
  page->LoadLesson("Vexa_7");
  lib.mkdir(QString::fromUtf8("王五_Folder"));
  lib.write(QString::fromUtf8("王五_Folder/renew.txt"), "20\n");
  host->doc.SetUserName(gbk("王五"));
  host->view->OnInitialUpdate();
  ASSERT_EQ(host->frame.branches.size(), 2u);
  EXPECT_EQ(host->frame.branches[1], gbk("王五") + "_Folder\\renew.txt");
  delete page;
  // Each user's list holds that user's units only.
  EXPECT_EQ(lib.read(QString::fromUtf8("王五_Folder/renew.txt")), "20\n");
  EXPECT_EQ(lib.read(kUserFolder + "/renew.txt"), "4\n7\n");
}

// Waits until pred holds or seconds pass, handling events meanwhile.
template <typename Pred>
bool WaitUntil(Pred pred, int seconds = 10) {
  for (int i = 0; i < seconds * 50 && !pred(); ++i) QTest::qWait(20);
  return pred();
}

TEST_F(VocabularyPageTest, PronounceSpeaksTheHeadwordAndANewCardCutsItOff) {
  UseNullAudio();
  // A long headword, so that its sound still plays when the card changes.
  QByteArray unit = Unit(3);
  unit.replace("word1\r\n", "internationalization and globalization of vocabulary\r\n");
  lib.write("words/Vexa_7.zk", unit);
  start();
  page->LoadLesson("Vexa_7");
  click(CVocabularyPage::IDC_MANUAL);
  const QByteArray first = shownHeadword();
  click(CVocabularyPage::IDC_PRONOUNCE);
  ASSERT_TRUE(WaitUntil([&] { return page->wordsSpoken() == 1; })) << page->speechProblem().toStdString();
  EXPECT_EQ(CurrentSound(), first);
  EXPECT_TRUE(page->speechProblem().isEmpty());

  // The next card ends the word at once.
  click(CVocabularyPage::IDC_NEXT);
  EXPECT_FALSE(IsSoundPlaying());
  EXPECT_EQ(page->position(), 1);

  // Two presses in a row: the first word is cut off before it is heard,
  // only the second one plays.
  click(CVocabularyPage::IDC_PRONOUNCE);
  click(CVocabularyPage::IDC_PRONOUNCE);
  ASSERT_TRUE(WaitUntil([&] { return page->wordsSpoken() == 2; }));
  QTest::qWait(200);
  EXPECT_EQ(page->wordsSpoken(), 2);
  EXPECT_EQ(CurrentSound(), "word2");
  StopSound();
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(VocabularyPageTest, AutoModeSpeaksEachNewCardWhenAsked) {
  UseNullAudio();
  start();
  page->LoadLesson("Vexa_7");
  // Off by default: the timer's card is not spoken.
  page->OnTimer(CVocabularyPage::kCardTimer);
  QTest::qWait(200);
  EXPECT_EQ(page->wordsSpoken(), 0);
  click(CVocabularyPage::IDC_SPEAK_EACH);
  EXPECT_TRUE(page->speakEachCard());
  page->OnTimer(CVocabularyPage::kCardTimer);
  ASSERT_TRUE(WaitUntil([&] { return page->wordsSpoken() == 1; }));
  EXPECT_EQ(CurrentSound(), "word3");
  // In manual mode the option does nothing.
  click(CVocabularyPage::IDC_MANUAL);
  click(CVocabularyPage::IDC_NEXT);
  QTest::qWait(200);
  EXPECT_EQ(page->wordsSpoken(), 1);
  StopSound();
}

// "自动发音" is kept in the settings: the next page (the next start) shows it
// as it was left, on or off.
TEST_F(VocabularyPageTest, SpeakEachCardIsKeptInTheSettings) {
  start();
  EXPECT_FALSE(page->speakEachCard());
  click(CVocabularyPage::IDC_SPEAK_EACH);
  EXPECT_TRUE(AppSettings::SpeakEachCard());
  for (const bool on : {true, false}) {
    delete page;
    host = std::make_unique<PageHost>(kUser);
    start();
    EXPECT_EQ(page->speakEachCard(), on);
    EXPECT_EQ(button(CVocabularyPage::IDC_SPEAK_EACH)->isChecked(), on);
    click(CVocabularyPage::IDC_SPEAK_EACH);
    EXPECT_EQ(AppSettings::SpeakEachCard(), !on);
  }
}

TEST_F(VocabularyPageTest, WithoutVoiceDataTheButtonSaysWhyInABalloon) {
  UseNullAudio();
  lib.write(kUserFolder + "/renew.txt", "3\n");
  start(QByteArray(), false);
  QTemporaryDir emptyData;
  speech::SpeakerOptions options;
  options.dataPath = emptyData.path();
  page->SetSpeakerOptions(options);
  page->LoadLesson("Vexa_7");
  click(CVocabularyPage::IDC_PRONOUNCE);
  ASSERT_TRUE(WaitUntil([&] { return !page->speechProblem().isEmpty(); }));
  EXPECT_TRUE(page->speechProblem().startsWith(QStringLiteral("没有找到发音数据")))
      << page->speechProblem().toStdString();
  ASSERT_NE(CBalloonWnd::Current(), nullptr);
  EXPECT_EQ(CBalloonWnd::Current()->text(), cp936::fromText(page->speechProblem()));
  // Nothing else changes: the card, the unit and no message box.
  EXPECT_EQ(page->position(), 0);
  EXPECT_EQ(page->words().count(), 5);
  EXPECT_EQ(page->wordsSpoken(), 0);
  EXPECT_TRUE(messages.messages().empty());
  CBalloonWnd::Current()->close();
  QCoreApplication::processEvents();
  host.reset();
  EXPECT_EQ(lib.read(kUserFolder + "/renew.txt"), "3\n7\n");
}

TEST_F(VocabularyPageTest, MissingAndEmptyUnitsSayWhyAndLoseNothing) {
  lib.write("words/Vexa_8.zk", "0\r\n");
  lib.write("words/Vexa_9.zk", "");
  start("12\n");
  page->LoadLesson("Vexa_7");
  page->LoadLesson("Vexa_40");  // no such file
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("Vexa_40.zk")))
      << messages.messages()[0].text.toStdString();
  EXPECT_EQ(page->CurrentWordIndex(), -1);
  for (const char* empty : {"Vexa_8", "Vexa_9"}) {
    page->LoadLesson(empty);
    EXPECT_EQ(page->CurrentWordIndex(), -1) << empty;
    QCoreApplication::processEvents();
    // Said on the page where the card would be, without a box to close.
    const QImage img = page->grab().toImage();
    bool ink = false;
    for (int x = 60; x < 300 && !ink; ++x)
      for (int y = 105; y < 135 && !ink; ++y)
        ink = QColor(img.pixel(x, y)).blue() > 140 && QColor(img.pixel(x, y)).red() < 80;
    EXPECT_TRUE(ink) << empty;
  }
  EXPECT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(CVocabularyPage::EmptyUnitText("Vexa_8"), QStringLiteral("单元 Vexa_8 中没有单词。"));
  // "发音" on no card does nothing.
  click(CVocabularyPage::IDC_PRONOUNCE);
  EXPECT_EQ(page->speaker(), nullptr);
  host.reset();
  // The list keeps what it had and gains the units opened.
  EXPECT_EQ(lib.read(kUserFolder + "/renew.txt"), "7\n8\n9\n12\n40\n");
}

TEST_F(VocabularyPageTest, StudyFiguresOfAUnit) {
  start();
  QSignalSpy studied(page, &CVocabularyPage::wordUnitStudied);
  page->LoadLesson("Vexa_7");
  QCoreApplication::processEvents();
  page->repaint();
  click(CVocabularyPage::IDC_MANUAL);
  click(CVocabularyPage::IDC_NEXT);
  page->repaint();
  click(CVocabularyPage::IDC_PREVIOUS);
  page->repaint();
  EXPECT_EQ(page->cardsSeen(), 2);
  EXPECT_EQ(page->unit(), "Vexa_7");
  const CardCaption caption = page->Caption();
  EXPECT_EQ(caption.unit, "Vexa_7");
  EXPECT_EQ(CardCounterText(caption.position, caption.count), "1 / 5");
  EXPECT_TRUE(studied.isEmpty());
  page->LoadLesson("Vexa_7");
  ASSERT_EQ(studied.size(), 1);
  EXPECT_EQ(studied[0][0].toByteArray(), "Vexa_7");
  EXPECT_EQ(studied[0][1].toInt(), 2);
  EXPECT_EQ(studied[0][2].toInt(), 0);
  EXPECT_EQ(page->cardsSeen(), 0);
  // Leaving the page ends it too, once: nothing seen since, nothing told.
  page->repaint();
  EXPECT_EQ(page->cardsSeen(), 1);
  EXPECT_TRUE(page->OnKillActive());
  ASSERT_EQ(studied.size(), 2);
  EXPECT_EQ(studied[1][1].toInt(), 1);
  page->OnKillActive();
  EXPECT_EQ(studied.size(), 2);
}

TEST_F(VocabularyPageTest, ArrowKeysMoveThroughTheModeAndOrderGroups) {
  start();
  page->LoadLesson("Vexa_7");
  QAbstractButton* autoMode = button(CVocabularyPage::IDC_AUTO);
  autoMode->setFocus();
  // Down checks "手动" as a click on it does: manual mode with its buttons.
  QTest::keyClick(autoMode, Qt::Key_Down);
  EXPECT_TRUE(button(CVocabularyPage::IDC_MANUAL)->hasFocus());
  EXPECT_TRUE(button(CVocabularyPage::IDC_MANUAL)->isChecked());
  EXPECT_FALSE(autoMode->isChecked());
  EXPECT_EQ(page->mode(), 1);
  EXPECT_TRUE(button(CVocabularyPage::IDC_NEXT)->isEnabled());
  EXPECT_FALSE(page->timers()->IsRunning(CVocabularyPage::kCardTimer));
  // Past the last button of the group it wraps to the first: auto again.
  QTest::keyClick(button(CVocabularyPage::IDC_MANUAL), Qt::Key_Right);
  EXPECT_TRUE(autoMode->isChecked());
  EXPECT_EQ(page->mode(), 0);
  EXPECT_TRUE(page->timers()->IsRunning(CVocabularyPage::kCardTimer));
  // The order group is a group of its own.
  QAbstractButton* inOrder = button(CVocabularyPage::IDC_SEQUENTIAL);
  inOrder->setFocus();
  QTest::keyClick(inOrder, Qt::Key_Up);
  EXPECT_TRUE(button(CVocabularyPage::IDC_RANDOM)->isChecked());
  EXPECT_EQ(page->order(), 1);
  EXPECT_EQ(page->mode(), 0);
  QTest::keyClick(button(CVocabularyPage::IDC_RANDOM), Qt::Key_Left);
  EXPECT_EQ(page->order(), 0);
  EXPECT_TRUE(inOrder->hasFocus());
}
