#pragma once
// Words spoken offline by espeak-ng. The speech library is loaded the first
// time a word is asked for (not at start-up); the sound is made on a thread
// of its own into a buffer, so the interface never waits for it. A new
// request cuts off the one before it: a word still being made is abandoned
// and only the newest request's audio is handed back.
#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace speech {

// 16-bit signed mono samples (host byte order) at sampleRate samples a second.
struct Audio {
  QByteArray samples;
  int sampleRate = 0;
  int sampleCount() const { return static_cast<int>(samples.size() / 2); }
  double seconds() const { return sampleRate > 0 ? double(sampleCount()) / sampleRate : 0.0; }
};

// A RIFF WAV file (PCM, 16-bit, mono) holding the audio.
QByteArray WavFile(const Audio& audio);

struct SpeakerOptions {
  // The shared library to load; found as the dynamic loader finds libraries.
  QString library = QStringLiteral("libespeak-ng.so.1");
  // The folder of espeak-ng's data (espeak-ng-data); empty: the library's own.
  QString dataPath;
  // Voices tried in this order; the first one installed speaks.
  QStringList voices = {QStringLiteral("en-us"), QStringLiteral("en-gb")};
};

class Worker;

class CSpeaker : public QObject {
  Q_OBJECT
 public:
  explicit CSpeaker(SpeakerOptions options = {}, QObject* parent = nullptr);
  // Abandons any word being made and waits for the speech thread to end.
  ~CSpeaker() override;

  // Starts making the sound of text and returns the request's number (from
  // 1 up). The request before it, if still being made, is abandoned and
  // reports nothing.
  int Speak(const QString& text);
  // Abandons the request being made, if any; nothing more is reported for it.
  void Cancel();
  // Number of the newest request (0 before the first).
  int lastRequest() const { return m_requests; }
  // True from Speak until that request reported its audio or its failure.
  bool busy() const { return m_busy; }
  const SpeakerOptions& options() const { return m_options; }

 signals:
  // The audio of request; only the newest request reports.
  void spoken(int request, const speech::Audio& audio);
  // Request could not be spoken; why says so in words for the user.
  void failed(int request, const QString& why);

 private:
  void onDone(int request, const speech::Audio& audio, const QString& why);

  SpeakerOptions m_options;
  std::shared_ptr<std::atomic<int>> m_latestShared;
  std::atomic<int>& m_latest;
  int m_requests = 0;
  bool m_busy = false;
  class QThread* m_thread = nullptr;
  Worker* m_worker = nullptr;
};

// The message for a library that cannot be loaded, a missing voice data
// folder and voices none of which is installed.
QString NoLibraryMessage(const QString& library, const QString& detail);
QString NoVoiceDataMessage(const QString& detail);
QString NoVoiceMessage(const QStringList& voices);

}  // namespace speech

Q_DECLARE_METATYPE(speech::Audio)
