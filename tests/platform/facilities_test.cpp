// Strings, settings, window timers, system colours and metrics.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "platform/settings.h"
#include "platform/strings.h"
#include "platform/syscolors.h"
#include "platform/timers.h"

TEST(StringTable, EveryTextTheProgramNames) {
  const int ids[] = {61204, 61205, 61206, 61207, 61208, 61209, 61210, 61211, 61212, 61213, 61214,
                     61215, 61216, 61217, 61219, 61221, 61222, 61223, 61224, 61225, 61227, 61228,
                     61229, 61231, 61233, 61234, 61235, 61236, 61237, 61238, 61239, 61240, 61241,
                     61242, 61243, 61244, 61245, 61246, 61247, 61712, 61714, 128};
  // An id without text loads as an empty string, so a missing entry shows up here by its number.
  // 61218, left out of the list, is expected to be empty below.
  for (int id : ids) EXPECT_FALSE(LoadString(id).isEmpty()) << id;
  EXPECT_EQ(LoadString(61204), "user.inf");
  EXPECT_EQ(LoadString(61206), QString::fromUtf8("密    码:"));
  EXPECT_EQ(LoadString(61235), "renew.txt");
  // The fields are told apart by position, so the empty ones between the line breaks must stay.
  EXPECT_EQ(LoadString(128).split('\n'),
            (QStringList{"Dravik", "", "Dravik", "", "", "Dravik.Document", "Dravik Document"}));
  EXPECT_TRUE(LoadString(61218).isEmpty());
}

TEST(StringTable, TheProgramsMessagesAndLabels) {
  // Every id from the first message to the last has its text.
  for (int id = IDS_FILE_NOT_FOUND; id <= IDS_NAVBAR_RENAME; ++id)
    EXPECT_FALSE(LoadString(id).isEmpty()) << id;
  // Line breaks, the placeholders and the full-width punctuation come through as written.
  EXPECT_EQ(LoadString(IDS_DRILL_END).arg(7).arg(2).arg(1),
            QString::fromUtf8("练习结束\n答对 7 题\n答错 2 题\n未答 1 题"));
  // Each arg call fills the lowest-numbered placeholder still left, so the order of the calls
  // matters.
  EXPECT_EQ(LoadString(IDS_KEY_TOOLTIP).arg("A", "F2"), QString::fromUtf8("A（F2）"));
  EXPECT_EQ(LoadString(IDS_CSV_HEADER), QString::fromUtf8("时间,类型,页面,课程,得分,数值1,数值2,数值3\n"));
}

TEST(Settings, RecentFileListKeepsFour) {
  QTemporaryDir dir;
  // Must come before the first AppSettings call: QSettings objects that already exist keep their
  // old path. With it the list starts empty and the user's own settings stay untouched.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  EXPECT_TRUE(AppSettings::RecentFiles().isEmpty());
  for (const char* f : {"a", "b", "c", "d", "e", "c"}) AppSettings::AddRecentFile(f);
  // Newest first. After "e" the list is e, d, c, b, with "a" pushed out; adding "c" again moves it
  // to the front instead of storing it twice, which gives c, e, d, b.
  EXPECT_EQ(AppSettings::RecentFiles(), (QStringList{"c", "e", "d", "b"}));
  auto s = AppSettings::Open();
  EXPECT_EQ(s->organizationName(), "Local AppWizard-Generated Applications");
  EXPECT_EQ(s->applicationName(), "Dravik");
}

TEST(WindowTimers, SameIdReplacesAndKillSaysWhetherOneRan) {
  std::vector<int> ticks;
  WindowTimers t(nullptr, [&](int id) { ticks.push_back(id); });
  t.SetTimer(1, 5000);
  t.SetTimer(1, 20);  // replaces the first
  EXPECT_EQ(t.Interval(1), 20);
  t.SetTimer(2, 30);
  // Timer 1 is due at about 20 and 40 ms and timer 2 at 30, so three ticks should hold both ids.
  // The 2000 ms is just the limit for giving up.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 2000));
  EXPECT_NE(std::find(ticks.begin(), ticks.end(), 1), ticks.end());
  EXPECT_NE(std::find(ticks.begin(), ticks.end(), 2), ticks.end());
  EXPECT_TRUE(t.KillTimer(1));
  EXPECT_FALSE(t.KillTimer(1));
  EXPECT_FALSE(t.KillTimer(7));
  EXPECT_FALSE(t.IsRunning(1));
  EXPECT_TRUE(t.IsRunning(2));
  // -1 stands for a timer that is not running.
  EXPECT_EQ(t.Interval(1), -1);
}

TEST(SystemColours, ClassicScheme) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), QColor(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), QColor(128, 128, 128));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), QColor(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), QColor(64, 64, 64));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), QColor(255, 255, 225));
  // Compared as whole values, so RGB has to put red in the high colour byte and set full alpha as
  // qRgb does, unlike the Windows macro, which keeps red lowest.
  EXPECT_EQ(RGB(33, 120, 120), qRgb(33, 120, 120));
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  EXPECT_GT(GetSystemMetrics(SM_CXFULLSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYFULLSCREEN), 0);
}
