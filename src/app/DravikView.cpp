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
  for (CPropertyViewPage*& p : byIndex_) {
    delete p;
    p = nullptr;
  }
}

bool CDravikView::Create() {
  const QImage strip(QStringLiteral(":/res/images/bmp_147.png"));
  if (strip.isNull()) return false;
  images_ = CImageList::FromStrip(strip, 16, qRgb(0, 255, 255));

  // The pages are children of the view's tab control once added; the view
  // deletes them itself, first, so that their saving runs before anything
  // else goes.
  guide_ = new CRtfTextPage;
  vocabulary_ = new CVocabularyPage;
  listening_ = new CListeningPage;
  speed_ = new CSpeedReadingPage;
  drill_ = new CChoiceDrillPage;
  grammarText_ = new CRtfTextPage;
  writingText_ = new CRtfTextPage;
  clozeText_ = new CRtfTextPage;
  readingGroup_ = new CRtfTextPage;
  readingType_ = new CRtfTextPage;
  exam_ = new CExamPaperPage;
  readingExercise_ = new CExercisePage;
  clozeExercise_ = new CExercisePage;
  writingExercise_ = new CExercisePage;
  dictation_ = new CDictationPage;
  CPropertyViewPage* order[kPageCount] = {guide_,       vocabulary_,   listening_,      speed_,           drill_,
                                         grammarText_, writingText_,  clozeText_,      readingGroup_,    readingType_,
                                         exam_,        readingExercise_, clozeExercise_, writingExercise_, dictation_};
  for (int i = 0; i < kPageCount; ++i) byIndex_[i] = order[i];

  guide_->SetFolder("guider");
  AddPage(guide_, 0);
  AddPage(vocabulary_, 1);
  AddPage(listening_, 2);
  AddPage(speed_, 3);
  AddPage(drill_, 4);
  const std::pair<CRtfTextPage*, const char*> texts[] = {
      {grammarText_, "grammar"}, {writingText_, "writing"}, {clozeText_, "cloze"},
      {readingGroup_, "reading"}, {readingType_, "reading"}};
  for (const auto& [page, folder] : texts) {
    page->SetFolder(folder);
    AddPage(page, 0);
  }
  AddPage(exam_, 0);
  readingExercise_->SetFolder("reading");
  clozeExercise_->SetFolder("cloze");
  writingExercise_->SetFolder("writing");
  AddPage(readingExercise_, 0);
  AddPage(clozeExercise_, 1);
  AddPage(writingExercise_, 1);
  AddPage(dictation_, 2);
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
  return byIndex_[studyPage];
}
