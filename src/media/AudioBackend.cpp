#include "media/AudioBackend.h"

#include <QFileInfo>

#include "platform/paths.h"
#include "platform/plugins.h"
#include "platform/strings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace media {

namespace {

PluginTable<AudioBackend, kAudioBackendVersion>& Plugin() {
  static PluginTable<AudioBackend, kAudioBackendVersion> plugin("libdravik-mpv.so",
                                                                DRAVIK_AUDIO_BACKEND_SYMBOL, "audio");
  return plugin;
}

}  // namespace

IAudioCore* CreateCore(bool keepOpen) {
  const AudioBackend* b = Plugin().Get();
  if (!b) return nullptr;
  const QByteArray ao = AudioOutputSetting();
  IAudioCore* core = b->createCore(keepOpen, ao.constData());
  if (!core && Plugin().Error().isEmpty()) Plugin().Error() = LoadString(IDS_MPV_FAILED);
  return core;
}

QString BackendError() { return Plugin().Error(); }
bool BackendLoaded() { return Plugin().Loaded(); }
double BackendLoadMs() { return Plugin().LoadMs(); }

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
  // protocol or an option. The name stays in bytes: the escape of half a
  // character is not UTF-8, and turned into a QString it would name another
  // file.
  f.absolutePath = mapped.native;
  if (!f.absolutePath.startsWith('/')) {
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return f;
    QByteArray base(cwd);
    if (!base.endsWith('/')) base += '/';
    f.absolutePath.prepend(base);
  }
  struct stat st;
  if (::stat(f.absolutePath.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
    f.exists = true;
    f.size = st.st_size;
    f.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  return f;
}

}  // namespace media
