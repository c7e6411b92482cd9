#include "media/MediaPlayer2.h"

#include <mpv/client.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "media/MpvCore.h"

namespace {

// How long SetFileName waits for the file to load. Loading an MP3 takes a few
// tens of milliseconds, however long the recording.
constexpr int kLoadWaitMs = 2000;
// The transport follows playback at this rate.
constexpr int kRefreshMs = 200;

QString FormatTime(double seconds) {
  const long long s = seconds > 0 ? static_cast<long long>(seconds) : 0;
  if (s >= 3600)
    return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

}  // namespace

CMediaPlayer2::CMediaPlayer2(QWidget* parent) : QWidget(parent) {
  auto makeButton = [this](QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::TabFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return b;
  };
  play_ = makeButton(QStyle::SP_MediaPlay, QStringLiteral("播放"));
  pause_ = makeButton(QStyle::SP_MediaPause, QStringLiteral("暂停"));
  stop_ = makeButton(QStyle::SP_MediaStop, QStringLiteral("停止"));
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setMinimumWidth(16);
  slider_->setRange(0, 0);
  slider_->setFocusPolicy(Qt::TabFocus);
  status_ = new QLabel(this);
  QFont small = font();
  small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
  status_->setFont(small);
  status_->setMinimumWidth(1);
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  row_ = new QHBoxLayout;
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(1);
  row_->addWidget(play_);
  row_->addWidget(pause_);
  row_->addWidget(stop_);
  row_->addWidget(slider_, 1);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(1, 1, 1, 1);
  column_->setSpacing(0);
  column_->setSizeConstraint(QLayout::SetNoConstraint);  // the template decides the size
  column_->addLayout(row_, 3);
  column_->addWidget(status_, 2);

  connect(play_, &QToolButton::clicked, this, [this] { Play(); });
  connect(pause_, &QToolButton::clicked, this, [this] { Pause(); });
  connect(stop_, &QToolButton::clicked, this, [this] { Stop(); });
  connect(slider_, &QSlider::sliderReleased, this, &CMediaPlayer2::sliderReleased);
  // A click in the groove (page step) moves playback too.
  connect(slider_, &QSlider::actionTriggered, this, [this](int action) {
    if (action != QAbstractSlider::SliderMove && !slider_->isSliderDown())
      QTimer::singleShot(0, this, [this] { sliderReleased(); });
  });

  refresh_ = new QTimer(this);
  refresh_->setInterval(kRefreshMs);
  connect(refresh_, &QTimer::timeout, this, &CMediaPlayer2::refreshTransport);

  refreshTransport();
}

bool CMediaPlayer2::ensureCore() {
  // The core is made when the first recording is opened: three pages hold a
  // player, and most runs never open a recording in some of them.
  if (mpv_ || coreFailed_) return mpv_ != nullptr;
  mpv_ = media::CreateAudioCore(/*keepOpen=*/true);
  if (mpv_) {
    mpv_observe_property(mpv_, 0, "eof-reached", MPV_FORMAT_FLAG);
    mpv_set_wakeup_callback(mpv_, &CMediaPlayer2::OnWakeup, this);
  } else {
    coreFailed_ = true;
    message_ = QStringLiteral("无法播放：没有可用的播放组件");
  }
  return mpv_ != nullptr;
}

CMediaPlayer2::~CMediaPlayer2() {
  if (mpv_) {
    // After this returns the core no longer calls Wakeup with this object.
    mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    mpv_terminate_destroy(mpv_);
  }
}

void CMediaPlayer2::OnWakeup(void* ctx) {
  // Runs on one of mpv's threads: only post the work to the UI thread, once
  // until it has run.
  auto* self = static_cast<CMediaPlayer2*>(ctx);
  if (!self->wakeupPosted_.exchange(true))
    QMetaObject::invokeMethod(self, [self] { self->processEvents(); }, Qt::QueuedConnection);
}

void CMediaPlayer2::processEvents() {
  wakeupPosted_ = false;
  if (!mpv_) return;
  for (;;) {
    mpv_event* e = mpv_wait_event(mpv_, 0);
    if (e->event_id == MPV_EVENT_NONE) break;
    handleEvent(e);
  }
}

void CMediaPlayer2::handleEvent(const mpv_event* e) {
  switch (e->event_id) {
    case MPV_EVENT_START_FILE: {
      const auto* sf = static_cast<const mpv_event_start_file*>(e->data);
      if (entryId_ > 0 && sf->playlist_entry_id == entryId_) started_ = true;
      break;
    }
    case MPV_EVENT_FILE_LOADED:
      if (started_ && loading_) {
        loading_ = false;
        loaded_ = true;
        double d = 0;
        if (mpv_get_property(mpv_, "duration", MPV_FORMAT_DOUBLE, &d) < 0 || !std::isfinite(d) || d < 0) d = 0;
        duration_ = d;
        message_.clear();
        setState(mpPlaying);  // setting a file starts it
        startSoon();
        refreshTransport();
      }
      break;
    case MPV_EVENT_END_FILE: {
      const auto* ef = static_cast<const mpv_event_end_file*>(e->data);
      if (entryId_ <= 0 || ef->playlist_entry_id != entryId_) break;
      if (ef->reason == MPV_END_FILE_REASON_ERROR || (ef->reason == MPV_END_FILE_REASON_EOF && !loaded_)) {
        // The file could not be opened, holds no audio, or broke while playing.
        entryId_ = -1;
        fail(QStringLiteral("无法播放 %1").arg(displayName_));
      } else if (ef->reason == MPV_END_FILE_REASON_EOF) {
        // Closed at its end (the core keeps files open, so this is rare).
        const QString name = displayName_;
        closeFile();
        displayName_ = name;
        refreshTransport();
      }
      break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
      seekDone_ = true;
      break;
    case MPV_EVENT_PROPERTY_CHANGE: {
      const auto* p = static_cast<const mpv_event_property*>(e->data);
      if (qstrcmp(p->name, "eof-reached") == 0 && p->format == MPV_FORMAT_FLAG &&
          *static_cast<const int*>(p->data) && loaded_)
        atEnd();
      break;
    }
    default:
      break;
  }
}

void CMediaPlayer2::SetFileName(const QByteArray& programPath) {
  programPath_ = programPath;
  closeFile();
  if (programPath.isEmpty()) {
    if (mpv_) media::Command(mpv_, {"stop"});
    refreshTransport();
    return;
  }
  const media::PlaybackFile file = media::ResolvePlaybackFile(programPath);
  displayName_ = file.displayName;
  if (!ensureCore()) {
    refreshTransport();
    return;
  }
  if (!file.exists) {
    media::Command(mpv_, {"stop"});
    fail(QStringLiteral("没有找到 %1").arg(displayName_));
    return;
  }
  // Opened paused; once loaded it starts by itself (see startSoon).
  media::SetFlag(mpv_, "pause", true);
  entryId_ = media::LoadFile(mpv_, file.absolutePath);
  if (entryId_ < 0) {
    fail(QStringLiteral("无法播放 %1").arg(displayName_));
    return;
  }
  loading_ = true;
  // Wait (bounded) until the file is loaded or has failed, so that the
  // duration is known when this returns.
  QElapsedTimer clock;
  clock.start();
  while (loading_ && entryId_ > 0) {
    const qint64 left = kLoadWaitMs - clock.elapsed();
    if (left <= 0) break;
    mpv_event* e = mpv_wait_event(mpv_, left / 1000.0);
    if (e->event_id == MPV_EVENT_NONE) continue;
    handleEvent(e);
  }
  // A load that takes longer finishes later through the event queue.
  refreshTransport();
}

void CMediaPlayer2::closeFile() {
  startPending_ = false;
  entryId_ = -1;
  started_ = false;
  loading_ = false;
  loaded_ = false;
  duration_ = 0;
  seekTarget_.reset();
  message_.clear();
  displayName_.clear();
  setState(mpStopped);
}

void CMediaPlayer2::fail(const QString& message) {
  const QString name = displayName_;
  closeFile();
  displayName_ = name;
  message_ = message;
  if (mpv_) media::SetFlag(mpv_, "pause", true);
  refreshTransport();
  emit openFailed(message);
}

void CMediaPlayer2::atEnd() {
  // Playback ran to the end: the player stops and rewinds, so that Play
  // starts the recording again.
  stopAndRewind();
}

void CMediaPlayer2::stopAndRewind() {
  startPending_ = false;
  media::SetFlag(mpv_, "pause", true);
  media::Command(mpv_, {"seek", "0", "absolute+exact"});
  seekTarget_ = 0.0;
  seekDone_ = false;
  seekClock_.start();
  setState(mpStopped);
  refreshTransport();
}

double CMediaPlayer2::GetDuration() { return duration_; }

double CMediaPlayer2::mpvPosition() const {
  double t = 0;
  if (!mpv_ || mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &t) < 0 || !std::isfinite(t)) return 0;
  return std::clamp(t, 0.0, duration_ > 0 ? duration_ : t);
}

bool CMediaPlayer2::positionFollowsSeek(double t) const {
  // mpv's position has reached the target and is no further on than the
  // time played since: a position left over from before the seek fails this.
  const double played = seekClock_.elapsed() / 1000.0;
  return t >= *seekTarget_ - 0.01 && t <= *seekTarget_ + played + 0.25;
}

double CMediaPlayer2::GetCurrentPosition() {
  processEvents();
  if (!loaded_) return 0;
  if (seekTarget_) {
    // Hand over to mpv's own position once playback runs from the target.
    // Until then mpv reads 0 (seek not yet done) or a little low (paused).
    if (seekDone_ && state_ == mpPlaying) {
      const double t = mpvPosition();
      if (positionFollowsSeek(t) || seekClock_.elapsed() > 1000) {
        seekTarget_.reset();
        return t;
      }
    }
    return *seekTarget_;
  }
  return mpvPosition();
}

void CMediaPlayer2::SetCurrentPosition(double seconds) {
  if (!loaded_ || !mpv_) return;
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  if (duration_ > 0 && seconds > duration_) seconds = duration_;
  const QByteArray target = QByteArray::number(seconds, 'f', 6);
  media::Command(mpv_, {"seek", target.constData(), "absolute+exact"});
  seekTarget_ = seconds;
  seekDone_ = false;
  seekClock_.start();
  refreshTransport();
}

long CMediaPlayer2::GetPlayState() {
  processEvents();
  return state_;
}

void CMediaPlayer2::SetEnabled(bool on) { setEnabled(on); }

void CMediaPlayer2::Play() {
  if (!loaded_ || state_ == mpPlaying) return;
  if (seekTarget_) seekClock_.start();
  setState(mpPlaying);
  startSoon();
  refreshTransport();
}

void CMediaPlayer2::startSoon() {
  // The player counts as playing at once, but mpv is unpaused only when the
  // caller's operation is over: a seek made right after Play or after
  // setting a file then happens while still paused, and not a moment of the
  // recording's start is heard before it.
  startPending_ = true;
  if (startPosted_) return;
  startPosted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        startPosted_ = false;
        if (startPending_ && loaded_ && state_ == mpPlaying) media::SetFlag(mpv_, "pause", false);
        startPending_ = false;
      },
      Qt::QueuedConnection);
}

