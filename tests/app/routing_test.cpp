#include <gtest/gtest.h>

#include "app/Catalogue.h"
#include "app/Routing.h"

TEST(Routing, TreeSelectionsLoadThenShow) {
  struct Row {
    int folder, code, load, show;
    bool remember;
    int r;
  };
  const Row rows[] = {
      {kFolderListening, 10, kDictationPage, kDictationPage, true, 0},
      {kFolderListening, 11, kListeningPage, kListeningPage, true, 1},
      {kFolderListening, 1, kNoPage, kListeningPage, true, 1},
      {kFolderGrammar, 1, kNoPage, kDrillPage, true, 1},  // the root "练习": shown, nothing loaded
      {kFolderGrammar, 10, kGrammarTextPage, kGrammarTextPage, true, 0},
      {kFolderWriting, 11, kWritingExercisePage, kWritingExercisePage, true, 1},
      {kFolderCloze, 10, kClozeTextPage, kClozeTextPage, true, 0},
      {kFolderCloze, 11, kClozeExercisePage, kClozeExercisePage, true, 1},
      {kFolderReading, 10, kReadingTypePage, kReadingTypePage, true, 0},
      {kFolderReading, 1, kNoPage, kSpeedReadingPage, true, 1},  // a group node of speed training
      {kFolderReading, 11, kSpeedReadingPage, kSpeedReadingPage, true, 1},
      {kFolderReading, 12, kReadingGroupPage, kReadingGroupPage, true, 2},
      {kFolderReading, 13, kReadingExercisePage, kReadingExercisePage, true, 3},
      {kFolderReading, 14, kNoPage, kNoPage, true, 4},  // no page for r = 4
      {kFolderWords, 10, kVocabularyPage, kNoPage, false, 0},
      {kFolderWords, 11, kVocabularyPage, kNoPage, false, 0},
      {kFolderWords, 0, kNoPage, kNoPage, false, 0},
      {kFolderGuide, 10, kNoPage, kNoPage, false, 0},
      {kFolderPapers, 10, kNoPage, kNoPage, false, 0},
  };
  for (const Row& row : rows) {
    const TreeRoute t = RouteTreeSelect(row.folder, row.code);
    EXPECT_EQ(t.load, row.load) << row.folder << " " << row.code;
    EXPECT_EQ(t.show, row.show) << row.folder << " " << row.code;
    EXPECT_EQ(t.remember, row.remember) << row.folder << " " << row.code;
    if (row.remember) EXPECT_EQ(t.r, row.r) << row.folder << " " << row.code;
  }
}

TEST(Routing, FolderChangeShowsTheRememberedPage) {
  int remembered[8] = {};
  EXPECT_EQ(PageForFolder(kFolderGuide, remembered), kGuideTextPage);
  EXPECT_EQ(PageForFolder(kFolderWords, remembered), kVocabularyPage);
  EXPECT_EQ(PageForFolder(kFolderPapers, remembered), kExamPaperPage);
  EXPECT_EQ(PageForFolder(kFolderListening, remembered), kDictationPage);
  EXPECT_EQ(PageForFolder(kFolderReading, remembered), kReadingTypePage);
  remembered[kFolderReading] = 3;
  remembered[kFolderGrammar] = 1;
  EXPECT_EQ(PageForFolder(kFolderReading, remembered), kReadingExercisePage);
  EXPECT_EQ(PageForFolder(kFolderGrammar, remembered), kDrillPage);
  remembered[kFolderCloze] = 7;  // a value with no page shows nothing
  EXPECT_EQ(PageForFolder(kFolderCloze, remembered), kNoPage);
  EXPECT_EQ(PageForFolder(8, remembered), kNoPage);
}
