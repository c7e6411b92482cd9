/*
 * Turns signals from the study pages into history events for the current user. Speed reading,
 * drills, word units and dictations are recorded as soon as their signal arrives. Listening time
 * is instead summed from play state changes and written by flush, which runs when a player's
 * duration changes, when the user is set and on destruction. The handlers read m_user when they
 * record, not when they are connected.
 */
#include "app/HistoryRecorder.h"

#include "app/DravikView.h"
#include "app/Routing.h"
#include "library/StudyHistory.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/drills/SpeedReadingPage.h"
#include "pages/drills/VocabularyPage.h"
#include "media/MediaPlayerInterface.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExamPaperPage.h"
#include "pages/reading/ListeningPage.h"

namespace {

// Listening shorter than this is a look at the recording, not study.
constexpr double kMinListenSeconds = 5;

// The lesson of a recording's program path: "listen" + name + ".mp3".
QByteArray LessonOfRecording(const QByteArray& path) {
  QByteArray name = path.mid(path.indexOf('\\') + 1);
  if (name.endsWith(".mp3")) name.chop(4);
  return name;
}

}  // namespace

CHistoryRecorder::CHistoryRecorder(CDravikView* view) : QObject(view) {
  for (const char* page : {"listen", "extensive", "test"}) {
    // The player handlers keep raw pointers to these entries; holding them by unique_ptr keeps the
    // addresses fixed while the vector grows.
    m_listening.push_back(std::make_unique<Listening>());
    m_listening.back()->page = page;
  }
  // The three entries must exist by now, because watchPage indexes them. Pages built earlier are
  // picked up here, later ones through pageBuilt.
  for (int i = 0; i < view->GetPageCount(); ++i)
    if (CPropertyViewPage* p = view->PageIfBuilt(i)) watchPage(i, p);
  connect(view, &CPropertyView::pageBuilt, this, &CHistoryRecorder::watchPage);
}

// The casts are unchecked, so each index must match the page class named in its case.
void CHistoryRecorder::watchPage(int index, CPropertyViewPage* page) {
  switch (index) {
    case kSpeedReadingPage:
      connect(static_cast<CSpeedReadingPage*>(page), &CSpeedReadingPage::passageFinished, this,
              [this](const QByteArray& lesson, int chosen, int reached) {
                history::Record(m_user, history::SpeedEvent(lesson, chosen, reached));
              });
      break;
    case kDrillPage:
      connect(static_cast<CChoiceDrillPage*>(page), &CChoiceDrillPage::drillEnded, this,
              [this](const QByteArray& lesson, int right, int wrong, int notAnswered, bool) {
                history::Record(m_user, history::DrillEvent(lesson, right, wrong, notAnswered));
              });
      break;
    case kVocabularyPage:
      connect(static_cast<CVocabularyPage*>(page), &CVocabularyPage::wordUnitStudied, this,
              [this](const QByteArray& unit, int cardsSeen, int wordsSpoken) {
                history::Record(m_user, history::WordsEvent(unit, cardsSeen, wordsSpoken));
              });
      break;
    case kDictationPage: {
      auto* dictation = static_cast<CDictationPage*>(page);
      connect(dictation, &CDictationPage::dictationChecked, this,
              [this](const QByteArray& lesson, double accuracy, int words) {
                // The last argument turns the ratio back into a word count: 0.9 of 50 words gives
                // 45.
                history::Record(m_user,
                                history::DictationEvent(lesson, accuracy, words, qRound(accuracy * words)));
              });
      watchPlayer(m_listening[0].get(), dictation->player());
      break;
    }
    case kListeningPage:
      watchPlayer(m_listening[1].get(), static_cast<CListeningPage*>(page)->player());
      break;
    case kExamPaperPage:
      watchPlayer(m_listening[2].get(), static_cast<CExamPaperPage*>(page)->player());
      break;
    default: break;
  }
}

CHistoryRecorder::~CHistoryRecorder() {
  for (auto& l : m_listening) flush(*l);
}

void CHistoryRecorder::SetUser(const QByteArray& user) {
  // Listening under way belongs to the user who started it.
  for (auto& l : m_listening) {
    flush(*l);
    if (l->playing.isValid()) l->playing.restart();
  }
  // Assigned after the flushes, since flush records under m_user.
  m_user = user;
}

void CHistoryRecorder::watchPlayer(Listening* l, IMediaPlayer* player) {
  if (!player) return;
  connect(player, &IMediaPlayer::playStateChanged, this,
          [this, l, player](long state) { onPlayState(*l, player, state); });
  // Another recording opened, or the recording closed: what was heard of the last one is recorded.
  connect(player, &IMediaPlayer::durationChanged, this, [this, l, player](double) {
    // Read before flush, which invalidates the timer.
    const bool wasPlaying = l->playing.isValid();
    flush(*l);
    // Replaced only after flush has recorded the seconds under the old name.
    l->recording = player->GetFileName();
    if (wasPlaying && player->GetPlayState() == IMediaPlayer::mpPlaying) l->playing.start();
  });
}

void CHistoryRecorder::onPlayState(Listening& l, IMediaPlayer* player, long state) {
  if (l.recording.isEmpty()) l.recording = player->GetFileName();
  const bool playing = state == IMediaPlayer::mpPlaying;
  // A repeated playing state leaves the running timer alone, so time already counted is kept.
  if (playing && !l.playing.isValid()) {
    l.playing.start();
  } else if (!playing && l.playing.isValid()) {
    // Stretches between pauses add up: 3000 ms and then 2500 ms make 5.5 seconds, enough to be
    // recorded.
    l.seconds += l.playing.elapsed() / 1000.0;
    l.playing.invalidate();
  }
}

void CHistoryRecorder::flush(Listening& l) {
  if (l.playing.isValid()) {
    l.seconds += l.playing.elapsed() / 1000.0;
    l.playing.invalidate();
  }
  if (l.seconds >= kMinListenSeconds && !l.recording.isEmpty())
    history::Record(m_user, history::ListenEvent(l.page, LessonOfRecording(l.recording), l.seconds));
  // Cleared even when too short to record, so the seconds never count towards the next recording.
  l.seconds = 0;
}
