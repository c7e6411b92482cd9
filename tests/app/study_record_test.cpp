// The study record: what it computes from a history, the window built on it,
// and the window in the real frame on a copy of the demo library.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "app/DravikDoc.h"
#include "app/DravikView.h"
#include "app/MainFrame.h"
#include "app/Routing.h"
#include "app/StudyCharts.h"
#include "app/StudyRecordWnd.h"
#include "library/StudyHistory.h"
#include "media/MediaPlayerInterface.h"
#include "pages/reading/ListeningPage.h"
#include "navbar/NavBarCtrl.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/reading/DictationPage.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "demo_frame.h"
#include "testutil.h"

using history::Event;

namespace {

Event At(Event e, QDateTime when) {
  e.time = when.toSecsSinceEpoch();
  return e;
}

QList<StudyModule> TwoModules() {
  return {{QStringLiteral("语法 · 练习"), {{kDrillPage, "d1"}, {kDrillPage, "d2"}, {kDrillPage, "d3"}}},
          {QStringLiteral("听力 · 听写"), {{kDictationPage, "t1"}, {kDictationPage, "t2"}}}};
}

}  // namespace

TEST(StudyRecord, DaysSeriesUntouchedAndWeakest) {
  const QDateTime day1(QDate(2026, 11, 2), QTime(9, 0));
  const QDateTime day2(QDate(2026, 11, 5), QTime(20, 30));
  history::ReadResult h;
  h.events = {
      At(history::DrillEvent("d1", 6, 4, 0), day1),
      At(history::DrillEvent("d1", 9, 1, 0), day2),  // the last result of d1 counts
      At(history::DrillEvent("d2", 3, 2, 5), day1),
      At(history::DictationEvent("t1", 0.5, 40, 20), day2),
      At(history::SpeedEvent("s1", 200, 150), day2),
      At(history::ListenEvent("extensive", "x", 180), day2),
      At(history::SheetEvent("reading", "r1"), day1),
  };
  h.skipped = 2;
  const StudyRecord r = ComputeStudyRecord(h, TwoModules());
  EXPECT_EQ(r.eventCount, 7);
  EXPECT_EQ(r.skipped, 2);
  ASSERT_EQ(r.days.size(), 2);
  EXPECT_EQ(r.days.value(day1.date()).events, 3);
  EXPECT_EQ(r.days.value(day2.date()).events, 4);
  EXPECT_DOUBLE_EQ(r.days.value(day2.date()).minutes, 3.0);
  ASSERT_EQ(r.drillScores.size(), 3);
  EXPECT_DOUBLE_EQ(r.drillScores[0].y(), 60);
  EXPECT_DOUBLE_EQ(r.drillScores[0].x(), double(day1.toMSecsSinceEpoch()));
  ASSERT_EQ(r.dictationAccuracy.size(), 1);
  EXPECT_DOUBLE_EQ(r.dictationAccuracy[0].y(), 50);
  ASSERT_EQ(r.reachedRates.size(), 1);
  EXPECT_DOUBLE_EQ(r.reachedRates[0].y(), 150);
  EXPECT_DOUBLE_EQ(r.chosenRates[0].y(), 200);
  // d3 and t2 were never touched.
  ASSERT_EQ(r.untouched.size(), 2);
  EXPECT_EQ(r.untouched[0].lessons, (QList<StudyLesson>{{kDrillPage, "d3"}}));
  EXPECT_EQ(r.untouched[1].lessons, (QList<StudyLesson>{{kDictationPage, "t2"}}));
  // Weakest last results first: d2 30 %, t1 50 %, s1 75 %, d1 90 %.
  ASSERT_EQ(r.weakest.size(), 4);
  EXPECT_EQ(r.weakest[0].lesson.lesson, "d2");
  EXPECT_EQ(r.weakest[1].lesson.lesson, "t1");
  EXPECT_EQ(r.weakest[2].lesson.lesson, "s1");
  EXPECT_EQ(r.weakest[3].lesson.lesson, "d1");
  EXPECT_DOUBLE_EQ(r.weakest[3].score, 0.9);
}

