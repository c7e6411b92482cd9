/*
 * Hands a chosen lesson's recording to the media player and stops it when the page is left.
 * Playback calls go through player(), and each caller skips its work when that returns null.
 */
#include "pages/reading/ListeningPage.h"

#include <QTextEdit>

#include "library/LessonPaths.h"
#include "media/MediaPlayer2.h"

CListeningPage::CListeningPage(QWidget* parent) : CPropertyViewPage(IDD, parent) {
  BindControl(IDC_PLAYER, m_player);
}

bool CListeningPage::OnInitDialog() {
  // The box below the player stays empty; it only frames the page.
  if (auto* box = item<QTextEdit>(IDC_TEXT)) box->setReadOnly(true);
  return CPropertyViewPage::OnInitDialog();
}

IMediaPlayer* CListeningPage::player() const { return m_player ? m_player->player() : nullptr; }

void CListeningPage::UsePlayer(IMediaPlayer* stand_in) {
  if (m_player) m_player->UsePlayer(stand_in);
}

void CListeningPage::OnInitialUpdate() {
  CPropertyViewPage::OnInitialUpdate();
  if (IMediaPlayer* p = player()) p->SetEnabled(true);
}

void CListeningPage::LoadLesson(const QByteArray& name) {
  if (IMediaPlayer* p = player()) p->SetFileName(lesson::ListeningRecording(name));
}

bool CListeningPage::OnKillActive() {
  IMediaPlayer* p = player();
  // The base class is asked after the stop, so the recording stays stopped even if it returns
  // false.
  if (p && p->GetPlayState() == IMediaPlayer::mpPlaying) p->Stop();
  return CPropertyViewPage::OnKillActive();
}
