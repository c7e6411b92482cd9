// Playback on the dictation page: the segment loop and its period at each
// speed, normal play, one segment at a time, the pause key and the function
// keys that drive all of them while the student types.
#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QShortcut>
#include <QToolButton>

#include "library/LessonPaths.h"
#include "media/MediaPlayer2.h"
#include "pages/reading/DictationPage.h"
#include "widgets/RtfEdit.h"
#include "platform/strings.h"

namespace {

QString KeyName(int key) { return QKeySequence(key).toString(QKeySequence::NativeText); }

}  // namespace

const std::vector<CDictationPage::TransportKey>& CDictationPage::TransportKeys() {
  // Function keys that neither the frame's accelerators (F6, Shift+F6), the
  // page shortcuts (Ctrl with Tab, Page Up, Page Down, F4, F6) nor the text
  // boxes use, so that they work while typing in the dictation box.
  static const std::vector<TransportKey> keys{
      {Qt::Key_F2, IDC_LOOP},   {Qt::Key_F3, IDC_PLAY},    {Qt::Key_F4, kPauseKey},
      {Qt::Key_F5, IDC_PREV},   {Qt::Key_F7, IDC_NEXT},    {Qt::Key_F8, IDC_INSERT},
      {Qt::Key_F9, kSlowerKey}, {Qt::Key_F11, kFasterKey}, {Qt::Key_F12, IDC_CHECK},
  };
  return keys;
}

void CDictationPage::installTransportKeys() {
  for (const TransportKey& k : TransportKeys()) {
    auto* shortcut = new QShortcut(QKeySequence(k.key), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, command = k.command] { runKey(command); });
    if (k.command > 0) {
      if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(k.command)))
        b->setToolTip(LoadString(IDS_KEY_TOOLTIP).arg(b->text(), KeyName(k.key)));
    }
  }
  if (m_player) {
    m_player->pauseButton()->setToolTip(LoadString(IDS_PAUSE_TOOLTIP).arg(KeyName(Qt::Key_F4)));
    m_player->speedButton()->setToolTip(
        LoadString(IDS_SPEED_TOOLTIP).arg(KeyName(Qt::Key_F9), KeyName(Qt::Key_F11)));
  }
}

void CDictationPage::Slower() {
  if (m_player) m_player->Slower();
}

void CDictationPage::Faster() {
  if (m_player) m_player->Faster();
}

void CDictationPage::speedChanged() {
  // The loop's period follows the speed. A running loop starts its segment
  // again with the period for the new speed (same start and end); a paused
  // one keeps its place, and the rest of its period is scaled.
  IMediaPlayer* p = player();
  if (!m_looping || !p || p->GetSpeed() == m_loopSpeed) return;
  const double ratio = m_loopSpeed / p->GetSpeed();
  m_loopSpeed = p->GetSpeed();
  m_loopPeriod = breakpoints::LoopPeriodMs(m_loopStart, m_loopEnd, m_loopSpeed);
  if (m_loopSuspended) {
    m_loopDueMs = std::max<qint64>(1, qint64(m_loopDueMs * ratio));
    return;
  }
  m_loopResumed = false;
  restartSegment();
  m_timers.SetTimer(kLoopTimer, m_loopPeriod);
  m_loopClock.start();
  m_loopDueMs = m_loopPeriod;
}

void CDictationPage::restartSegment() {
  if (IMediaPlayer* p = player()) {
    p->SetFileName(recording());
    p->Play();
    p->SetCurrentPosition(m_loopStart);
  }
}

void CDictationPage::endLoop() {
  if (!m_looping) return;
  m_looping = false;
  m_loopSuspended = false;
  m_loopResumed = false;
  m_timers.KillTimer(kLoopTimer);
}

double CDictationPage::segmentEnd(int index) const {
  return index < m_list->count() - 1 ? itemTime(index + 1) : m_duration;
}

void CDictationPage::RegionLoop() {
  endLoop();
  stopSegmentWatch();
  const int n = m_list->count();
  if (n == 0) return;
  const int i = SelectedIndex();
  m_loopStart = itemTime(i);
  restartSegment();
  m_loopEnd = segmentEnd(i);
  // At a speed other than 1 the segment plays in its length divided by the
  // speed.
  IMediaPlayer* p = player();
  m_loopSpeed = p ? p->GetSpeed() : 1.0;
  m_loopPeriod = breakpoints::LoopPeriodMs(m_loopStart, m_loopEnd, m_loopSpeed);
  m_timers.SetTimer(kLoopTimer, m_loopPeriod);
  m_loopClock.start();
  m_loopDueMs = m_loopPeriod;
  m_looping = true;
}

