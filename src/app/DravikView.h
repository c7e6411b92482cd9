#pragma once
// The study view: the right-hand pane, owning the fifteen study pages in
// their fixed tab order, each with its template and module folder.
#include <memory>

#include "app/Routing.h"
#include "navbar/ImageList.h"
#include "pages/framework/PropertyView.h"

class CDravikDoc;
class CHistoryRecorder;
class CRtfTextPage;
class CVocabularyPage;
class CListeningPage;
class CSpeedReadingPage;
class CChoiceDrillPage;
class CExamPaperPage;
class CExercisePage;
class CDictationPage;

class CDravikView : public CPropertyView {
  Q_OBJECT
 public:
  explicit CDravikView(CDravikDoc* doc, QWidget* parent = nullptr);
  ~CDravikView() override;

  // Creates the image list and adds the pages; false when the view cannot be made.
  bool Create();

  // The page of a tab index (Routing's StudyPage), by object.
  CPropertyViewPage* Page(int studyPage) const;

  CRtfTextPage* guidePage() const { return guide_; }
  CVocabularyPage* vocabularyPage() const { return vocabulary_; }
  CListeningPage* listeningPage() const { return listening_; }
  CSpeedReadingPage* speedReadingPage() const { return speed_; }
  CChoiceDrillPage* drillPage() const { return drill_; }
  CExamPaperPage* examPaperPage() const { return exam_; }
  CDictationPage* dictationPage() const { return dictation_; }

  const CImageList& tabImages() const { return images_; }
  CHistoryRecorder* historyRecorder() const { return m_history; }

  // Every page's initial update, after which the pages work for the
  // document's user (the history records for that user from then on).
  void OnInitialUpdate() override;

 private:
  CImageList images_;
  CHistoryRecorder* m_history = nullptr;
  CRtfTextPage* guide_ = nullptr;
  CVocabularyPage* vocabulary_ = nullptr;
  CListeningPage* listening_ = nullptr;
  CSpeedReadingPage* speed_ = nullptr;
  CChoiceDrillPage* drill_ = nullptr;
  CRtfTextPage* grammarText_ = nullptr;
  CRtfTextPage* writingText_ = nullptr;
  CRtfTextPage* clozeText_ = nullptr;
  CRtfTextPage* readingGroup_ = nullptr;
  CRtfTextPage* readingType_ = nullptr;
  CExamPaperPage* exam_ = nullptr;
  CExercisePage* readingExercise_ = nullptr;
  CExercisePage* clozeExercise_ = nullptr;
  CExercisePage* writingExercise_ = nullptr;
  CDictationPage* dictation_ = nullptr;
  CPropertyViewPage* byIndex_[kPageCount] = {};
};
