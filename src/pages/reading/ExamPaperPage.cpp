#include "pages/reading/ExamPaperPage.h"

#include "library/LessonPaths.h"
#include "media/MediaPlayer2.h"
#include "widgets/EmbossButton.h"
#include "pages/reading/RecordList.h"
#include "widgets/RtfEdit.h"
#include "platform/file.h"

CExamPaperPage::CExamPaperPage(QWidget* parent)
    : CPropertyViewPage(IDD, parent),
      m_session("test", {{".rtf", [this] { return m_sheet->GetRtf(); },
                          [this] { return m_sheetWatch.Changed(*m_sheet); }}}) {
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
  // paper still open is saved for the user who worked on it, and the next
  // user starts with no paper, whether that save worked or not.
  if (m_session.isOpen())
    if (IMediaPlayer* p = player()) p->SetFileName(QByteArray());
  m_session.SignIn([&] {
    m_sheet->SetRtf(QByteArray());
    m_paperBox->SetRtf(QByteArray());
    m_answer->SetRtf(QByteArray());
    m_sheetWatch.Reset(*m_sheet);
  });
  ApplyReadingStyle(*m_answer);
  ApplyReadingStyle(*m_paperBox);
  enableButtons(false);
}

void CExamPaperPage::LoadLesson(const QByteArray& name) {
  WithFileErrorsReported([&] {
    // The paper changes once its text and sheet are read: when a read fails,
    // the page still holds the previous paper, whose sheet was just saved.
    m_session.Load(name, UserName(), [&](const SheetSession::Saved& saved) {
      LoadRtfFile(*m_paperBox, lesson::PaperText(name), RtfOpen::CreateIfMissing);
      m_sheet->SetRtf(saved ? saved->value(0) : QByteArray());
      m_sheetWatch.Reset(*m_sheet);
      enableButtons(true);
      // The previous paper's recording stops; the new one waits for "开始考试".
      if (IMediaPlayer* p = player()) p->SetFileName(QByteArray());
      m_answer->SetRtf(QByteArray());
      ScrollToTop(*m_paperBox);
      ScrollToTop(*m_sheet);
    });
  });
}

void CExamPaperPage::OnDestroy() {
  if (m_destroyed) return;
  m_destroyed = true;
  m_session.Close();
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
  if (IMediaPlayer* p = player()) p->SetFileName(lesson::PaperRecording(paper()));
}

void CExamPaperPage::ShowAnswers() {
  // A missing key is reported and the box keeps what it showed.
  WithFileErrorsReported(
      [&] { LoadRtfFile(*m_answer, lesson::PaperAnswerKey(paper()), RtfOpen::MustExist); });
}

void CExamPaperPage::HideAnswers() { m_answer->SetRtf(QByteArray()); }
