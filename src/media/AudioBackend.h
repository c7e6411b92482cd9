#pragma once
// Loads the audio engine plugin (dravik-mpv, which links libmpv) the first
// time a recording or a sound is opened, so that a run that plays nothing
// never loads libmpv, and start-up does not pay for it.
#include <QByteArray>
#include <QString>

#include "media/AudioCore.h"

namespace media {

// A new core from the plugin, loading the plugin on the first call; null when
// the plugin cannot be loaded or the engine cannot start (BackendError says
// why).
IAudioCore* CreateCore(bool keepOpen);

// Why the plugin could not be loaded; empty when it was loaded or was not
// tried yet.
QString BackendError();
// True once the plugin has been loaded.
bool BackendLoaded();
// How long loading the plugin took (with libmpv and the libraries it pulls
// in), in milliseconds; -1 before the first load.
double BackendLoadMs();

// The audio output list: DRAVIK_AO when set (tests use "null"), otherwise
// the desktop's sound server, then ALSA, then no output at all.
QByteArray AudioOutputSetting();

// Where a program path (GBK, "\"-separated) points on this system.
struct PlaybackFile {
  // The file system's bytes of the absolute name; empty when the path is
  // refused. Not always UTF-8: a name holding half a double-byte character
  // keeps the escape byte the path rules give it (see platform/paths.h),
  // which a QString cannot hold.
  QByteArray absolutePath;
  QString displayName;  // the file's name for messages
  bool exists = false;  // a regular file (or a link to one) is there
  // The file as it is on disk now, to tell whether it changed.
  qint64 size = -1;
  qint64 modifiedNs = 0;
};
PlaybackFile ResolvePlaybackFile(const QByteArray& programPath);

}  // namespace media
