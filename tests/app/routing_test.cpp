/*
 * Checks page routing as plain function calls, with no frame or pages built. Each table row
 * becomes its own test of RouteTreeSelect, which splits a tree selection into a page to load and a
 * page to show. PageForFolder is then given an array of remembered sub-pages, where the r of an
 * earlier selection picks the page a folder shows again.
 */
#include <gtest/gtest.h>

#include "app/Catalogue.h"
#include "app/Routing.h"

namespace {

struct TreeRow {
  int folder, code, load, show;
  bool remember;
  int r;
};

// In the rows that remember, a code from 10 up gives r = code - 10, so 13 in the reading folder is
// r = 3, while code 1 gives r = 1 and loads nothing. Word units load but show no page, which
// leaves the current page in view.
const TreeRow kTreeRows[] = {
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

}  // namespace

class TreeSelection : public ::testing::TestWithParam<TreeRow> {};

TEST_P(TreeSelection, LoadsThenShows) {
  const TreeRow& row = GetParam();
  const TreeRoute t = RouteTreeSelect(row.folder, row.code);
  EXPECT_EQ(t.load, row.load);
  EXPECT_EQ(t.show, row.show);
  EXPECT_EQ(t.remember, row.remember);
  // Without remember the r of a row is only a filler 0, so it is not compared.
  if (row.remember) EXPECT_EQ(t.r, row.r);
}

INSTANTIATE_TEST_SUITE_P(Routing, TreeSelection, ::testing::ValuesIn(kTreeRows),
                         [](const ::testing::TestParamInfo<TreeRow>& i) {
                           // Test names must be unique within the suite, so a folder and code pair
                           // may appear in only one row.
                           return "folder" + std::to_string(i.param.folder) + "_code" +
                                  std::to_string(i.param.code);
                         });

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
  // Folder 8 is one past the last of the eight entries, so it has to be turned away before the
  // array is read.
  EXPECT_EQ(PageForFolder(8, remembered), kNoPage);
}
