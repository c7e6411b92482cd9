#pragma once
// Feedback sounds: a WAV file played asynchronously, cutting off any sound
// still playing (as the Windows sound call with SND_ASYNC does). Pages that
// give feedback take an IFeedbackSounds; the program's own is
// ProgramSounds(), one player on an audio core of its own for the whole
// program.
#include <QByteArray>
#include <QObject>
#include <atomic>
#include <memory>

namespace media {
class IAudioCore;
struct CoreEvent;
}  // namespace media

class IFeedbackSounds {
 public:
  virtual ~IFeedbackSounds() = default;
  // Starts the sound at programPath (GBK, relative to the working
  // directory) and returns at once. Any sound still playing ends first. An
  // empty path only stops the sound; a missing or unplayable file plays
  // nothing.
  virtual void PlaySoundAsync(const QByteArray& programPath) = 0;
  // Ends the sound that is playing, if any.
  virtual void StopSound() = 0;
  // The path of the sound that plays; empty when none does.
  virtual QByteArray CurrentSound() const = 0;
  bool IsSoundPlaying() const { return !CurrentSound().isEmpty(); }
};

// The sounds on an audio core, made (with the audio plugin) when the first
// sound is played.
class CFeedbackSounds : public QObject, public IFeedbackSounds {
  Q_OBJECT
 public:
  explicit CFeedbackSounds(QObject* parent = nullptr);
  ~CFeedbackSounds() override;

  void PlaySoundAsync(const QByteArray& programPath) override;
  void StopSound() override;
  QByteArray CurrentSound() const override { return m_current; }

 private:
  static void onWakeup(void* ctx);
  void drainEvents();
  bool ensureCore();

  std::unique_ptr<media::IAudioCore> m_core;
  bool m_coreFailed = false;
  std::atomic<bool> m_wakeupPosted{false};
  long long m_entryId = -1;
  QByteArray m_current;
};

// The program's sounds; owned by the application object, so that they end
// before Qt does. Null without an application object.
IFeedbackSounds* ProgramSounds();
