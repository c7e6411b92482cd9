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

class QTemporaryFile;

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
  // Starts a sound made in memory (a WAV file's bytes) the same way; while
  // it plays, CurrentSound() is label. An empty wav only stops the sound.
  virtual void PlayBufferAsync(const QByteArray& wav, const QByteArray& label) = 0;
  // The path (or label) of the sound that plays; empty when none does.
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
  void PlayBufferAsync(const QByteArray& wav, const QByteArray& label) override;
  QByteArray CurrentSound() const override { return m_current; }
  // How many sounds have begun to be heard: the core reported playback
  // running, not only the file handed to it. For measuring.
  int SoundsStarted() const { return m_started; }

 private:
  static void onWakeup(void* ctx);
  void drainEvents();
  bool ensureCore();
  void playFile(const QByteArray& absolutePath, const QByteArray& label);

  std::unique_ptr<media::IAudioCore> m_core;
  bool m_coreFailed = false;
  std::atomic<bool> m_wakeupPosted{false};
  long long m_entryId = -1;
  QByteArray m_current;
  int m_started = 0;
  std::unique_ptr<QTemporaryFile> m_buffer;  // the file of the last sound made in memory
};

// The program's sounds; owned by the application object, so that they end
// before Qt does. Null without an application object.
IFeedbackSounds* ProgramSounds();

// The program's sounds for code that is not given an IFeedbackSounds.
void StopSound();
bool IsSoundPlaying();
QByteArray CurrentSound();
