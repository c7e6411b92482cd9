// The three pages with the files of the demo library: every drill, unit and
// speed passage loads and works, and a grab of each page is left in /tmp to
// be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include "drilltest.h"
#include "media/SoundPlayer.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/drills/DrillControls.h"
#include "pages/drills/SpeedReadingPage.h"
#include "pages/drills/VocabularyPage.h"
#include "widgets/RtfEdit.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "platform/timers.h"

namespace {

// The environment variable, read on each call, wins over the path compiled in as the default.
QString DemoRoot() {
  return qEnvironmentVariable("DRAVIK_SOURCE_DIR", QStringLiteral(DRAVIK_SOURCE_DIR_DEFAULT)) +
         "/content/demo";
}

// A copy of the demo library in a temporary folder that is the working directory.
class DemoLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body does not run, so a checkout without the demo
    // library gives skipped tests, not failed ones.
    if (!QDir(DemoRoot()).exists("grammar")) GTEST_SKIP() << "no demo library";
    UseNullAudio();
    QDirIterator it(DemoRoot(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      // The path relative to the root keeps the subfolder: <root>/grammar/TEST.txt is written as
      // grammar/TEST.txt.
      if (f.open(QIODevice::ReadOnly)) lib.write(QDir(DemoRoot()).relativeFilePath(path), f.readAll());
    }
    // The iterator yields files only, so this folder is made by hand; the unit test reads
    // renew.txt from it.
    lib.mkdir(QString::fromUtf8("演示_Folder"));
  }
  // The lines of an index list of the library.
  static QList<QByteArray> IndexList(const QByteArray& path) { return SplitLines(ReadWholeFile(path)); }

  TempLibrary lib;
  // Nothing here clears the recorder, so one message during a loop also fails the checks of the
  // loads after it.
  MessageRecorder messages;
};

}  // namespace

TEST_F(DemoLibraryTest, EveryDrillLoadsWithThirtyAnsweredQuestions) {
  PageHost host(gbk("演示"));
  auto* page = new CChoiceDrillPage;
  host.Add(page);
  const QList<QByteArray> drills = IndexList("grammar\\TEST.txt");
  ASSERT_FALSE(drills.isEmpty());
  for (const QByteArray& name : drills) {
    page->LoadLesson(name);
    EXPECT_TRUE(messages.messages().empty()) << cp936::toText(name).toStdString();
    for (int q = 0; q < kDrillQuestions; ++q) {
      const DrillQuestion& d = page->questions()[static_cast<size_t>(q)];
      EXPECT_FALSE(d.text.isEmpty()) << q + 1;
      // Counting over all four letters catches both a key that names no option (0) and one that
      // fits several (2 or more).
      int right = 0;
      for (int l = 0; l < 4; ++l) right += IsRightOption(d, l);
      EXPECT_EQ(right, 1) << cp936::toText(name).toStdString() << " question " << q + 1;
    }
  }
  // Work the first drill through with its right answers.
  page->LoadLesson(drills[0]);
  // The page moves on by itself after a right pick, which keeps q in step with the question on
  // show.
  for (int q = 1; q <= kDrillQuestions; ++q) {
    const DrillQuestion& d = page->questions()[static_cast<size_t>(q - 1)];
    int letter = 0;
    while (!IsRightOption(d, letter)) ++letter;
    if (q == 3) SaveGrab(page, "demo_drill_page");
    auto* b = page->item<COptionButton>(CChoiceDrillPage::IDC_OPTION_A + letter);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, b->height() / 2));
    EXPECT_EQ(CurrentSound(), "excellnt.wav");
  }
  // The right pick on the last question does not move on: 30 picks make 29 moves, from 1 to 30.
  EXPECT_EQ(page->currentNumber(), 30);
  // This fixture has no TearDown to stop the last sound.
  StopSound();
}

TEST_F(DemoLibraryTest, EveryUnitLoadsAndIsRemembered) {
  {
    PageHost host(gbk("演示"));
    auto* page = new CVocabularyPage;
    host.Add(page);
    QDir words("words");
    const QStringList units = words.entryList({"Vexa_*.zk"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(units.isEmpty());
    for (const QString& u : units) {
      // Chopping three characters drops the extension: "Vexa_1.zk" is loaded as "Vexa_1".
      page->LoadLesson(u.chopped(3).toLatin1());
      EXPECT_GT(page->words().count(), 0) << u.toStdString();
    }
    page->LoadLesson("Vexa_1");
    QTest::mouseClick(page->item<QAbstractButton>(CVocabularyPage::IDC_RANDOM), Qt::LeftButton, {},
                      QPoint(6, 6));
    // The timer handler is called directly, so the test need not wait for the card timer to fire.
    page->OnTimer(CVocabularyPage::kCardTimer);
    QCoreApplication::processEvents();
    SaveGrab(page, "demo_vocabulary_page");
    EXPECT_TRUE(messages.messages().empty());
  }
  const QByteArray list = lib.read(QString::fromUtf8("演示_Folder/renew.txt"));
  // Only the start is compared, so further units may follow; loading Vexa_1 a second time must not
  // move it behind 2.
  EXPECT_TRUE(list.startsWith("1\n2\n")) << list.constData();
}

TEST_F(DemoLibraryTest, EverySpeedPassageStartsPacing) {
  PageHost host(gbk("演示"));
  auto* page = new CSpeedReadingPage;
  host.Add(page);
  int passages = 0;
  // The lists are nested: speed.txt names groups, and each group's own list names its passages.
  for (const QByteArray& group : IndexList("reading\\speed.txt")) {
    for (const QByteArray& name : IndexList("reading\\" + group + ".txt")) {
      page->LoadLesson(name);
      ASSERT_TRUE(messages.messages().empty()) << cp936::toText(name).toStdString();
      QTest::mouseClick(page->GetDlgItem(CSpeedReadingPage::IDC_START), Qt::LeftButton);
      EXPECT_TRUE(page->pacing()) << cp936::toText(name).toStdString() << ": "
                                  << page->passage()->GetLineCount() << " lines";
      // At 60 words a minute a word takes 1000 ms, so the bound of 30000 equals 30 words; 25 lines
      // of ten words would give 250000.
      const int period = page->timers()->Interval(CSpeedReadingPage::kPageTurnTimer);
      // 25 lines of an English passage at 60 words a minute: minutes, not milliseconds.
      EXPECT_GT(period, 30000) << cp936::toText(name).toStdString();
      if (passages == 0) SaveGrab(page, "demo_speed_page");
      ++passages;
    }
  }
  // With empty lists the loops would check nothing and the test would pass; the count prevents
  // that.
  EXPECT_GT(passages, 0);
}
