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

CDravikView::CDravikView(CDravikDoc* doc, QWidget* parent) : CPropertyView(parent) { SetDocument(doc); }

CDravikView::~CDravikView() {
  // The pages save the user's work as they are destroyed, in tab order,
  // while the view and the document still exist.
  for (CPropertyViewPage*& p : m_byIndex) {
    delete p;
    p = nullptr;
  }
}

bool CDravikView::Create() {
  const QImage strip(QStringLiteral(":/res/images/bmp_147.png"));
  if (strip.isNull()) return false;
  m_images = CImageList::FromStrip(strip, 16, qRgb(0, 255, 255));

  // The pages are children of the view's tab control once added; the view
  // deletes them itself, first, so that their saving runs before anything
  // else goes.
  m_guide = new CRtfTextPage;
  m_vocabulary = new CVocabularyPage;
  m_listening = new CListeningPage;
  m_speed = new CSpeedReadingPage;
  m_drill = new CChoiceDrillPage;
  m_grammarText = new CRtfTextPage;
  m_writingText = new CRtfTextPage;
  m_clozeText = new CRtfTextPage;
  m_readingGroup = new CRtfTextPage;
  m_readingType = new CRtfTextPage;
  m_exam = new CExamPaperPage;
  m_readingExercise = new CExercisePage;
  m_clozeExercise = new CExercisePage;
  m_writingExercise = new CExercisePage;
  m_dictation = new CDictationPage;
  CPropertyViewPage* order[kPageCount] = {
      m_guide,       m_vocabulary,      m_listening,     m_speed,           m_drill,
      m_grammarText, m_writingText,     m_clozeText,     m_readingGroup,    m_readingType,
      m_exam,        m_readingExercise, m_clozeExercise, m_writingExercise, m_dictation};
  for (int i = 0; i < kPageCount; ++i) m_byIndex[i] = order[i];

  m_guide->SetFolder("guider");
  AddPage(m_guide, 0);
  AddPage(m_vocabulary, 1);
  AddPage(m_listening, 2);
  AddPage(m_speed, 3);
  AddPage(m_drill, 4);
  const std::pair<CRtfTextPage*, const char*> texts[] = {{m_grammarText, "grammar"},
                                                         {m_writingText, "writing"},
                                                         {m_clozeText, "cloze"},
                                                         {m_readingGroup, "reading"},
                                                         {m_readingType, "reading"}};
  for (const auto& [page, folder] : texts) {
    page->SetFolder(folder);
    AddPage(page, 0);
  }
  AddPage(m_exam, 0);
  m_readingExercise->SetFolder("reading");
  m_clozeExercise->SetFolder("cloze");
  m_writingExercise->SetFolder("writing");
  AddPage(m_readingExercise, 0);
  AddPage(m_clozeExercise, 1);
  AddPage(m_writingExercise, 1);
  AddPage(m_dictation, 2);
  m_history = new CHistoryRecorder(this);
  return true;
}

void CDravikView::OnInitialUpdate() {
  CPropertyView::OnInitialUpdate();
  // From now on the pages hold the work of the signed-in user.
  if (m_history) m_history->SetUser(GetDocument() ? GetDocument()->UserName() : QByteArray());
}

CPropertyViewPage* CDravikView::Page(int studyPage) const {
  if (studyPage < 0 || studyPage >= kPageCount) return nullptr;
  return m_byIndex[studyPage];
}
