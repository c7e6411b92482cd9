/*
 * Turns text into 16-bit mono audio with an espeak-ng library loaded at run time, and packs such
 * audio as WAV bytes. Speak numbers a request, records that number as the latest in an atomic
 * shared with the worker, and queues the job to a separate thread. There the worker drives the
 * process-wide synthesiser and signals its result, which onDone receives back on the speaker's
 * thread and passes on as spoken or failed. A request is abandoned as soon as its number is no
 * longer the latest, so a new Speak, a Cancel or destruction cuts it off.
 */
#include "speech/Speaker.h"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QThread>
#include <QtEndian>
#include <functional>
#include <mutex>

namespace speech {

namespace {

// espeak-ng keeps one synthesiser per process: every use goes through this
// one object, under its lock, whichever speaker asks.
class Espeak {
 public:
  static Espeak& Instance() {
    static Espeak e;
    return e;
  }

  // Makes the audio of text with the options' library, data and voice.
  // Returns an empty text on success (audio may then be cut short when
  // abandoned returned true), else why it could not.
  QString Synthesize(const SpeakerOptions& o, const QString& text, const std::function<bool()>& abandoned,
                     Audio* audio) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The order matters: Load fills the function table the next two steps call through, and a
    // voice can be chosen only in an initialised library. Each step returns at once when its
    // setting is unchanged, so repeated requests go straight to synthesis.
    if (QString why = Load(o.library); !why.isEmpty()) return why;
    if (QString why = Initialize(o.dataPath); !why.isEmpty()) return why;
    if (QString why = ChooseVoice(o.voices); !why.isEmpty()) return why;
    Request r{abandoned, audio};
    audio->samples.clear();
    audio->sampleRate = m_sampleRate;
    const QByteArray utf8 = text.toUtf8();
    // The size counts the terminating zero. &r comes back to OnSamples as the events' user_data; r
    // may live on this stack because output is synchronous and the callbacks finish before the
    // call returns.
    m_f.Synthesize(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                   espeakCHARS_UTF8, nullptr, &r);
    return {};
  }

 private:
  struct Request {
    const std::function<bool()>& abandoned;
    Audio* audio;
  };

  // The entry points used, taken from the library once it is loaded.
  struct Functions {
    // decltype only reads the header's declarations, so the program needs no link-time dependency
    // on espeak-ng.
    decltype(&espeak_ng_InitializePath) InitializePath = nullptr;
    decltype(&espeak_ng_Initialize) Initialize = nullptr;
    decltype(&espeak_ng_InitializeOutput) InitializeOutput = nullptr;
    decltype(&espeak_ng_GetSampleRate) GetSampleRate = nullptr;
    decltype(&espeak_ng_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&espeak_ng_Synthesize) Synthesize = nullptr;
    decltype(&espeak_ng_Terminate) Terminate = nullptr;
    decltype(&espeak_ng_GetStatusCodeMessage) GetStatusCodeMessage = nullptr;
    decltype(&espeak_ng_ClearErrorContext) ClearErrorContext = nullptr;
    decltype(&espeak_SetSynthCallback) SetSynthCallback = nullptr;
  };

  // Called by espeak-ng with each block of samples, still inside Synthesize and under its lock.
  // count is in samples of two bytes, so 1000 samples append 2000 bytes.
  static int OnSamples(short* wav, int count, espeak_EVENT* events) {
    auto* r = events ? static_cast<Request*>(events->user_data) : nullptr;
    if (!r) return 0;
    if (r->abandoned()) return 1;  // stops the synthesis
    if (wav && count > 0) r->audio->samples.append(reinterpret_cast<const char*>(wav), count * 2);
    return 0;
  }

