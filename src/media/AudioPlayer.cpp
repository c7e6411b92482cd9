#include "media/AudioPlayer.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "media/AudioBackend.h"
#include "platform/uiwait.h"
#include "platform/strings.h"

namespace {

// How long SetFileName waits for the file to load. Loading an MP3 takes a few
// tens of milliseconds, however long the recording.
constexpr int kLoadWaitMs = 2000;
// How often a playing player reports its position.
constexpr int kTickMs = 200;
// How long a seek may take before the player stops waiting for its restart
// and plays on. A seek takes some 10 to 50 milliseconds.
constexpr int kSeekWaitMs = 1000;

// Every player of the process, among which the one core is passed on.
std::vector<CAudioPlayer*>& Players() {
  static std::vector<CAudioPlayer*> players;
  return players;
}

}  // namespace

CAudioPlayer::CAudioPlayer(QObject* parent) : IMediaPlayer(parent) {
  Players().push_back(this);
  m_tick = new QTimer(this);
  m_tick->setInterval(kTickMs);
  connect(m_tick, &QTimer::timeout, this, &CAudioPlayer::tick);
  m_seekWait = new QTimer(this);
  m_seekWait->setSingleShot(true);
  m_seekWait->setInterval(kSeekWaitMs);
  connect(m_seekWait, &QTimer::timeout, this, [this] {
    if (!m_core) return;
    m_seekInCore = 0;
    m_seekStarting = false;
    m_seekDone = true;
    if (m_runAfterSeek && m_loaded && m_state == mpPlaying) pauseCore(false);
    m_runAfterSeek = false;
  });
}

CAudioPlayer::~CAudioPlayer() {
  std::vector<CAudioPlayer*>& all = Players();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // After SetWakeup(null) returns the core no longer calls onWakeup with this
  // object; a wake-up already posted is dropped with the object.
  if (m_core) m_core->SetWakeup(nullptr, nullptr);
}

bool CAudioPlayer::ensureCore() {
  // The core, and with the first one the plugin and libmpv, is made when the
  // first recording is opened; after that the players pass it on.
  if (m_core || m_coreFailed) return m_core != nullptr;
  for (CAudioPlayer* other : Players()) {
    if (other == this) continue;
    m_core = other->yieldCore();
    if (m_core) break;
  }
  if (m_core) {
    // What the last holder left queued is not this player's.
    while (m_core->WaitEvent(0).kind != media::CoreEventKind::None) {
    }
    m_seekInCore = 0;
    m_seekStarting = false;
    m_core->SetSpeed(m_speed);
  } else {
    m_core.reset(media::CreateCore(/*keepOpen=*/true));
    if (!m_core) {
      m_coreFailed = true;
      return false;
    }
    if (m_speed != 1.0) m_core->SetSpeed(m_speed);
  }
  m_core->SetWakeup(&CAudioPlayer::onWakeup, this);
  return true;
}

std::unique_ptr<media::IAudioCore> CAudioPlayer::yieldCore() {
  // A file still loading keeps its core (a load that timed out ends later).
  if (!m_core || m_loading) return nullptr;
  // The page of the recording that opens next is about to be shown, and
  // leaving this one would stop it.
  if (m_state == mpPlaying) Stop();
  if (m_loaded) m_releasedAt = GetCurrentPosition();
  m_seekTarget.reset();
  m_startPending = false;
  m_rewindPending = false;
  m_coreRunning = false;
  m_awaitingRun = false;
  m_seekInCore = 0;
  m_seekStarting = false;
  m_runAfterSeek = false;
  m_seekWait->stop();
  m_entryId = -1;
  m_started = false;
  m_core->SetWakeup(nullptr, nullptr);
  return std::move(m_core);
}