void CMediaPlayer2::Pause() {
  if (!loaded_ || state_ != mpPlaying) return;
  startPending_ = false;
  media::SetFlag(mpv_, "pause", true);
  setState(mpPaused);
  refreshTransport();
}

void CMediaPlayer2::Stop() {
  if (!loaded_ || state_ == mpStopped) return;
  stopAndRewind();
}

void CMediaPlayer2::setState(long state) {
  if (state_ == state) return;
  state_ = state;
  emit playStateChanged(state);
}

QString CMediaPlayer2::StatusText() const { return status_->text(); }

void CMediaPlayer2::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  arrange();
}

void CMediaPlayer2::arrange() {
  // The templates give the player anything from a small box to a wide strip
  // one button high. Where there is no room for a second line, the status
  // goes beside the slider when the strip is wide enough, and in the
  // slider's place when the file cannot be played.
  const bool compact = height() < status_->fontMetrics().height() + 24;
  if (compact != compact_) {
    compact_ = compact;
    row_->removeWidget(status_);
    column_->removeWidget(status_);
    if (compact) row_->addWidget(status_);
    else column_->addWidget(status_, 2);
  }
  const bool failed = !message_.isEmpty();
  if (compact) {
    const bool wide = width() >= 220;
    slider_->setVisible(!failed || wide);
    status_->setVisible(wide || failed);
    status_->setMinimumWidth(wide && !failed ? status_->fontMetrics().horizontalAdvance(QStringLiteral("00:00 / 00:00")) + 4 : 1);
    row_->setStretchFactor(status_, failed ? 1 : 0);
  } else {
    slider_->setVisible(true);
    status_->setVisible(true);
    status_->setMinimumWidth(1);
  }
  setToolTip(failed ? message_ : displayName_);
}