  QString Load(const QString& library) {
    if (m_handle && library == m_libraryName) return {};
    if (m_handle) {
      // Must come before dlclose, since it calls into the library. With m_handle then null, a
      // failed load below makes the next request try again.
      Terminate();
      dlclose(m_handle);
      m_handle = nullptr;
    }
    // Kept mapped after dlclose: what the library leaves allocated stays
    // attributable to it (the leak checker names it), and a reload is cheap.
    void* h = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!h) return NoLibraryMessage(library, QString::fromLocal8Bit(dlerror()));
    Functions f;
    bool all = true;
    auto take = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(h, name));
      all = all && fn;
    };
    take(f.InitializePath, "espeak_ng_InitializePath");
    take(f.Initialize, "espeak_ng_Initialize");
    take(f.InitializeOutput, "espeak_ng_InitializeOutput");
    take(f.GetSampleRate, "espeak_ng_GetSampleRate");
    take(f.SetVoiceByName, "espeak_ng_SetVoiceByName");
    take(f.Synthesize, "espeak_ng_Synthesize");
    take(f.Terminate, "espeak_ng_Terminate");
    take(f.GetStatusCodeMessage, "espeak_ng_GetStatusCodeMessage");
    take(f.ClearErrorContext, "espeak_ng_ClearErrorContext");
    take(f.SetSynthCallback, "espeak_SetSynthCallback");
    if (!all) {
      dlclose(h);
      return NoLibraryMessage(library, QStringLiteral("not an espeak-ng library"));
    }
    // Members change only once every symbol was found, so a non-null m_handle means that m_f is
    // complete.
    m_handle = h;
    m_libraryName = library;
    m_f = f;
    return {};
  }

  QString StatusText(espeak_ng_STATUS status) {
    char buf[512] = {};
    m_f.GetStatusCodeMessage(status, buf, sizeof buf);
    return QString::fromLocal8Bit(buf);
  }

  QString Initialize(const QString& dataPath) {
    // m_dataPath counts only while m_initialized is true; another path shuts the library down and
    // starts it again.
    if (m_initialized && dataPath == m_dataPath) return {};
    Terminate();
    const QByteArray path = dataPath.toLocal8Bit();
    // A null path makes espeak-ng look in its own default place.
    m_f.InitializePath(dataPath.isEmpty() ? nullptr : path.constData());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = m_f.Initialize(&context);
    if (status != ENS_OK) {
      const QString why = StatusText(status);
      m_f.ClearErrorContext(&context);
      return NoVoiceDataMessage(why);
    }
    status = m_f.InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status != ENS_OK) {
      const QString why = StatusText(status);
      // Calls the library directly: m_initialized is still false here, so the Terminate method
      // would skip the call.
      m_f.Terminate();
      return NoVoiceDataMessage(why);
    }
    m_f.SetSynthCallback(&Espeak::OnSamples);
    m_sampleRate = m_f.GetSampleRate();
    m_initialized = true;
    m_dataPath = dataPath;
    m_voice.clear();
    return {};
  }

  QString ChooseVoice(const QStringList& voices) {
    // A voice already set is kept if it is anywhere in the list, even behind others; otherwise the
    // first name the library accepts wins.
    if (!m_voice.isEmpty() && voices.contains(m_voice)) return {};
    for (const QString& v : voices) {
      if (m_f.SetVoiceByName(v.toLatin1().constData()) == ENS_OK) {
        m_voice = v;
        return {};
      }
    }
    return NoVoiceMessage(voices);
  }

  void Terminate() {
    if (m_initialized) m_f.Terminate();
    m_initialized = false;
    m_voice.clear();
  }

  std::mutex m_mutex;
  void* m_handle = nullptr;
  QString m_libraryName;
  Functions m_f;
  bool m_initialized = false;
  QString m_dataPath;
  QString m_voice;
  int m_sampleRate = 0;
};

}  // namespace

// Lives on the speech thread and makes one request at a time.
class Worker : public QObject {
  Q_OBJECT
 public:
  Worker(SpeakerOptions options, std::shared_ptr<std::atomic<int>> latest)
      : m_options(std::move(options)), m_latest(std::move(latest)) {}

  // Runs on the speech thread. If requests 1, 2 and 3 come quickly, 1 stops at its next block of
  // samples, 2 returns at once and 3 is made.
  void make(int request, const QString& text) {
    auto abandoned = [this, request] { return m_latest->load() != request; };
    if (abandoned()) return;  // a newer request is already waiting
    Audio audio;
    const QString why = Espeak::Instance().Synthesize(m_options, text, abandoned, &audio);
    // Abandoned audio may be cut short, so it is not reported.
    if (abandoned()) return;
    emit done(request, audio, why);
  }

