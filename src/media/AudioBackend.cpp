#include "media/AudioBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#ifndef DRAVIK_PLUGIN_RELATIVE_DIR
#define DRAVIK_PLUGIN_RELATIVE_DIR "../lib/dravik"
#endif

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

// Where the plugin may be: the library folder of an installed program
// (lib/dravik beside its bin folder), the program's own folder, then the
// build tree that built this library (so that the program, the tests and the
// tools run from the build tree find it). DRAVIK_PLUGIN_DIR, when set, is the
// only folder looked in.
QStringList Candidates() {
  const QString file = QStringLiteral("libdravik-mpv.so");
  QStringList dirs;
  const QString env = qEnvironmentVariable("DRAVIK_PLUGIN_DIR");
  if (!env.isEmpty()) {
    dirs << env;
  } else if (QCoreApplication::instance()) {
    const QString app = QCoreApplication::applicationDirPath();
    dirs << QDir(app).filePath(QStringLiteral(DRAVIK_PLUGIN_RELATIVE_DIR)) << app;
  }
#ifdef DRAVIK_PLUGIN_BUILD_DIR
  if (env.isEmpty()) dirs << QStringLiteral(DRAVIK_PLUGIN_BUILD_DIR);
#endif
  QStringList paths;
  for (const QString& d : dirs) {
    const QString p = QDir::cleanPath(QDir(d).filePath(file));
    if (!paths.contains(p)) paths << p;
  }
  return paths;
}

const AudioBackend* Load() {
  Loader& s = State();
  if (s.tried) return s.backend;
  s.tried = true;
  QElapsedTimer clock;
  clock.start();
  QStringList why;
  for (const QString& path : Candidates()) {
    if (!QFileInfo::exists(path)) continue;
    QLibrary lib(path);
    if (!lib.load()) {
      why << lib.errorString();
      continue;
    }
    auto entry = reinterpret_cast<DravikAudioBackendFn>(lib.resolve(DRAVIK_AUDIO_BACKEND_SYMBOL));
    const AudioBackend* b = entry ? entry() : nullptr;
    if (!b || b->version != kAudioBackendVersion) {
      why << QStringLiteral("%1: 不是本程序的播放组件").arg(path);
      lib.unload();
      continue;
    }
    // The plugin stays loaded for the rest of the run (QLibrary does not
    // unload it when the object goes).
    s.backend = b;
    s.loadMs = clock.nsecsElapsed() / 1e6;
    return b;
  }
  if (why.isEmpty()) why << QStringLiteral("没有找到 libdravik-mpv.so");
  s.error = why.join(QStringLiteral("; "));
  qWarning("Dravik: the audio plugin cannot be loaded: %s", qPrintable(s.error));
  return nullptr;
}

}  // namespace

IAudioCore* CreateCore(bool keepOpen) {
  const AudioBackend* b = Load();
  if (!b) return nullptr;
  const QByteArray ao = AudioOutputSetting();
  IAudioCore* core = b->createCore(keepOpen, ao.constData());
  if (!core && State().error.isEmpty()) State().error = QStringLiteral("libmpv 无法启动");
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
