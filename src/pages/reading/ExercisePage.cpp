#include "pages/reading/ExercisePage.h"

#include <utility>

#include "library/LessonPaths.h"
#include "widgets/EmbossButton.h"
#include "pages/reading/RecordList.h"
#include "widgets/RtfEdit.h"
#include "pages/reading/RtfTextPage.h"
#include "platform/dialog.h"
#include "platform/file.h"

CExercisePage::CExercisePage(QWidget* parent) : CPropertyViewPage(IDD, parent) {
  BindControl(IDC_ANSWER, m_wndAnswer);
  BindControl(IDC_LESSON, m_wndLesson);
  BindControl(IDC_SHEET, m_wndSheet);
  BindControl(IDC_SHOW_ANSWER, m_btnShow);
  BindControl(IDC_HIDE_ANSWER, m_btnHide);
}

bool CExercisePage::OnInitDialog() {
  const bool ok = CPropertyViewPage::OnInitDialog();
  const std::pair<int, CRtfEdit*> boxes[] = {{IDC_ANSWER, m_wndAnswer}, {IDC_LESSON, m_wndLesson}, {IDC_SHEET, m_wndSheet}};
  for (const auto& [id, box] : boxes)
    if (const DialogControl* c = dialogTemplate().control(id); c && box) ApplyRichEditStyles(*box, *c);
  return ok;
}

CExercisePage::~CExercisePage() {
  // The boxes are children of the page and are deleted only after this body,
  // so the sheet can still be read here; this runs once, however the page
  // goes (with the view, or on its own).
  if (isCreated() && !m_strCurrent.isEmpty()) SaveCurrentLessonReported();
}

void CExercisePage::SaveCurrentLesson() {
  RecordLesson(lesson::RecordList(m_strLessonUser, m_strFolder), m_strCurrent);
  SaveRtfFile(*m_wndSheet, lesson::SavedSheet(m_strLessonUser, m_strCurrent));
}

bool CExercisePage::SaveCurrentLessonReported() {
  return WithFileErrorsReported([&] { SaveCurrentLesson(); });
}

void CExercisePage::LoadLesson(const QByteArray& name) {
  if (!isCreated()) return;
  WithFileErrorsReported([&] {
    const QByteArray user = UserName();
    const QByteArray list = lesson::RecordList(user, m_strFolder);
    // Leaving a lesson (also for itself) saves its sheet first; when that
    // fails, the lesson stays current and the new one is not shown.
    if (!m_strCurrent.isEmpty()) SaveCurrentLesson();
    LoadRtfFile(*m_wndLesson, lesson::ExerciseLesson(m_strFolder, name), RtfOpen::CreateIfMissing);
    if (IsRecorded(list, name))
      LoadRtfFile(*m_wndSheet, lesson::SavedSheet(user, name), RtfOpen::CreateIfMissing);
    else
      m_wndSheet->SetRtf(QByteArray());
    // Only now does the sheet box hold the named lesson's sheet: a failure
    // above leaves the previous lesson current, so that its sheet is never
    // saved under the new lesson's name.
    m_strCurrent = name;
    m_strLessonUser = user;
    m_btnShow->setEnabled(true);
    m_btnHide->setEnabled(true);
    m_wndAnswer->SetRtf(QByteArray());
    ScrollToTop(*m_wndLesson);
    ScrollToTop(*m_wndSheet);
  });
}

void CExercisePage::OnInitialUpdate() {
  CPropertyViewPage::OnInitialUpdate();
  if (!isCreated()) return;
  if (!m_strCurrent.isEmpty()) {
    // Initialised again for a new sign-in: the sheet belongs to the user who
    // worked on it; save it into that user's folder and show the next user
    // an empty page rather than the previous user's work.
    SaveCurrentLessonReported();
    m_wndAnswer->SetRtf(QByteArray());
    m_wndLesson->SetRtf(QByteArray());
    m_wndSheet->SetRtf(QByteArray());
  }
  m_strCurrent.clear();
  m_strLessonUser.clear();
  ApplyReadingStyleAgain(*m_wndAnswer);
  ApplyReadingStyleAgain(*m_wndLesson);
  m_btnShow->setEnabled(false);
  m_btnHide->setEnabled(false);
}

void CExercisePage::OnShowAnswer() {
  WithFileErrorsReported([&] {
    LoadRtfFile(*m_wndAnswer, lesson::ExerciseAnswerKey(m_strFolder, m_strCurrent), RtfOpen::CreateIfMissing);
  });
}

void CExercisePage::OnHideAnswer() { m_wndAnswer->SetRtf(QByteArray()); }

void CExercisePage::OnCommand(int id) {
  if (id == IDC_SHOW_ANSWER) OnShowAnswer();
  else if (id == IDC_HIDE_ANSWER) OnHideAnswer();
}
