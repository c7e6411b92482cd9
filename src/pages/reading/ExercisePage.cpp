#include "pages/reading/ExercisePage.h"

#include <utility>

#include "library/LessonPaths.h"
#include "widgets/EmbossButton.h"
#include "pages/reading/RecordList.h"
#include "widgets/RtfEdit.h"
#include "pages/reading/RtfTextPage.h"
#include "platform/dialog.h"
#include "platform/file.h"

CExercisePage::CExercisePage(QWidget* parent) : CPropertyViewPage(IDD, parent), m_session(makeSession()) {
  BindControl(IDC_ANSWER, m_wndAnswer);
  BindControl(IDC_LESSON, m_wndLesson);
  BindControl(IDC_SHEET, m_wndSheet);
  BindControl(IDC_SHOW_ANSWER, m_btnShow);
  BindControl(IDC_HIDE_ANSWER, m_btnHide);
}

SheetSession CExercisePage::makeSession() {
  return SheetSession(m_strFolder, {{".rtf", [this] { return m_wndSheet->GetRtf(); },
                                     [this] { return m_sheetWatch.Changed(*m_wndSheet); }}});
}

void CExercisePage::SetFolder(const QByteArray& folder) {
  m_strFolder = folder;
  m_session = makeSession();
}

bool CExercisePage::OnInitDialog() {
  const bool ok = CPropertyViewPage::OnInitDialog();
  const std::pair<int, CRtfEdit*> boxes[] = {
      {IDC_ANSWER, m_wndAnswer}, {IDC_LESSON, m_wndLesson}, {IDC_SHEET, m_wndSheet}};
  for (const auto& [id, box] : boxes)
    if (const DialogControl* c = dialogTemplate().control(id); c && box) ApplyRichEditStyles(*box, *c);
  return ok;
}

CExercisePage::~CExercisePage() {
  // The boxes are children of the page and are deleted only after this body,
  // so the sheet can still be read here; this runs once, however the page
  // goes (with the view, or on its own).
  if (isCreated()) m_session.Close();
}

void CExercisePage::LoadLesson(const QByteArray& name) {
  if (!isCreated()) return;
  WithFileErrorsReported([&] {
    // Leaving a lesson (also for itself) saves its sheet first; when that
    // fails, the lesson stays current and the new one is not shown. The new
    // lesson's text and saved sheet are read before the page changes, so a
    // failed read leaves the previous lesson on show and current.
    m_session.Load(name, UserName(), [&](const SheetSession::Saved& saved) {
      LoadRtfFile(*m_wndLesson, lesson::ExerciseLesson(m_strFolder, name), RtfOpen::CreateIfMissing);
      m_wndSheet->SetRtf(saved ? saved->value(0) : QByteArray());
      m_sheetWatch.Reset(*m_wndSheet);
      m_btnShow->setEnabled(true);
      m_btnHide->setEnabled(true);
      m_wndAnswer->SetRtf(QByteArray());
      ScrollToTop(*m_wndLesson);
      ScrollToTop(*m_wndSheet);
    });
  });
}

void CExercisePage::OnInitialUpdate() {
  CPropertyViewPage::OnInitialUpdate();
  if (!isCreated()) return;
  // Initialised again for a new sign-in: the sheet belongs to the user who
  // worked on it and is saved into that user's folder; the next user gets
  // an empty page, whether that save worked or not.
  m_session.SignIn([&] {
    m_wndAnswer->SetRtf(QByteArray());
    m_wndLesson->SetRtf(QByteArray());
    m_wndSheet->SetRtf(QByteArray());
    m_sheetWatch.Reset(*m_wndSheet);
  });
  ApplyReadingStyleAgain(*m_wndAnswer);
  ApplyReadingStyleAgain(*m_wndLesson);
  m_btnShow->setEnabled(false);
  m_btnHide->setEnabled(false);
}

void CExercisePage::OnShowAnswer() {
  WithFileErrorsReported([&] {
    LoadRtfFile(*m_wndAnswer, lesson::ExerciseAnswerKey(m_strFolder, m_session.lesson()),
                RtfOpen::CreateIfMissing);
  });
}

void CExercisePage::OnHideAnswer() { m_wndAnswer->SetRtf(QByteArray()); }

void CExercisePage::OnCommand(int id) {
  if (id == IDC_SHOW_ANSWER) OnShowAnswer();
  else if (id == IDC_HIDE_ANSWER) OnHideAnswer();
}