TEST(StudyRecord, AtMostFiveWeakest) {
  history::ReadResult h;
  for (int i = 0; i < 9; ++i) h.events.append(history::DrillEvent("d" + QByteArray::number(i), i, 9 - i, 0));
  const StudyRecord r = ComputeStudyRecord(h, {});
  ASSERT_EQ(r.weakest.size(), 5);
  EXPECT_EQ(r.weakest[0].lesson.lesson, "d0");
  EXPECT_EQ(r.weakest[4].lesson.lesson, "d4");
}

TEST(StudyRecord, CsvHasAHeaderAndARowPerEventInGbk) {
  const QDateTime when(QDate(2026, 12, 1), QTime(8, 5, 9));
  const QList<Event> events = {At(history::DrillEvent(gbk("语法练习一"), 7, 3, 0), when),
                               At(history::SheetEvent("cloze", "Say \"hi\""), when)};
  const QString csv = cp936::toText(HistoryCsv(events));
  const QStringList lines = csv.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("时间,类型,页面,课程,得分,数值1,数值2,数值3"));
  EXPECT_EQ(lines[1], QStringLiteral("2026-12-01 08:05:09,drill,\"语法练习\",\"语法练习一\",70.0,7,3,0"));
  EXPECT_EQ(lines[2], QStringLiteral("2026-12-01 08:05:09,sheet,\"完形练习\",\"Say \"\"hi\"\"\",,0,0,0"));
}

