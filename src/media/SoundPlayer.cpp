#include "media/SoundPlayer.h"

#include <mpv/client.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <atomic>

#include "media/MpvCore.h"
#include "media/SoundBuffer.h"

namespace {

class SoundCore : public QObject {
 public:
  explicit SoundCore(QObject* parent) : QObject(parent) {
    mpv_ = media::CreateAudioCore(/*keepOpen=*/false);
    if (mpv_) mpv_set_wakeup_callback(mpv_, &SoundCore::OnWakeup, this);
  }
  ~SoundCore() override {
    if (mpv_) {
      mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
      mpv_terminate_destroy(mpv_);
    }
  }

  void play(const QByteArray& programPath) {
    stop();
    if (!mpv_ || programPath.isEmpty()) return;
    const media::PlaybackFile file = media::ResolvePlaybackFile(programPath);
    if (!file.exists) return;
    media::SetFlag(mpv_, "pause", false);
    entryId_ = media::LoadFile(mpv_, file.absolutePath);
    if (entryId_ < 0) return;
    // Counts as playing from now on, until mpv says the file has ended.
    current_ = programPath;
  }

  void playNative(const QString& absolutePath, const QByteArray& label) {
    stop();
    if (!mpv_ || absolutePath.isEmpty()) return;
    media::SetFlag(mpv_, "pause", false);
    entryId_ = media::LoadFile(mpv_, absolutePath);
    if (entryId_ >= 0) current_ = label;
  }

  void stop() {
    processEvents();
    if (!mpv_ || current_.isEmpty()) return;
    media::Command(mpv_, {"stop"});
    current_.clear();
    entryId_ = -1;
  }

  QByteArray current() {
    processEvents();
    return current_;
  }

 private:
  static void OnWakeup(void* ctx) {
    auto* self = static_cast<SoundCore*>(ctx);
    if (!self->wakeupPosted_.exchange(true))
      QMetaObject::invokeMethod(self, [self] { self->processEvents(); }, Qt::QueuedConnection);
  }

  void processEvents() {
    wakeupPosted_ = false;
    if (!mpv_) return;
    for (;;) {
      mpv_event* e = mpv_wait_event(mpv_, 0);
      if (e->event_id == MPV_EVENT_NONE) break;
      if (e->event_id == MPV_EVENT_END_FILE) {
        const auto* ef = static_cast<const mpv_event_end_file*>(e->data);
        if (entryId_ > 0 && ef->playlist_entry_id == entryId_) {
          current_.clear();
          entryId_ = -1;
        }
      }
    }
  }

  mpv_handle* mpv_ = nullptr;
  std::atomic<bool> wakeupPosted_{false};
  long long entryId_ = -1;
  QByteArray current_;
};

SoundCore* Core() {
  // Owned by the application object, so that it ends before Qt does.
  static QPointer<SoundCore> core;
  if (!core && QCoreApplication::instance()) core = new SoundCore(QCoreApplication::instance());
  return core;
}

}  // namespace

void PlaySoundAsync(const QByteArray& programPath) {
  if (SoundCore* c = Core()) c->play(programPath);
}

void media::PlayNativeSoundAsync(const QString& absolutePath, const QByteArray& label) {
  if (SoundCore* c = Core()) c->playNative(absolutePath, label);
}

void StopSound() {
  if (SoundCore* c = Core()) c->stop();
}

bool IsSoundPlaying() { return !CurrentSound().isEmpty(); }

QByteArray CurrentSound() {
  SoundCore* c = Core();
  return c ? c->current() : QByteArray();
}