void CDictationPage::OnTimer(int id) {
  if (id == kSegmentEndTimer) {
    // One segment plays: pause it once it reaches its end.
    IMediaPlayer* p = player();
    const long state = p ? p->GetPlayState() : IMediaPlayer::mpStopped;
    if (!m_segmentEnd || state == IMediaPlayer::mpStopped) {
      stopSegmentWatch();
    } else if (state == IMediaPlayer::mpPlaying && p->GetCurrentPosition() >= *m_segmentEnd) {
      p->Pause();
      stopSegmentWatch();
    }
    return;
  }
  if (id != kLoopTimer) return;
  if (m_loopResumed) {
    // A resumed loop ran the rest of its period; whole periods follow.
    m_loopResumed = false;
    m_timers.SetTimer(kLoopTimer, m_loopPeriod);
  }
  m_loopClock.start();
  m_loopDueMs = m_loopPeriod;
  // Start the segment again; the period and the start are those the loop
  // began with.
  restartSegment();
}

void CDictationPage::NormalPlay() {
  endLoop();
  if (oneSegmentMode()) {
    if (m_list->count() > 0) playSegmentOnce(SelectedIndex());
    return;
  }
  stopSegmentWatch();
  IMediaPlayer* p = player();
  if (!p || p->GetPlayState() == IMediaPlayer::mpPlaying) return;
  if (m_list->count() == 0) return;
  p->SetFileName(recording());
  p->SetCurrentPosition(itemTime(SelectedIndex()));
  p->Play();
}

// --- keys, pause, one segment at a time ---------------------------------------

void CDictationPage::runKey(int command) {
  // The keys do what their buttons do, and nothing before the first lesson.
  if (!m_list->isEnabled()) return;
  // The commands give the list the focus; a key pressed while typing leaves
  // the caret in the dictation box.
  const bool typing = m_dictation && m_dictation->hasFocus();
  switch (command) {
    case kPauseKey: TogglePause(); break;
    case kSlowerKey: Slower(); break;
    case kFasterKey: Faster(); break;
    default: OnCommand(command); break;
  }
  if (typing) m_dictation->setFocus();
}

void CDictationPage::TogglePause() {
  IMediaPlayer* p = player();
  if (!p || lesson().isEmpty()) return;
  switch (p->GetPlayState()) {
    case IMediaPlayer::mpPlaying:
      p->Pause();
      if (m_looping && !m_loopSuspended) {
        // The loop waits with the playback instead of starting it again,
        // keeping what was left of its period.
        m_loopDueMs = std::max<qint64>(1, m_loopDueMs - m_loopClock.elapsed());
        m_timers.KillTimer(kLoopTimer);
        m_loopSuspended = true;
      }
      break;
    case IMediaPlayer::mpPaused:
      p->Play();
      if (m_looping && m_loopSuspended) {
        // The segment plays on to its end, then restarts as before.
        m_loopSuspended = false;
        m_timers.SetTimer(kLoopTimer, int(std::min<qint64>(m_loopDueMs, INT_MAX)));
        m_loopClock.start();
        m_loopResumed = true;
      }
      break;
    default:
      if (m_looping) RegionLoop();
      else NormalPlay();
      break;
  }
}

bool CDictationPage::oneSegmentMode() const { return m_oneSegment && m_oneSegment->isChecked(); }

void CDictationPage::SetOneSegmentMode(bool on) {
  if (m_oneSegment) m_oneSegment->setChecked(on);
  if (!on) stopSegmentWatch();
}

void CDictationPage::playSegmentOnce(int index) {
  endLoop();
  IMediaPlayer* p = player();
  if (!p) return;
  p->SetFileName(recording());
  p->Play();
  p->SetCurrentPosition(itemTime(index));
  m_segmentEnd = segmentEnd(index);
  m_timers.SetTimer(kSegmentEndTimer, kSegmentWatchMs);
}

void CDictationPage::stopSegmentWatch() {
  m_segmentEnd.reset();
  m_timers.KillTimer(kSegmentEndTimer);
}
