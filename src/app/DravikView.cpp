#include "app/DravikView.h"

#include <QImage>

#include "app/DravikDoc.h"
#include "app/HistoryRecorder.h"
#include "library/Session.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/drills/SpeedReadingPage.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExamPaperPage.h"
#include "pages/reading/ExercisePage.h"
#include "pages/reading/ListeningPage.h"
#include "pages/reading/RtfTextPage.h"

namespace {

template <typename Page>
CPropertyView::PageFactory Make() {
  return [] { return new Page; };
}

template <typename Page>
CPropertyView::PageFactory MakeIn(const char* folder) {
  return [folder] {
    auto* p = new Page;
    p->SetFolder(folder);
    return p;
  };
}

}  // namespace

CDravikView::CDravikView(CDravikDoc* doc, QWidget* parent) : CPropertyView(parent) { SetDocument(doc); }

CDravikView::~CDravikView() {
  // The pages save the user's work as they are destroyed, in tab order,
  // while the view and the document still exist.
  DeletePages();
}

bool CDravikView::Create() {
  const QImage strip(QStringLiteral(":/res/images/bmp_147.png"));
  if (strip.isNull()) return false;
  m_images = CImageList::FromStrip(strip, 16, qRgb(0, 255, 255));

  // The recorder is there before any page, so that it hears every page made.
  m_history = new CHistoryRecorder(this);
  // The pages, in tab order, with their tab images. A page is a child of the
  // view's tab control once made; the view deletes the pages itself, first,
  // so that their saving runs before anything else goes.
  const std::pair<PageFactory, int> pages[kPageCount] = {
      {MakeIn<CRtfTextPage>("guider"), 0},  {Make<CVocabularyPage>(), 1},
      {Make<CListeningPage>(), 2},          {Make<CSpeedReadingPage>(), 3},
      {Make<CChoiceDrillPage>(), 4},        {MakeIn<CRtfTextPage>("grammar"), 0},
      {MakeIn<CRtfTextPage>("writing"), 0}, {MakeIn<CRtfTextPage>("cloze"), 0},
      {MakeIn<CRtfTextPage>("reading"), 0}, {MakeIn<CRtfTextPage>("reading"), 0},
      {Make<CExamPaperPage>(), 0},          {MakeIn<CExercisePage>("reading"), 0},
      {MakeIn<CExercisePage>("cloze"), 1},  {MakeIn<CExercisePage>("writing"), 1},
      {Make<CDictationPage>(), 2},
  };
  for (const auto& [make, image] : pages) AddPageLater(make, image);
  // The vocabulary page's sign-in shows the user's review branch in the
  // catalogue and creates the user's review list, so it is made now.
  if (!vocabularyPage()) return false;
  return guidePage() != nullptr;
}

void CDravikView::OnInitialUpdate() {
  CPropertyView::OnInitialUpdate();
  // From now on the pages hold the work of the signed-in user.
  if (m_history) m_history->SetUser(GetDocument() ? GetDocument()->UserName() : QByteArray());
}

CPropertyViewPage* CDravikView::Page(int studyPage) const {
  if (studyPage < 0 || studyPage >= kPageCount) return nullptr;
  return GetPage(studyPage);
}

CRtfTextPage* CDravikView::guidePage() const { return qobject_cast<CRtfTextPage*>(Page(kGuideTextPage)); }
CVocabularyPage* CDravikView::vocabularyPage() const {
  return qobject_cast<CVocabularyPage*>(Page(kVocabularyPage));
}
CListeningPage* CDravikView::listeningPage() const {
  return qobject_cast<CListeningPage*>(Page(kListeningPage));
}
CSpeedReadingPage* CDravikView::speedReadingPage() const {
  return qobject_cast<CSpeedReadingPage*>(Page(kSpeedReadingPage));
}
CChoiceDrillPage* CDravikView::drillPage() const { return qobject_cast<CChoiceDrillPage*>(Page(kDrillPage)); }
CExamPaperPage* CDravikView::examPaperPage() const {
  return qobject_cast<CExamPaperPage*>(Page(kExamPaperPage));
}
CDictationPage* CDravikView::dictationPage() const {
  return qobject_cast<CDictationPage*>(Page(kDictationPage));
}
