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

  CRtfTextPage* guidePage() const { return m_guide; }
  CVocabularyPage* vocabularyPage() const { return m_vocabulary; }
  CListeningPage* listeningPage() const { return m_listening; }
  CSpeedReadingPage* speedReadingPage() const { return m_speed; }
  CChoiceDrillPage* drillPage() const { return m_drill; }
  CExamPaperPage* examPaperPage() const { return m_exam; }
  CDictationPage* dictationPage() const { return m_dictation; }

  const CImageList& tabImages() const { return m_images; }
  CHistoryRecorder* historyRecorder() const { return m_history; }

  // Every page's initial update, after which the pages work for the
  // document's user (the history records for that user from then on).
  void OnInitialUpdate() override;

 private:
  CImageList m_images;
  CHistoryRecorder* m_history = nullptr;
  CRtfTextPage* m_guide = nullptr;
  CVocabularyPage* m_vocabulary = nullptr;
  CListeningPage* m_listening = nullptr;
  CSpeedReadingPage* m_speed = nullptr;
  CChoiceDrillPage* m_drill = nullptr;
  CRtfTextPage* m_grammarText = nullptr;
  CRtfTextPage* m_writingText = nullptr;
  CRtfTextPage* m_clozeText = nullptr;
  CRtfTextPage* m_readingGroup = nullptr;
  CRtfTextPage* m_readingType = nullptr;
  CExamPaperPage* m_exam = nullptr;
  CExercisePage* m_readingExercise = nullptr;
  CExercisePage* m_clozeExercise = nullptr;
  CExercisePage* m_writingExercise = nullptr;
  CDictationPage* m_dictation = nullptr;
  CPropertyViewPage* m_byIndex[kPageCount] = {};
};