void CMediaPlayer2::sliderReleased() {
  if (!loaded_) return;
  SetCurrentPosition(slider_->value() / 1000.0);
}

void CMediaPlayer2::refreshTransport() {
  const bool playing = state_ == mpPlaying;
  play_->setEnabled(loaded_ && !playing);
  pause_->setEnabled(loaded_ && playing);
  stop_->setEnabled(loaded_ && state_ != mpStopped);
  slider_->setEnabled(loaded_);
  if (playing) {
    if (!refresh_->isActive()) refresh_->start();
  } else {
    refresh_->stop();
  }
  arrange();
  if (!message_.isEmpty()) {
    status_->setText(message_);
    status_->setToolTip(message_);
    slider_->setRange(0, 0);
    return;
  }
  if (!loaded_) {
    status_->setText(QString());
    status_->setToolTip(QString());
    slider_->setRange(0, 0);
    return;
  }
  // Read the position without draining events here: this runs from the
  // event handlers too.
  double pos = seekTarget_ ? *seekTarget_ : mpvPosition();
  if (seekTarget_ && seekDone_ && playing) {
    const double t = mpvPosition();
    if (positionFollowsSeek(t)) pos = t;
  }
  slider_->setRange(0, static_cast<int>(duration_ * 1000));
  if (!slider_->isSliderDown()) {
    const QSignalBlocker block(slider_);
    slider_->setValue(static_cast<int>(pos * 1000));
  }
  status_->setText(QStringLiteral("%1 / %2").arg(FormatTime(pos), FormatTime(duration_)));
  status_->setToolTip(displayName_);
}
