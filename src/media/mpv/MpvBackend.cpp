// The audio engine on libmpv, built as a plugin of its own (dravik-mpv):
// the program loads it, and with it libmpv, only when the first recording or
// sound is opened.
#include <mpv/client.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "media/AudioCore.h"

namespace {

using media::CoreEvent;
using media::CoreEventKind;
using media::EndReason;

class MpvCore final : public media::IAudioCore {
 public:
  explicit MpvCore(mpv_handle* mpv) : m_mpv(mpv) {
    mpv_observe_property(m_mpv, 0, "eof-reached", MPV_FORMAT_FLAG);
  }
  ~MpvCore() override {
    mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    mpv_terminate_destroy(m_mpv);
  }

  std::int64_t LoadFile(const char* absolutePath) override {
    // A new file plays from its beginning: no cut is left from a seek in the
    // file before.
    applyTrim(0);
    const char* args[] = {"loadfile", absolutePath, "replace", nullptr};
    mpv_node result;
    if (mpv_command_ret(m_mpv, args, &result) < 0) return -1;
    std::int64_t id = 0;
    if (result.format == MPV_FORMAT_NODE_MAP) {
      for (int i = 0; i < result.u.list->num; ++i) {
        if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
            result.u.list->values[i].format == MPV_FORMAT_INT64)
          id = result.u.list->values[i].u.int64;
      }
    }
    mpv_free_node_contents(&result);
    return id;
  }

  void StopFile() override { command({"stop", nullptr}); }

  void SetPause(bool on) override {
    int flag = on ? 1 : 0;
    mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag);
  }

  std::int64_t Seek(double seconds) override {
    // An exact seek decodes from a little before the target, and the core
    // drops what comes before it only at the end of the filter chain, by the
    // time stamps the filters give their output. The tempo filter's stamps
    // (scaletempo2 in mpv 0.35) are off by up to some 25 ms of the
    // recording, so at a speed other than 1 a seek started that far before
    // its target (or after it), and a loop restart played the end of the
    // segment before. Audio before the target is therefore cut, to the
    // sample, before it reaches the tempo filter. (A changed cut sets the
    // filter chain up again, which delays the seek by a few milliseconds; a
    // loop's restarts seek to the same start and keep the cut as it is.)
    applyTrim(seconds);
    char target[64];
    std::snprintf(target, sizeof target, "%.6f", seconds);
    // Sent asynchronously, so that the core's reply, queued among its events
    // in order, tells which of them came before the seek was taken.
    const std::int64_t serial = ++m_seekSerial;
    const char* args[] = {"seek", target, "absolute+exact", nullptr};
    if (mpv_command_async(m_mpv, static_cast<std::uint64_t>(serial), args) < 0) {
      // Not sent: report it taken at once, so that nothing waits for it.
      m_refusedSeek = serial;
    }
    return serial;
  }

  void SetSpeed(double factor) override { mpv_set_property(m_mpv, "speed", MPV_FORMAT_DOUBLE, &factor); }

  bool Position(double* seconds) const override { return doubleProperty("time-pos", seconds); }
  bool Duration(double* seconds) const override { return doubleProperty("duration", seconds); }

  CoreEvent WaitEvent(double timeoutSeconds) override {
    CoreEvent out;
    if (m_refusedSeek) {
      out.kind = CoreEventKind::SeekQueued;
      out.entry = std::exchange(m_refusedSeek, 0);
      return out;
    }
    for (;;) {
      const mpv_event* e = mpv_wait_event(m_mpv, timeoutSeconds);
      switch (e->event_id) {
        case MPV_EVENT_NONE: return out;
        case MPV_EVENT_START_FILE:
          out.kind = CoreEventKind::StartFile;
          out.entry = static_cast<const mpv_event_start_file*>(e->data)->playlist_entry_id;
          return out;
        case MPV_EVENT_FILE_LOADED: out.kind = CoreEventKind::FileLoaded; return out;
        case MPV_EVENT_END_FILE: {
          const auto* ef = static_cast<const mpv_event_end_file*>(e->data);
          out.kind = CoreEventKind::EndFile;
          out.entry = ef->playlist_entry_id;
          out.reason = reason(ef->reason);
          return out;
        }
        case MPV_EVENT_PLAYBACK_RESTART: out.kind = CoreEventKind::PlaybackRestart; return out;
        case MPV_EVENT_SEEK: out.kind = CoreEventKind::SeekStarted; return out;
        case MPV_EVENT_COMMAND_REPLY:
          // Only seeks are sent asynchronously.
          if (e->reply_userdata > 0) {
            out.kind = CoreEventKind::SeekQueued;
            out.entry = static_cast<std::int64_t>(e->reply_userdata);
            return out;
          }
          break;
        case MPV_EVENT_PROPERTY_CHANGE: {
          const auto* p = static_cast<const mpv_event_property*>(e->data);
          if (std::strcmp(p->name, "eof-reached") == 0 && p->format == MPV_FORMAT_FLAG &&
              *static_cast<const int*>(p->data)) {
            out.kind = CoreEventKind::EofReached;
            return out;
          }
          break;
        }
        default: break;
      }
      // An event the players do not use: look at the next one without
      // waiting again.
      timeoutSeconds = 0;
    }
  }

  void SetWakeup(void (*callback)(void*), void* context) override {
    mpv_set_wakeup_callback(m_mpv, callback, context);
  }

 private:
  static EndReason reason(int r) {
    switch (r) {
      case MPV_END_FILE_REASON_EOF: return EndReason::Eof;
      case MPV_END_FILE_REASON_STOP: return EndReason::Stop;
      case MPV_END_FILE_REASON_QUIT: return EndReason::Quit;
      case MPV_END_FILE_REASON_ERROR: return EndReason::Error;
      case MPV_END_FILE_REASON_REDIRECT: return EndReason::Redirect;
      default: return EndReason::Unknown;
    }
  }

  // The user filter chain: libavfilter's atrim, which drops every sample
  // stamped before the given time; it stands before the tempo filter the
  // core adds for the speed. Nothing is cut at 0.
  void applyTrim(double seconds) {
    seconds = std::max(seconds, 0.0);
    if (seconds == m_trim) return;
    if (seconds == 0) {
      mpv_set_property_string(m_mpv, "af", "");
    } else {
      char chain[96];
      // One thread: libavfilter otherwise starts a pool of threads, one a
      // core, each time the graph is set up, which the core does at every
      // seek; on a busy machine that held each seek up by 40 to 50 ms.
      std::snprintf(chain, sizeof chain, "lavfi=graph=[atrim=start=%.6f]:o=[threads=1]", seconds);
      // Refused (no libavfilter): the chain stays as it was.
      if (mpv_set_property_string(m_mpv, "af", chain) < 0) return;
    }
    m_trim = seconds;
  }

  void command(std::initializer_list<const char*> args) {
    mpv_command(m_mpv, const_cast<const char**>(args.begin()));
  }

  bool doubleProperty(const char* name, double* value) const {
    double v = 0;
    if (mpv_get_property(m_mpv, name, MPV_FORMAT_DOUBLE, &v) < 0 || !std::isfinite(v)) return false;
    *value = v;
    return true;
  }

  mpv_handle* m_mpv;
  double m_trim = 0;               // the filter chain cuts what comes before this time
  std::int64_t m_seekSerial = 0;   // of the last seek sent
  std::int64_t m_refusedSeek = 0;  // a seek the core refused, reported as taken
};

