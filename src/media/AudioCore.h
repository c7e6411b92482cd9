#pragma once
// What the players need of an audio engine, as plain C++ with no Qt and no
// libmpv types, so that the engine can live in a plugin that the program
// loads only when the first recording or sound is opened (AudioBackend.h).
// The plugin in mpv/ implements it on libmpv.
#include <cstdint>

namespace media {

enum class CoreEventKind {
  None,             // no event waiting
  StartFile,        // the core began opening a playlist entry
  FileLoaded,       // the entry is loaded; its duration is known
  EndFile,          // the entry ended (see EndReason)
  PlaybackRestart,  // a seek has been carried out, playback runs from its target
  SeekQueued,       // the core has taken the seek of this serial (entry)
  SeekStarted,      // the core began carrying out the seek it last took: the
                    // next PlaybackRestart is that seek's (one before it may
                    // be the file start's or an earlier seek's)
  EofReached,       // a kept-open file played to its end and is paused there
};

enum class EndReason { Eof, Stop, Quit, Error, Redirect, Unknown };

struct CoreEvent {
  CoreEventKind kind = CoreEventKind::None;
  std::int64_t entry = 0;  // playlist entry (StartFile, EndFile); seek serial (SeekQueued)
  EndReason reason = EndReason::Unknown;
};

// One playback core: one file at a time, audio only.
class IAudioCore {
 public:
  virtual ~IAudioCore() = default;
  // Starts loading an absolute UTF-8 path in place of the current file;
  // returns its playlist entry id, or -1 when the core refused it.
  virtual std::int64_t LoadFile(const char* absolutePath) = 0;
  virtual void StopFile() = 0;
  virtual void SetPause(bool on) = 0;
  // An exact seek to an absolute time; returns its serial (above 0), which
  // the SeekQueued event names once the core has taken it. The seek itself
  // is carried out after that (SeekStarted, then PlaybackRestart), and a
  // pause lifted before it is done lets the audio buffered before the seek
  // play first.
  virtual std::int64_t Seek(double seconds) = 0;
  // Playback rate; the pitch stays (a tempo filter stretches the audio).
  virtual void SetSpeed(double factor) = 0;
  // The playing position and the loaded file's length; false when unknown.
  virtual bool Position(double* seconds) const = 0;
  virtual bool Duration(double* seconds) const = 0;
  // The next event, waiting up to timeoutSeconds (0: only what is queued).
  virtual CoreEvent WaitEvent(double timeoutSeconds) = 0;
  // Called on one of the core's own threads when events are waiting; the
  // callback must only hand the work over to the user-interface thread.
  // Once set to null, the previous callback is no longer called.
  virtual void SetWakeup(void (*callback)(void*), void* context) = 0;
};

// The plugin's entry point returns this table.
struct AudioBackend {
  int version;
  // A new core; null when the engine cannot start. keepOpen leaves a file
  // loaded (paused) at its end. audioOutput is the engine's output list.
  IAudioCore* (*createCore)(bool keepOpen, const char* audioOutput);
};
constexpr int kAudioBackendVersion = 2;

}  // namespace media

// The one symbol the plugin exports.
extern "C" {
using DravikAudioBackendFn = const media::AudioBackend* (*)();
}
#define DRAVIK_AUDIO_BACKEND_SYMBOL "dravik_audio_backend"
