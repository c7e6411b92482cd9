#include "media/SoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryFile>

#include "media/AudioBackend.h"

CFeedbackSounds::CFeedbackSounds(QObject* parent) : QObject(parent) {}

CFeedbackSounds::~CFeedbackSounds() {
  if (m_core) m_core->SetWakeup(nullptr, nullptr);
}

bool CFeedbackSounds::ensureCore() {
  // Made with the first sound: most runs never play one.
  if (m_core || m_coreFailed) return m_core != nullptr;
  m_core.reset(media::CreateCore(/*keepOpen=*/false));
  if (m_core) m_core->SetWakeup(&CFeedbackSounds::onWakeup, this);
  else m_coreFailed = true;
  return m_core != nullptr;
}

void CFeedbackSounds::PlaySoundAsync(const QByteArray& programPath) {
  StopSound();
  if (programPath.isEmpty()) return;
  const media::PlaybackFile file = media::ResolvePlaybackFile(programPath);
  if (file.exists) playFile(file.absolutePath, programPath);
}

void CFeedbackSounds::PlayBufferAsync(const QByteArray& wav, const QByteArray& label) {
  // The core reads files: the sound goes into a temporary file of its own.
  // The one before it is removed at once; on Linux a file the core still
  // holds open stays readable until it lets it go.
  StopSound();
  m_buffer.reset();
  if (wav.isEmpty()) return;
  auto f = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("dravik-sound-XXXXXX.wav")));
  if (!f->open() || f->write(wav) != wav.size() || !f->flush()) return;
  f->close();
  const QByteArray path = QFile::encodeName(f->fileName());
  m_buffer = std::move(f);
  playFile(path, label);
}

void CFeedbackSounds::playFile(const QByteArray& absolutePath, const QByteArray& label) {
  if (!ensureCore()) return;
  m_core->SetPause(false);
  m_entryId = m_core->LoadFile(absolutePath.constData());
  if (m_entryId < 0) return;
  // Counts as playing from now on, until the core says the file has ended.
  m_current = label;
}

void CFeedbackSounds::StopSound() {
  drainEvents();
  if (!m_core || m_current.isEmpty()) return;
  m_core->StopFile();
  m_current.clear();
  m_entryId = -1;
}

void CFeedbackSounds::onWakeup(void* ctx) {
  auto* self = static_cast<CFeedbackSounds*>(ctx);
  if (!self->m_wakeupPosted.exchange(true))
    QMetaObject::invokeMethod(
        self, [self] { self->drainEvents(); }, Qt::QueuedConnection);
}

void CFeedbackSounds::drainEvents() {
  m_wakeupPosted = false;
  if (!m_core) return;
  for (;;) {
    const media::CoreEvent e = m_core->WaitEvent(0);
    if (e.kind == media::CoreEventKind::None) break;
    if (e.kind == media::CoreEventKind::PlaybackRestart && m_entryId > 0 && !m_current.isEmpty()) ++m_started;
    if (e.kind == media::CoreEventKind::EndFile && m_entryId > 0 && e.entry == m_entryId) {
      m_current.clear();
      m_entryId = -1;
    }
  }
}

IFeedbackSounds* ProgramSounds() {
  static QPointer<CFeedbackSounds> sounds;
  if (!sounds && QCoreApplication::instance()) sounds = new CFeedbackSounds(QCoreApplication::instance());
  return sounds.data();
}

void StopSound() {
  if (IFeedbackSounds* s = ProgramSounds()) s->StopSound();
}

bool IsSoundPlaying() { return !CurrentSound().isEmpty(); }

QByteArray CurrentSound() {
  const IFeedbackSounds* s = ProgramSounds();
  return s ? s->CurrentSound() : QByteArray();
}