bool CAudioPlayer::reacquireCore() {
  if (m_core) return true;
  if (!m_releasedAt) return false;
  const double at = *m_releasedAt;
  m_releasedAt.reset();
  const media::PlaybackFile file = media::ResolvePlaybackFile(m_programPath);
  if (!ensureCore()) {
    fail(LoadString(IDS_NO_PLAYER_COMPONENT).arg(media::BackendError()));
    return false;
  }
  // The same file, opened paused and put back where it was; its events are
  // taken here, since for the user nothing new was opened.
  pauseCore(true);
  m_entryId = file.exists ? m_core->LoadFile(file.absolutePath.constData()) : -1;
  bool loaded = false, ended = false;
  if (m_entryId > 0) {
    BlockUiThreadUntil(kLoadWaitMs, [&](int msLeft) {
      const media::CoreEvent e = m_core->WaitEvent(msLeft / 1000.0);
      if (e.kind == media::CoreEventKind::StartFile && e.entry == m_entryId) m_started = true;
      if (e.kind == media::CoreEventKind::FileLoaded && m_started) loaded = true;
      if (e.kind == media::CoreEventKind::EndFile && e.entry == m_entryId) ended = true;
      return loaded || ended;
    });
  }
  if (!loaded) {
    fail(file.exists ? LoadString(IDS_CANNOT_PLAY).arg(m_displayName)
                     : LoadString(IDS_RECORDING_NOT_FOUND).arg(m_displayName));
    return false;
  }
  // Opened anew, the file is at its start: no rewind is left to make.
  m_rewindPending = false;
  if (at > 0) {
    seekCore(at);
    m_seekTarget = at;
    m_awaitingRun = true;
    m_seekClock.start();
  }
  return true;
}

void CAudioPlayer::onWakeup(void* ctx) {
  // Runs on one of the core's threads: only post the work to the UI thread,
  // once until it has run.
  auto* self = static_cast<CAudioPlayer*>(ctx);
  if (!self->m_wakeupPosted.exchange(true))
    QMetaObject::invokeMethod(
        self, [self] { self->drainEvents(); }, Qt::QueuedConnection);
}

void CAudioPlayer::drainEvents() {
  m_wakeupPosted = false;
  if (!m_core) return;
  for (;;) {
    const media::CoreEvent e = m_core->WaitEvent(0);
    if (e.kind == media::CoreEventKind::None) break;
    handleEvent(e);
  }
}

void CAudioPlayer::handleEvent(const media::CoreEvent& e) {
  using media::CoreEventKind;
  using media::EndReason;
  switch (e.kind) {
    case CoreEventKind::StartFile:
      if (m_entryId > 0 && e.entry == m_entryId) m_started = true;
      break;
    case CoreEventKind::FileLoaded:
      if (m_started && m_loading) {
        m_loading = false;
        m_loaded = true;
        double d = 0;
        if (!m_core->Duration(&d) || d < 0) d = 0;
        m_message.clear();
        setDuration(d);
        setState(mpPlaying);  // setting a file starts it
        startSoon();
        emit positionChanged(0);
      }
      break;
    case CoreEventKind::EndFile: {
      if (m_entryId <= 0 || e.entry != m_entryId) break;
      if (e.reason == EndReason::Error || (e.reason == EndReason::Eof && !m_loaded)) {
        // The file could not be opened, holds no audio, or broke while playing.
        m_entryId = -1;
        fail(LoadString(IDS_CANNOT_PLAY).arg(m_displayName));
      } else if (e.reason == EndReason::Eof) {
        // Closed at its end (the core keeps files open, so this is rare).
        const QString name = m_displayName;
        closeFile();
        m_displayName = name;
      }
      break;
    }
    case CoreEventKind::SeekQueued:
      if (e.entry == m_seekInCore) m_seekInCore = 0;
      break;
    case CoreEventKind::SeekStarted:
      // One begun before the core took the last seek is an earlier one.
      if (!m_seekInCore) m_seekStarting = false;
      break;
    case CoreEventKind::PlaybackRestart:
      // The restart of the file's start or of an earlier seek can come in
      // after a seek was made: it does not mean the seek is done.
      if (!restartIsTheSeeks()) break;
      m_seekWait->stop();
      m_seekDone = true;
      if (m_coreRunning && m_awaitingRun) {
        m_lastRunFromTarget = std::chrono::steady_clock::now();
        m_awaitingRun = false;
      }
      if (m_runAfterSeek && m_loaded && m_state == mpPlaying) pauseCore(false);
      settleSeek();
      break;
    case CoreEventKind::EofReached:
      // Playback ran to the end: the player stops and rewinds, so that Play
      // starts the recording again.
      if (m_loaded) stopAndRewind();
      break;
    case CoreEventKind::None: break;
  }
}