media::IAudioCore* CreateCore(bool keepOpen, const char* audioOutput) {
  // libmpv refuses to start unless numbers are formatted the C way.
  std::setlocale(LC_NUMERIC, "C");
  mpv_handle* mpv = mpv_create();
  if (!mpv) return nullptr;
  const std::pair<const char*, const char*> options[] = {
      {"config", "no"},
      {"load-scripts", "no"},
      {"ytdl", "no"},
      {"terminal", "no"},
      {"input-default-bindings", "no"},
      {"vid", "no"},
      {"vo", "null"},
      {"audio-display", "no"},
      {"sub-auto", "no"},
      {"audio-file-auto", "no"},
      {"resume-playback", "no"},
      {"idle", "yes"},
      {"keep-open", keepOpen ? "yes" : "no"},
      {"hr-seek", "yes"},
      {"audio-client-name", "Dravik"},
      {"ao", audioOutput},
      {"audio-fallback-to-null", "yes"},
      // None of mpv's built-in scripts (statistics, console, automatic
      // profiles) or its on-screen controller: each would start a Lua state
      // of its own in every core.
      {"load-stats-overlay", "no"},
      {"load-osd-console", "no"},
      {"load-auto-profiles", "no"},
      {"osc", "no"},
      // Slower or faster playback keeps the pitch: the speed goes through
      // mpv's tempo filter.
      {"audio-pitch-correction", "yes"},
      // The end of a file is reported once its audio has been played out.
      // (With gapless audio mpv reports it as soon as the last samples are
      // queued, and stopping there cut the last few tenths of a second.)
      {"gapless-audio", "no"},
  };
  for (const auto& [name, value] : options) mpv_set_option_string(mpv, name, value);
  if (mpv_initialize(mpv) < 0) {
    mpv_terminate_destroy(mpv);
    return nullptr;
  }
  return new MpvCore(mpv);
}

const media::AudioBackend kBackend{media::kAudioBackendVersion, &CreateCore};

}  // namespace

extern "C" __attribute__((visibility("default"))) const media::AudioBackend* dravik_audio_backend() {
  return &kBackend;
}
