#pragma once
// The study view: the right-hand pane, owning the fifteen study pages in
// their fixed tab order, each with its template and module folder. A page is
// made when it is first needed (shown, given a lesson, or asked for here),
// except the guide page on show at the start and the vocabulary page, whose
// sign-in adds the user's review branch to the catalogue.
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

  // The page of a tab index (Routing's StudyPage), made when it was not yet.
  CPropertyViewPage* Page(int studyPage) const;

  // The pages by kind, each made when it was not yet.
  CRtfTextPage* guidePage() const;
  CVocabularyPage* vocabularyPage() const;
  CListeningPage* listeningPage() const;
  CSpeedReadingPage* speedReadingPage() const;
  CChoiceDrillPage* drillPage() const;
  CExamPaperPage* examPaperPage() const;
  CDictationPage* dictationPage() const;

  // Every page's initial update, after which the pages work for the
  // document's user (the history records for that user from then on).
  void OnInitialUpdate() override;

 private:
  CImageList m_images;
  CHistoryRecorder* m_history = nullptr;
};
