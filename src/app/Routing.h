#pragma once
// Which study page serves which navigation choice: pure tables and rules,
// applied by the main frame to its view.

// The study pages by tab index.
enum StudyPage : int {
  kNoPage = -1,
  kGuideTextPage = 0,
  kVocabularyPage = 1,
  kListeningPage = 2,
  kSpeedReadingPage = 3,
  kDrillPage = 4,
  kGrammarTextPage = 5,
  kWritingTextPage = 6,
  kClozeTextPage = 7,
  kReadingGroupPage = 8,
  kReadingTypePage = 9,
  kExamPaperPage = 10,
  kReadingExercisePage = 11,
  kClozeExercisePage = 12,
  kWritingExercisePage = 13,
  kDictationPage = 14,
  kPageCount = 15,
};

// The page of sub-page r of a tree folder (the index of the tree root under
// which the chosen entry lies); kNoPage when the row has no such page.
int SubPage(int folder, int r);

// What a tree selection does: load the lesson into one page (or none), then
// remember r and show the page of r (for folders that remember).
struct TreeRoute {
  int load = kNoPage;     // page whose LoadLesson gets the text
  bool remember = false;  // the folder's remembered sub-page becomes r
  int r = 0;
  int show = kNoPage;  // page shown after the load
};
TreeRoute RouteTreeSelect(int folder, int code);

// The page shown when folder f becomes current, given the remembered sub-pages.
int PageForFolder(int folder, const int remembered[8]);

// Whether a folder keeps a remembered sub-page.
bool FolderRemembers(int folder);