TEST(StudyRecordWnd, ChartsCalendarAndListsFromTheHistory) {
  const QDateTime now = QDateTime::currentDateTime();
  history::ReadResult h;
  h.events = {At(history::DrillEvent("d1", 5, 5, 0), now.addDays(-3)),
              At(history::DrillEvent("d2", 8, 2, 0), now.addDays(-1)),
              At(history::DictationEvent("t1", 0.25, 40, 10), now),
              At(history::SpeedEvent("s", 250, 200), now)};
  int opened = -1;
  QByteArray openedLesson;
  CStudyRecordWnd w("tom", h, TwoModules(), [&](int page, const QByteArray& l) {
    opened = page;
    openedLesson = l;
  });
  ASSERT_EQ(w.drillPoints().size(), 2);
  EXPECT_DOUBLE_EQ(w.drillPoints().at(0).y(), 50);
  EXPECT_DOUBLE_EQ(w.drillPoints().at(1).y(), 80);
  ASSERT_EQ(w.dictationPoints().size(), 1);
  EXPECT_DOUBLE_EQ(w.dictationPoints().at(0).y(), 25);
  EXPECT_DOUBLE_EQ(w.reachedRatePoints().at(0).y(), 200);
  EXPECT_DOUBLE_EQ(w.chosenRatePoints().at(0).y(), 250);
  // The calendar's last column is this week; today's cell is shaded.
  const QDate today = QDate::currentDate();
  EXPECT_EQ(w.calendar()->CellDate(CStudyCalendar::kWeeks - 1, today.dayOfWeek() - 1), today);
  EXPECT_GT(w.calendar()->Level(today), 0);
  EXPECT_EQ(w.calendar()->Level(today.addDays(-2)), 0);
  // Untouched: d3 under the drill module and t2 under dictation.
  QTreeWidget* t = w.untouchedTree();
  ASSERT_EQ(t->topLevelItemCount(), 2);
  EXPECT_EQ(t->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(t->topLevelItem(0)->child(0)->text(0), QStringLiteral("d3"));
  EXPECT_EQ(t->topLevelItem(1)->child(0)->text(0), QStringLiteral("t2"));
  // The weakest lesson is first; its button opens it in its page.
  ASSERT_EQ(w.openButtons().size(), 4);
  QTest::mouseClick(w.openButtons()[0], Qt::LeftButton);
  EXPECT_EQ(opened, kDictationPage);
  EXPECT_EQ(openedLesson, "t1");
}

// A module of a long index list, some names listed twice: each untouched
// lesson once, in list order, in the record and in the window's list (a
// search of the kept list per lesson took hours here for a million lines).
TEST(StudyRecordWnd, ALongModuleListsEachUntouchedLessonOnce) {
  constexpr int kLessons = 300000;
  StudyModule m{QStringLiteral("语法 · 练习"), {}};
  for (int i = 0; i < kLessons; ++i) m.lessons.append({kDrillPage, gbk("练习") + QByteArray::number(i)});
  for (int i = 0; i < 5; ++i) m.lessons.append(m.lessons[i]);
  history::ReadResult h;
  h.events = {At(history::DrillEvent(gbk("练习") + "7", 5, 5, 0), QDateTime::currentDateTime())};
  CStudyRecordWnd w("tom", h, {m}, {});
  ASSERT_EQ(w.record().untouched.size(), 1);
  const QList<StudyLesson>& left = w.record().untouched[0].lessons;
  ASSERT_EQ(left.size(), kLessons - 1);
  EXPECT_EQ(left[0].lesson, gbk("练习0"));
  EXPECT_EQ(left[7].lesson, gbk("练习8")) << "the touched one is left out";
  EXPECT_EQ(left.last().lesson, gbk("练习") + QByteArray::number(kLessons - 1));
  QTreeWidget* t = w.untouchedTree();
  ASSERT_EQ(t->topLevelItemCount(), 1);
  ASSERT_EQ(t->topLevelItem(0)->childCount(), kLessons - 1);
  EXPECT_EQ(t->topLevelItem(0)->child(0)->text(0), QStringLiteral("练习0"));
  EXPECT_EQ(t->topLevelItem(0)->child(kLessons - 2)->text(0), QStringLiteral("练习%1").arg(kLessons - 1));
}

TEST(StudyRecordWnd, NoHistoryIsAnEmptyFriendlyWindow) {
  CStudyRecordWnd w("ann", {}, TwoModules(), {});
  EXPECT_TRUE(w.summary()->text().startsWith(QStringLiteral("还没有学习记录")));
  EXPECT_EQ(w.drillPoints().size(), 0);
  EXPECT_TRUE(w.openButtons().isEmpty());
  EXPECT_EQ(w.calendar()->Level(QDate::currentDate()), 0);
  // Every lesson is untouched.
  EXPECT_EQ(w.untouchedTree()->topLevelItem(0)->childCount(), 3);
  EXPECT_EQ(w.untouchedTree()->topLevelItem(1)->childCount(), 2);
}

// The charts come from a plugin loaded when the first record window opens.
// Without it (run in a helper process of this binary, since a process tries
// to load the plugin once), the window still opens with everything else, and
// each chart's place says why it is missing.
TEST(StudyRecordWnd, WithoutTheChartPluginTheRestStillShows) {
  history::ReadResult h;
  h.events = {At(history::DrillEvent("d1", 10, 20, 0), QDateTime::currentDateTime())};
  if (qEnvironmentVariableIsSet("DRAVIK_HELPER_NO_CHARTS")) {
    CStudyRecordWnd w("tom", h, TwoModules(), {});
    EXPECT_EQ(charts::Backend(), nullptr);
    EXPECT_TRUE(charts::Error().contains(QStringLiteral("libdravik-charts.so")))
        << charts::Error().toStdString();
    EXPECT_TRUE(w.drillPoints().isEmpty());
    EXPECT_EQ(w.record().drillScores.size(), 1);
    EXPECT_EQ(w.openButtons().size(), 1);
    ASSERT_EQ(w.tabs()->count(), 4);
    for (int i = 0; i < 3; ++i) {
      auto* missing = qobject_cast<QLabel*>(w.tabs()->widget(i));
      ASSERT_NE(missing, nullptr) << i;
      EXPECT_TRUE(missing->text().startsWith(QStringLiteral("无法显示图表：图表组件无法加载（")));
    }
    return;
  }
  CStudyRecordWnd w("tom", h, TwoModules(), {});
  EXPECT_NE(charts::Backend(), nullptr);
  EXPECT_GE(charts::LoadMs(), 0.0);
  ASSERT_EQ(w.drillPoints().size(), 1);
  EXPECT_DOUBLE_EQ(w.drillPoints().at(0).y(), 100.0 * 10 / 30);
  EXPECT_EQ(qobject_cast<QLabel*>(w.tabs()->widget(0)), nullptr);

  QProcess helper;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DRAVIK_HELPER_NO_CHARTS"), QStringLiteral("1"));
  env.insert(QStringLiteral("DRAVIK_PLUGIN_DIR"),
             QDir::tempPath() + QStringLiteral("/no-such-plugin-folder"));
  helper.setProcessEnvironment(env);
  helper.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=StudyRecordWnd.WithoutTheChartPluginTheRestStillShows")});
  ASSERT_TRUE(helper.waitForFinished(30000));
  const QByteArray out = helper.readAllStandardOutput() + helper.readAllStandardError();
  EXPECT_EQ(helper.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("the chart plugin cannot be loaded")) << out.toStdString();
}

TEST(StudyRecordWnd, SkippedLinesAreSaidAndExportWritesTheFile) {
  TempLibrary lib;
  history::ReadResult h;
  h.events = {history::SheetEvent("test", gbk("模拟试卷一"))};
  h.skipped = 3;
  CStudyRecordWnd w("tom", h, {}, {});
  EXPECT_TRUE(w.summary()->text().contains(QStringLiteral("3 行")));
  ASSERT_TRUE(w.ExportCsv(lib.root() + "/out.csv"));
  EXPECT_EQ(cp936::toText(lib.read("out.csv")).count('\n'), 2);
  MessageRecorder messages;
  EXPECT_FALSE(w.ExportCsv(lib.root() + "/no/such/folder/out.csv"));
  EXPECT_EQ(messages.messages().size(), 1u);
}

namespace {

// ann has a folder too, for a second sign-in.
struct RecordFrame : DemoFrame {
  RecordFrame() : DemoFrame({"tom", "ann"}) {}
};

}  // namespace

TEST_F(RecordFrame, CtrlROpensTheSignedInUsersRecordAndANewSignInClosesIt) {
  const QByteArray drill = gbk("语法练习一");
  history::Append("tom", history::DrillEvent(drill, 4, 6, 20));
  QTest::keyClick(frame.get(), Qt::Key_R, Qt::ControlModifier);
  CStudyRecordWnd* w = frame->studyRecord();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->record().eventCount, 1);
  // The demo library's modules are all listed; the drill left its module's list.
  int drills = 0;
  for (const StudyModule& m : w->record().untouched)
    for (const StudyLesson& l : m.lessons) drills += l.page == kDrillPage;
  EXPECT_EQ(drills, 1);  // two drills in the demo library, one touched

  // Its button opens the drill in the drill page with the grammar folder current.
  ASSERT_EQ(w->openButtons().size(), 1);
  QTest::mouseClick(w->openButtons()[0], Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->GetView()->GetActiveIndex(), kDrillPage);
  EXPECT_EQ(frame->GetNavBar()->GetCurrentFolder(), kFolderGrammar);

  // Another user signs in: the window goes, and ann's own (empty) record comes.
  QTest::keyClick(frame.get(), Qt::Key_R, Qt::ControlModifier);
  QPointer<CStudyRecordWnd> old = frame->studyRecord();
  ASSERT_TRUE(old);
  doc.SetUserName("ann");
  frame->InitialUpdate();
  QCoreApplication::processEvents();
  EXPECT_TRUE(old.isNull() || !old->isVisible());
  frame->OpenStudyRecord();
  ASSERT_NE(frame->studyRecord(), nullptr);
  EXPECT_EQ(frame->studyRecord()->record().eventCount, 0);
  EXPECT_TRUE(messages->messages().empty());
}

