#include "media/SoundBuffer.h"

#include <QDir>
#include <QTemporaryFile>
#include <memory>

#include "media/SoundPlayer.h"

void PlaySoundBufferAsync(const QByteArray& wav, const QByteArray& label) {
  // The player reads files: the sound goes into a temporary file of its own.
  // The one before it is removed at once; on Linux a file the player still
  // holds open stays readable until it lets it go.
  static std::unique_ptr<QTemporaryFile> file;
  StopSound();
  file.reset();
  if (wav.isEmpty()) return;
  auto f = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("dravik-sound-XXXXXX.wav")));
  if (!f->open() || f->write(wav) != wav.size() || !f->flush()) return;
  f->close();
  const QString path = f->fileName();
  file = std::move(f);
  media::PlayNativeSoundAsync(path, label);
}
