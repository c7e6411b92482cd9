#include "pages/reading/ExamPaperPage.h"

#include "library/LessonPaths.h"
#include "media/MediaPlayer2.h"
#include "widgets/EmbossButton.h"
#include "pages/reading/RecordList.h"
#include "widgets/RtfEdit.h"
#include "platform/file.h"

CExamPaperPage::CExamPaperPage(QWidget* parent) : CPropertyViewPage(IDD, parent) {
  BindControl(IDC_ANSWER, m_answer);
  BindControl(IDC_PAPER, m_paperBox);
  BindControl(IDC_SHEET, m_sheet);
  BindControl(IDC_START, m_start);
  BindControl(IDC_SHOW, m_show);
  BindControl(IDC_HIDE, m_hide);
  BindControl(IDC_PLAYER, m_player);
}

CExamPaperPage::~CExamPaperPage() { OnDestroy(); }

bool CExamPaperPage::OnInitDialog() {
  if (m_answer) m_answer->SetReadOnly(true);
  if (m_paperBox) m_paperBox->SetReadOnly(true);
  return CPropertyViewPage::OnInitDialog();
}

IMediaPlayer* CExamPaperPage::player() const { return m_player ? m_player->player() : nullptr; }

void CExamPaperPage::UsePlayer(IMediaPlayer* stand_in) {
  if (m_player) m_player->UsePlayer(stand_in);
}

void CExamPaperPage::enableButtons(bool on) {
  for (CEmbossButton* b : {m_start, m_show, m_hide})
    if (b) b->setEnabled(on);
}

void CExamPaperPage::OnInitialUpdate() {
  CPropertyViewPage::OnInitialUpdate();
  // Pages are initialised again after another sign-in: the sheet of the
  // paper still open is saved for the user who worked on it before the page
  // forgets the paper.
  if (!m_paper.isEmpty()) {
    if (IMediaPlayer* p = player()) p->SetFileName(QByteArray());
    if (WithFileErrorsReported([&] { savePaper(); })) {
      m_sheet->SetRtf(QByteArray());
      m_paperBox->SetRtf(QByteArray());
      m_answer->SetRtf(QByteArray());
    }
  }
  m_paper.clear();
  m_paperUser.clear();
  ApplyReadingStyle(*m_answer);
  ApplyReadingStyle(*m_paperBox);
  enableButtons(false);
}

void CExamPaperPage::LoadLesson(const QByteArray& name) {
  WithFileErrorsReported([&] { loadLesson(name); });
}

void CExamPaperPage::savePaper() {
  // Into the folder of the user the paper was opened for.
  RecordLesson(lesson::RecordList(m_paperUser, "test"), m_paper);
  SaveRtfFile(*m_sheet, lesson::SavedSheet(m_paperUser, m_paper));
}

void CExamPaperPage::loadLesson(const QByteArray& name) {
  const QByteArray user = UserName();
  const QByteArray list = lesson::RecordList(user, "test");
  if (!m_paper.isEmpty()) savePaper();
  LoadRtfFile(*m_paperBox, lesson::PaperText(name), RtfOpen::CreateIfMissing);
  if (IsRecorded(list, name))
    LoadRtfFile(*m_sheet, lesson::SavedSheet(user, name), RtfOpen::CreateIfMissing);
  else
    m_sheet->SetRtf(QByteArray());
  // The paper changes once its sheet is in the box: when a read fails, the
  // box still holds the previous paper's sheet, and it is saved under that
  // paper's name, never under the new one.
  m_paper = name;
  m_paperUser = user;
  enableButtons(true);
  // The previous paper's recording stops; the new one waits for "开始考试".
  if (IMediaPlayer* p = player()) p->SetFileName(QByteArray());
  m_answer->SetRtf(QByteArray());
  ScrollToTop(*m_paperBox);
  ScrollToTop(*m_sheet);
}

void CExamPaperPage::OnDestroy() {
  if (m_destroyed) return;
  m_destroyed = true;
  if (!m_paper.isEmpty()) LoadLesson(m_paper);
}

bool CExamPaperPage::OnKillActive() {
  IMediaPlayer* p = player();
  if (p && p->GetPlayState() == IMediaPlayer::mpPlaying) p->Stop();
  return CPropertyViewPage::OnKillActive();
}

void CExamPaperPage::OnCommand(int id) {
  switch (id) {
    case IDC_START: StartExam(); break;
    case IDC_SHOW: ShowAnswers(); break;
    case IDC_HIDE: HideAnswers(); break;
    default: break;
  }
}

void CExamPaperPage::StartExam() {
  // Each press sets the file anew; the player starts it by itself.
  if (IMediaPlayer* p = player()) p->SetFileName(lesson::PaperRecording(m_paper));
}

void CExamPaperPage::ShowAnswers() {
  // A missing key is reported and the box keeps what it showed.
  WithFileErrorsReported([&] { LoadRtfFile(*m_answer, lesson::PaperAnswerKey(m_paper), RtfOpen::MustExist); });
}

void CExamPaperPage::HideAnswers() { m_answer->SetRtf(QByteArray()); }