// Twelve weeks of a student's history, made up the same way every run: the
// calendar, the charts and the weakest lessons all fill. With DRAVIK_SHOTS_DIR
// set the window is kept as study_record.png.
TEST(StudyRecordWnd, TwelveWeeksOfHistory) {
  const QDate today = QDate::currentDate();
  history::ReadResult h;
  int drills = 0, dictations = 0, studyDays = 0;
  for (int d = 83; d >= 0; --d) {
    const QDate day = today.addDays(-d);
    if ((d * 7) % 5 == 0 || day.dayOfWeek() == 7) continue;  // days off
    ++studyDays;
    const QDateTime at(day, QTime(19, 0));
    const int progress = 83 - d;
    h.events.append(At(history::DrillEvent("Grammar Drill " + QByteArray::number(d % 6), 12 + progress / 6,
                                           18 - progress / 6, 0),
                       at));
    ++drills;
    if (d % 2 == 0) {
      h.events.append(At(history::DictationEvent(gbk("听写一 校园的早晨"), 0.45 + progress * 0.005, 60,
                                                 int(60 * (0.45 + progress * 0.005))),
                         at.addSecs(1200)));
      ++dictations;
    }
    if (d % 3 == 0)
      h.events.append(At(history::SpeedEvent("Speed 3", 150 + progress, 120 + progress), at.addSecs(2400)));
    if (d % 4 == 0)
      h.events.append(
          At(history::ListenEvent("extensive", "Listening 2", 600 + 60 * (d % 5)), at.addSecs(3000)));
  }
  CStudyRecordWnd w("tom", h, TwoModules(), {});
  w.resize(900, 680);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.drillPoints().size(), drills);
  EXPECT_EQ(w.dictationPoints().size(), dictations);
  EXPECT_EQ(w.record().days.size(), studyDays);
  // Scores rise over the weeks: the last drill is better than the first.
  EXPECT_GT(w.drillPoints().at(drills - 1).y(), w.drillPoints().at(0).y());
  EXPECT_EQ(w.openButtons().size(), 5);
  SaveShot(w.grab(), QStringLiteral("study_record"));
  w.tabs()->setCurrentIndex(1);
  QCoreApplication::processEvents();
  SaveShot(w.grab(), QStringLiteral("study_record_dictation"));
}

