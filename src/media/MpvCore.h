#pragma once
// Shared set-up of the libmpv cores that play the recordings and the
// feedback sounds: audio only, nothing of the user's mpv configuration.
#include <QByteArray>
#include <QString>

struct mpv_handle;

namespace media {

// The audio output list: DRAVIK_AO when set (tests use "null"), otherwise
// the desktop's sound server, then ALSA, then no output at all.
QByteArray AudioOutputSetting();

// A new, initialised core; null when libmpv cannot start. With keepOpen the
// file stays loaded (paused) when playback reaches its end.
mpv_handle* CreateAudioCore(bool keepOpen);

// Where a program path (GBK, "\"-separated) points on this system.
struct PlaybackFile {
  QString absolutePath;  // empty when the path is refused
  QString displayName;   // the file's name for messages
  bool exists = false;
};
PlaybackFile ResolvePlaybackFile(const QByteArray& programPath);

// Starts loading a file in place of the current one; returns the playlist
// entry id of the new file, or -1 when mpv refused the command.
long long LoadFile(mpv_handle* mpv, const QString& absolutePath);

void Command(mpv_handle* mpv, std::initializer_list<const char*> args);
void SetFlag(mpv_handle* mpv, const char* name, bool on);

}  // namespace media