 signals:
  void done(int request, const speech::Audio& audio, const QString& why);

 private:
  SpeakerOptions m_options;
  std::shared_ptr<std::atomic<int>> m_latest;
};

// m_latest is a reference into the atomic that m_latestShared owns, so the shared pointer has to
// be initialised first. The worker holds its own share.
CSpeaker::CSpeaker(SpeakerOptions options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_latestShared(std::make_shared<std::atomic<int>>(0)),
      m_latest(*m_latestShared) {
  // Queued signals copy their arguments through the meta-type system, which must know Audio.
  qRegisterMetaType<speech::Audio>();
  m_thread = new QThread(this);
  m_thread->setObjectName(QStringLiteral("speech"));
  // Created without a parent, because Qt does not move an object with a parent to another thread;
  // the finished signal deletes it instead.
  m_worker = new Worker(m_options, m_latestShared);
  m_worker->moveToThread(m_thread);
  connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
  connect(m_worker, &Worker::done, this, &CSpeaker::onDone, Qt::QueuedConnection);
  m_thread->start();
}

CSpeaker::~CSpeaker() {
  // Any word still being made stops at its next block of samples.
  m_latest.store(-1);
  m_thread->quit();
  // Destroying a QThread that still runs is fatal, so the destructor blocks until the current
  // request has returned.
  m_thread->wait();
}

int CSpeaker::Speak(const QString& text) {
  const int request = ++m_requests;
  // Stored before the job is queued: otherwise the worker could start first, see an older number
  // and drop this request.
  m_latest.store(request);
  m_busy = true;
  QMetaObject::invokeMethod(
      m_worker, [w = m_worker, request, text] { w->make(request, text); }, Qt::QueuedConnection);
  return request;
}

void CSpeaker::Cancel() {
  // 0 is no request's number: whatever is being made is abandoned.
  m_latest.store(0);
  // Cleared here because onDone ignores an abandoned request and would leave the flag set.
  m_busy = false;
}

void CSpeaker::onDone(int request, const Audio& audio, const QString& why) {
  // A result may already be queued when Speak or Cancel changes the number. Returning before
  // m_busy is touched keeps the flag right for the newer request.
  if (request != m_latest.load()) return;  // cut off after it was made
  m_busy = false;
  if (why.isEmpty()) emit spoken(request, audio);
  else emit failed(request, why);
}

QByteArray WavFile(const Audio& audio) {
  QByteArray out;
  auto u32 = [&](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
  };
  auto u16 = [&](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
  };
  // Rounds down to whole samples: 5 bytes count as 4, matching what the loop below writes.
  const quint32 dataBytes = static_cast<quint32>(audio.samples.size() & ~qsizetype(1));
  const quint32 rate = static_cast<quint32>(audio.sampleRate);
  out.append("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36. With 1000 bytes of samples it is 1036, in a file of 1044.
  u32(36 + dataBytes);
  out.append("WAVE", 4);
  out.append("fmt ", 4);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);  // bytes a second
  u16(2);         // bytes a frame
  u16(16);        // bits a sample
  out.append("data", 4);
  u32(dataBytes);
  // Samples are read in the machine's byte order and written little-endian, as WAV requires.
  for (qsizetype i = 0; i + 1 < audio.samples.size(); i += 2) {
    const qint16 s = *reinterpret_cast<const qint16*>(audio.samples.constData() + i);
    u16(static_cast<quint16>(s));
  }
  return out;
}

QString NoLibraryMessage(const QString& library, const QString& detail) {
  // Both values go in through one arg call, so a %2 inside the library's name is not taken for a
  // placeholder.
  return QStringLiteral("无法载入发音库 %1，不能发音。请安装 espeak-ng（%2）。").arg(library, detail);
}

QString NoVoiceDataMessage(const QString& detail) {
  return QStringLiteral("没有找到发音数据，不能发音。请安装 espeak-ng-data（%1）。").arg(detail);
}

QString NoVoiceMessage(const QStringList& voices) {
  return QStringLiteral("没有安装英语语音（%1），不能发音。请安装 espeak-ng-data。")
      .arg(voices.join(QStringLiteral("、")));
}

}  // namespace speech

#include "Speaker.moc"