// Real page actions write the history of the user whose work they are: a drill
// left for another, a dictation checked, and a drill still under way and a
// typed dictation saved when another user signs in (the previous user's, not
// the next one's).
TEST_F(RecordFrame, PageActionsGoIntoTheHistoryOfTheirUser) {
  CDravikView* view = frame->GetView();
  const QByteArray drill1 = gbk("语法练习一");
  frame->OpenLessonInPage(kDrillPage, drill1);
  CChoiceDrillPage* drillPage = view->drillPage();
  QTest::mouseClick(drillPage->GetDlgItem(CChoiceDrillPage::IDC_OPTION_A), Qt::LeftButton);
  QTest::mouseClick(drillPage->GetDlgItem(CChoiceDrillPage::IDC_OPTION_B), Qt::LeftButton);
  const int right = drillPage->rightCount(), wrong = drillPage->wrongCount();
  ASSERT_GT(right + wrong, 0);
  // Another drill: the first one ends unfinished.
  frame->OpenLessonInPage(kDrillPage, "Grammar Drill 2");

  // A dictation checked.
  const QByteArray dict = gbk("听写一 校园的早晨");
  frame->OpenLessonInPage(kDictationPage, dict);
  QWidget* typed = view->dictationPage()->GetDlgItem(CDictationPage::IDC_DICTATION);
  ASSERT_NE(typed, nullptr);
  typed->setFocus();
  QTest::keyClicks(typed, "It is early morning on the campus");
  QTest::mouseClick(view->dictationPage()->GetDlgItem(CDictationPage::IDC_CHECK), Qt::LeftButton);

  // A drill under way when ann signs in is tom's.
  view->SetActivePage(drillPage);
  QTest::mouseClick(drillPage->GetDlgItem(CChoiceDrillPage::IDC_OPTION_C), Qt::LeftButton);
  doc.SetUserName("ann");
  frame->InitialUpdate();
  QCoreApplication::processEvents();

  const history::ReadResult tom = history::Read("tom");
  EXPECT_EQ(tom.skipped, 0);
  // The typed dictation is saved for tom at the sign-in: its sheet comes last.
  ASSERT_EQ(tom.events.size(), 4);
  EXPECT_EQ(tom.events[0].kind, history::Kind::Drill);
  EXPECT_EQ(tom.events[0].lesson, drill1);
  EXPECT_EQ(tom.events[0].a, right);
  EXPECT_EQ(tom.events[0].b, wrong);
  EXPECT_EQ(tom.events[0].a + tom.events[0].b + tom.events[0].c, 30);
  EXPECT_EQ(tom.events[1].kind, history::Kind::Dictation);
  EXPECT_EQ(tom.events[1].lesson, dict);
  EXPECT_GT(tom.events[1].a, 0);
  EXPECT_GT(tom.events[1].b, 0);
  EXPECT_EQ(tom.events[2].kind, history::Kind::Drill);
  EXPECT_EQ(tom.events[2].lesson, "Grammar Drill 2");
  EXPECT_EQ(tom.events[3].kind, history::Kind::Sheet);
  EXPECT_EQ(tom.events[3].page, "listen");
  EXPECT_EQ(tom.events[3].lesson, dict);
  EXPECT_TRUE(history::Read("ann").events.isEmpty());

  // The window shows what was recorded: two drill scores and one dictation.
  doc.SetUserName("tom");
  frame->InitialUpdate();
  frame->OpenStudyRecord();
  ASSERT_NE(frame->studyRecord(), nullptr);
  EXPECT_EQ(frame->studyRecord()->drillPoints().size(), 2);
  EXPECT_EQ(frame->studyRecord()->dictationPoints().size(), 1);
}