bool CAudioPlayer::restartSameFile(const QByteArray& programPath) {
  // The recording that is open, unchanged on disk: it starts again from its
  // beginning as a fresh open would (stopped, then playing from 0), without
  // loading it anew. The dictation loop sets its file at every restart, and
  // a load would delay each restart by the tens of milliseconds it takes.
  if (!m_loaded || programPath != m_programPath || !reacquireCore()) return false;
  const media::PlaybackFile file = media::ResolvePlaybackFile(programPath);
  if (!file.exists || file.size != m_fileSize || file.modifiedNs != m_fileTime) return false;
  m_lastOpenMs = 0;
  stopAndRewind();
  setState(mpPlaying);
  startSoon();
  return true;
}

void CAudioPlayer::SetFileName(const QByteArray& programPath) {
  if (restartSameFile(programPath)) return;
  m_programPath = programPath;
  m_lastOpenMs = 0;
  closeFile();
  if (programPath.isEmpty()) {
    if (m_core) m_core->StopFile();
    return;
  }
  const media::PlaybackFile file = media::ResolvePlaybackFile(programPath);
  m_displayName = file.displayName;
  QElapsedTimer clock;
  clock.start();
  if (!ensureCore()) {
    fail(LoadString(IDS_NO_PLAYER_COMPONENT).arg(media::BackendError()));
    return;
  }
  if (!file.exists) {
    m_core->StopFile();
    fail(LoadString(IDS_RECORDING_NOT_FOUND).arg(m_displayName));
    return;
  }
  // Opened paused; once loaded it starts by itself (see startSoon).
  pauseCore(true);
  m_entryId = m_core->LoadFile(file.absolutePath.constData());
  if (m_entryId < 0) {
    fail(LoadString(IDS_CANNOT_PLAY).arg(m_displayName));
    return;
  }
  m_loading = true;
  m_fileSize = file.size;
  m_fileTime = file.modifiedNs;
  // The caller needs the file open (see platform/uiwait.h).
  BlockUiThreadUntil(kLoadWaitMs, [this](int msLeft) {
    handleEvent(m_core->WaitEvent(msLeft / 1000.0));
    return !(m_loading && m_entryId > 0);
  });
  // A load that takes longer finishes later through the event queue.
  m_lastOpenMs = clock.nsecsElapsed() / 1e6;
}

void CAudioPlayer::closeFile() {
  m_releasedAt.reset();
  m_startPending = false;
  m_rewindPending = false;
  m_entryId = -1;
  m_started = false;
  m_loading = false;
  const bool hadFile = m_loaded || !m_message.isEmpty();
  m_loaded = false;
  m_seekTarget.reset();
  m_message.clear();
  m_displayName.clear();
  setState(mpStopped);
  setDuration(0);
  if (hadFile) emit positionChanged(0);
}

void CAudioPlayer::fail(const QString& message) {
  const QString name = m_displayName;
  closeFile();
  m_displayName = name;
  m_message = message;
  if (m_core) pauseCore(true);
  emit errorOccurred(message);
}

void CAudioPlayer::stopAndRewind() {
  m_startPending = false;
  pauseCore(true);
  // The core goes back to 0 only when playback runs again (see startSoon),
  // unless a seek goes elsewhere first: a loop restart rewinds and seeks to
  // the segment's start, and a core seek to 0 before that one would make
  // the core cut its audio at 0 and then at the start again (see
  // MpvBackend.cpp), setting its filters up twice for each restart.
  m_rewindPending = true;
  m_seekTarget = 0.0;
  m_seekDone = false;
  m_awaitingRun = true;
  m_seekClock.start();
  setState(mpStopped);
  emit positionChanged(0);
}

void CAudioPlayer::pauseCore(bool on) {
  m_core->SetPause(on);
  m_coreRunning = !on;
  m_runAfterSeek = false;
  // A seek done while paused: playback runs from its target from now on.
  if (!on && m_awaitingRun && m_seekDone) {
    m_lastRunFromTarget = std::chrono::steady_clock::now();
    m_awaitingRun = false;
  }
}

void CAudioPlayer::seekCore(double seconds) {
  m_seekInCore = m_core->Seek(seconds);
  m_seekStarting = true;
  m_seekDone = false;
  m_seekWait->start();
}

bool CAudioPlayer::restartIsTheSeeks() const {
  // Stopped at 0, the core has not yet been sent its seek there.
  return !m_seekInCore && !m_seekStarting && !m_rewindPending;
}

