/*
 * Turns a folder and a tree row into a study page, keeping no state: the caller passes in the
 * remembered sub-pages and carries out the returned TreeRoute. SubPage holds the table for the
 * folders that remember. RouteTreeSelect and PageForFolder both look there, so a choice in the
 * tree and a later return to its folder lead to the same page.
 */
#include "app/Routing.h"

#include "app/Catalogue.h"

int SubPage(int folder, int r) {
  switch (folder) {
    case kFolderListening: return r == 0 ? kDictationPage : r == 1 ? kListeningPage : kNoPage;
    case kFolderGrammar: return r == 0 ? kGrammarTextPage : r == 1 ? kDrillPage : kNoPage;
    case kFolderWriting: return r == 0 ? kWritingTextPage : r == 1 ? kWritingExercisePage : kNoPage;
    case kFolderCloze: return r == 0 ? kClozeTextPage : r == 1 ? kClozeExercisePage : kNoPage;
    case kFolderReading: {
      static const int pages[] = {kReadingTypePage, kSpeedReadingPage, kReadingGroupPage,
                                  kReadingExercisePage};
      return r >= 0 && r < 4 ? pages[r] : kNoPage;
    }
    default: return kNoPage;
  }
}

bool FolderRemembers(int folder) {
  return folder == kFolderListening || folder == kFolderGrammar || folder == kFolderWriting ||
         folder == kFolderCloze || folder == kFolderReading;
}

// Codes from 10 up are entries and carry their root as code - 10; lower codes are the root itself.
// In the reading folder 11 gives r = 1 and both loads and shows the speed reading page, while 1
// only shows it.
TreeRoute RouteTreeSelect(int folder, int code) {
  TreeRoute t;
  if (folder == kFolderWords) {
    // Any unit, first study or review, goes to the vocabulary page; no page change.
    if (code >= 10) t.load = kVocabularyPage;
    return t;
  }
  if (!FolderRemembers(folder)) return t;
  if (code >= 10) {
    t.r = code - 10;
    t.load = SubPage(folder, t.r);
  } else {
    t.r = code;
  }
  t.remember = true;
  t.show = SubPage(folder, t.r);
  return t;
}

int PageForFolder(int folder, const int remembered[8]) {
  switch (folder) {
    case kFolderGuide: return kGuideTextPage;
    case kFolderWords: return kVocabularyPage;
    case kFolderPapers: return kExamPaperPage;
    default:
      if (FolderRemembers(folder)) return SubPage(folder, remembered[folder]);
      return kNoPage;
  }
}