// Listening to a recording for a while records the seconds heard when the
// page moves to another recording; a glance of a second records nothing.
TEST_F(RecordFrame, ListeningIsRecordedWhenTheRecordingChanges) {
  CDravikView* view = frame->GetView();
  // The fixture's library has no recordings: the two of this test come from the demo library.
  for (const QString& name :
       {QStringLiteral("泛听一 一次难忘的旅行.mp3"), QStringLiteral("Listening 2 Saving Energy at Home.mp3")})
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("DRAVIK_SOURCE_DIR") + "/content/demo/listen/" + name,
                            lib.root() + "/listen/" + name));
  const QByteArray first = gbk("泛听一 一次难忘的旅行");
  frame->OpenLessonInPage(kListeningPage, first);
  IMediaPlayer* player = view->listeningPage()->player();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(WaitFor([&] { return player->HasFile(); }, 5000));
  player->Play();
  QTest::qWait(6000);
  frame->OpenLessonInPage(kListeningPage, "Listening 2 Saving Energy at Home");
  ASSERT_TRUE(WaitFor([&] { return player->GetFileName().contains("Saving"); }, 5000));
  player->Play();
  QTest::qWait(500);
  player->Stop();
  frame->OpenLessonInPage(kListeningPage, first);
  QCoreApplication::processEvents();

  const history::ReadResult h = history::Read("tom");
  ASSERT_EQ(h.events.size(), 1);
  EXPECT_EQ(h.events[0].kind, history::Kind::Listen);
  EXPECT_EQ(h.events[0].page, "extensive");
  EXPECT_EQ(h.events[0].lesson, first);
  EXPECT_GE(h.events[0].a, 5.5);
  EXPECT_LE(h.events[0].a, 30.0);
}