double CAudioPlayer::corePosition() const {
  double t = 0;
  if (!m_core || !m_core->Position(&t)) return 0;
  return std::clamp(t, 0.0, m_duration > 0 ? m_duration : std::max(t, 0.0));
}

bool CAudioPlayer::positionFollowsSeek(double t) const {
  // The core's position has reached the target and is no further on than
  // the time played since: a position left over from before the seek fails
  // this.
  const double played = m_seekClock.elapsed() / 1000.0 * m_speed;
  return t >= *m_seekTarget - 0.01 && t <= *m_seekTarget + played + 0.25;
}

double CAudioPlayer::GetCurrentPosition() const {
  if (!m_loaded) return 0;
  if (m_releasedAt) return *m_releasedAt;
  if (m_seekTarget) {
    // The core's own position once playback runs from the target. Until then
    // it reads 0 (seek not yet done) or a little low (paused).
    if (m_seekDone && m_state == mpPlaying) {
      const double t = corePosition();
      if (positionFollowsSeek(t) || m_seekClock.elapsed() > 1000) return t;
    }
    return *m_seekTarget;
  }
  return corePosition();
}

void CAudioPlayer::settleSeek() {
  // Hands the position over to the core once it follows the seek (what
  // GetCurrentPosition already reports), so that the target is not kept.
  if (!m_seekTarget || !m_seekDone || m_state != mpPlaying) return;
  const double t = corePosition();
  if (positionFollowsSeek(t) || m_seekClock.elapsed() > 1000) m_seekTarget.reset();
}

void CAudioPlayer::tick() {
  settleSeek();
  emit positionChanged(GetCurrentPosition());
}

void CAudioPlayer::SetCurrentPosition(double seconds) {
  if (!m_loaded || !reacquireCore()) return;
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  if (m_duration > 0 && seconds > m_duration) seconds = m_duration;
  m_rewindPending = false;
  seekCore(seconds);
  m_seekTarget = seconds;
  m_awaitingRun = true;
  m_seekClock.start();
  emit positionChanged(seconds);
}

void CAudioPlayer::SetEnabled(bool on) {
  if (m_enabled == on) return;
  m_enabled = on;
  emit enabledChanged(on);
}

void CAudioPlayer::Play() {
  if (!m_loaded || m_state == mpPlaying || !reacquireCore()) return;
  if (m_seekTarget) m_seekClock.start();
  setState(mpPlaying);
  startSoon();
}

void CAudioPlayer::startSoon() {
  // The player counts as playing at once, but the core is unpaused only when
  // the caller's operation is over: a seek made right after Play or after
  // setting a file then happens while still paused, and not a moment of the
  // recording's start is heard before it.
  m_startPending = true;
  if (m_startPosted) return;
  m_startPosted = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_startPosted = false;
        if (m_startPending && m_loaded && m_state == mpPlaying) {
          if (m_rewindPending) seekCore(0);
          m_rewindPending = false;
          if (m_seekTarget && !m_seekDone) {
            // Runs from the seek's restart (see handleEvent).
            m_runAfterSeek = true;
          } else {
            pauseCore(false);
          }
        }
        m_startPending = false;
      },
      Qt::QueuedConnection);
}

void CAudioPlayer::Pause() {
  if (!m_loaded || m_state != mpPlaying) return;
  m_startPending = false;
  pauseCore(true);
  setState(mpPaused);
  emit positionChanged(GetCurrentPosition());
}

void CAudioPlayer::Stop() {
  if (!m_loaded || m_state == mpStopped || !reacquireCore()) return;
  stopAndRewind();
}

void CAudioPlayer::SetSpeed(double factor) {
  const double s = ClampSpeed(factor);
  if (s == m_speed) return;
  // The time played since a seek counts at the old speed up to here.
  m_speed = s;
  if (m_core) m_core->SetSpeed(s);
  emit speedChanged(s);
}

void CAudioPlayer::setState(long state) {
  if (m_state == state) return;
  m_state = state;
  if (state == mpPlaying) m_tick->start();
  else m_tick->stop();
  emit playStateChanged(state);
}

void CAudioPlayer::setDuration(double seconds) {
  if (m_duration == seconds) return;
  m_duration = seconds;
  emit durationChanged(seconds);
}
