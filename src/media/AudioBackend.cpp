#include "media/AudioBackend.h"

#include <QFileInfo>

#include "platform/paths.h"
#include "platform/plugins.h"
#include "platform/strings.h"

namespace media {

namespace {

struct Loader {
  bool tried = false;
  const AudioBackend* backend = nullptr;
  QString error;
  double loadMs = -1;
};

Loader& State() {
  static Loader loader;
  return loader;
}

bool IsOurBackend(void* entry) {
  const AudioBackend* b = reinterpret_cast<DravikAudioBackendFn>(entry)();
  return b && b->version == kAudioBackendVersion;
}

const AudioBackend* Load() {
  Loader& s = State();
  if (s.tried) return s.backend;
  s.tried = true;
  const PluginLoad loaded =
      LoadPlugin(QStringLiteral("libdravik-mpv.so"), DRAVIK_AUDIO_BACKEND_SYMBOL, &IsOurBackend);
  if (!loaded.entry) {
    s.error = loaded.error;
    qWarning("Dravik: the audio plugin cannot be loaded: %s", qPrintable(s.error));
    return nullptr;
  }
  s.backend = reinterpret_cast<DravikAudioBackendFn>(loaded.entry)();
  s.loadMs = loaded.loadMs;
  return s.backend;
}

}  // namespace

IAudioCore* CreateCore(bool keepOpen) {
  const AudioBackend* b = Load();
  if (!b) return nullptr;
  const QByteArray ao = AudioOutputSetting();
  IAudioCore* core = b->createCore(keepOpen, ao.constData());
  if (!core && State().error.isEmpty()) State().error = LoadString(IDS_MPV_FAILED);
  return core;
}

QString BackendError() { return State().error; }
bool BackendLoaded() { return State().backend != nullptr; }
double BackendLoadMs() { return State().loadMs; }

QByteArray AudioOutputSetting() {
  const QByteArray env = qgetenv("DRAVIK_AO");
  return env.isEmpty() ? QByteArrayLiteral("pulse,alsa,null") : env;
}

PlaybackFile ResolvePlaybackFile(const QByteArray& programPath) {
  PlaybackFile f;
  const QList<QByteArray> parts = SplitProgramPath(programPath);
  f.displayName = parts.isEmpty() ? PathForDisplay(programPath) : PathForDisplay(parts.last());
  const MappedPath mapped = MapPath(programPath);
  if (!mapped.ok()) return f;
  // An absolute name keeps mpv from reading a lesson name such as "a:b" as a
  // protocol or an option.
  const QFileInfo info(QString::fromUtf8(mapped.native));
  f.absolutePath = info.absoluteFilePath();
  f.exists = info.isFile();
  return f;
}

}  // namespace media
