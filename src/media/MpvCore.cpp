#include "media/MpvCore.h"

#include <mpv/client.h>

#include <QFileInfo>
#include <clocale>
#include <vector>

#include "platform/paths.h"

namespace media {

QByteArray AudioOutputSetting() {
  const QByteArray env = qgetenv("DRAVIK_AO");
  return env.isEmpty() ? QByteArrayLiteral("pulse,alsa,null") : env;
}

mpv_handle* CreateAudioCore(bool keepOpen) {
  // libmpv refuses to start unless numbers are formatted the C way.
  std::setlocale(LC_NUMERIC, "C");
  mpv_handle* mpv = mpv_create();
  if (!mpv) return nullptr;
  const QByteArray ao = AudioOutputSetting();
  const std::pair<const char*, const char*> options[] = {
      {"config", "no"},          {"load-scripts", "no"},  {"ytdl", "no"},
      {"terminal", "no"},        {"input-default-bindings", "no"},
      {"vid", "no"},             {"vo", "null"},          {"audio-display", "no"},
      {"sub-auto", "no"},        {"audio-file-auto", "no"}, {"resume-playback", "no"},
      {"idle", "yes"},           {"keep-open", keepOpen ? "yes" : "no"},
      {"hr-seek", "yes"},        {"audio-client-name", "Dravik"},
      {"ao", ao.constData()},    {"audio-fallback-to-null", "yes"},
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
  return mpv;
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

long long LoadFile(mpv_handle* mpv, const QString& absolutePath) {
  const QByteArray name = absolutePath.toUtf8();
  const char* args[] = {"loadfile", name.constData(), "replace", nullptr};
  mpv_node result;
  if (mpv_command_ret(mpv, args, &result) < 0) return -1;
  long long id = 0;
  if (result.format == MPV_FORMAT_NODE_MAP) {
    for (int i = 0; i < result.u.list->num; ++i) {
      if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
          result.u.list->values[i].format == MPV_FORMAT_INT64)
        id = result.u.list->values[i].u.int64;
    }
  }
  mpv_free_node_contents(&result);
  return id;
}

void Command(mpv_handle* mpv, std::initializer_list<const char*> args) {
  std::vector<const char*> v(args);
  v.push_back(nullptr);
  mpv_command(mpv, v.data());
}

void SetFlag(mpv_handle* mpv, const char* name, bool on) {
  int flag = on ? 1 : 0;
  mpv_set_property(mpv, name, MPV_FORMAT_FLAG, &flag);
}

}  // namespace media
