#pragma once
// What the tests of the listening, dictation and exam pages share: a page
// host with a signed-in user in a temporary library, the recordings of the
// media tests, and a scripted player for exact play states and positions.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <QTest>
#include <functional>
#include <map>

#include "library/Session.h"
#include "media/MediaPlayerInterface.h"
#include "pages/framework/PropertyView.h"
#include "pages/framework/PropertyViewPage.h"
#include "testutil.h"

// A recording of the media tests (spoken English, 13.9 s).
inline QByteArray SpeechRecording() {
  QFile f(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../media/fixtures/speech.mp3"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
constexpr double kSpeechLength = 13.90;


// The view with a document whose signed-in user is user, in a fresh library
// that has the user's folder. Pages added here are destroyed before the view.
class PageHost {
 public:
  explicit PageHost(const QByteArray& user) {
    // mpv plays to its null output: no sound device is needed.
    if (qEnvironmentVariableIsEmpty("DRAVIK_AO")) qputenv("DRAVIK_AO", "null");
    doc.SetUserName(user);
    view.SetDocument(&doc);
    view.resize(900, 760);
    lib.mkdir(QString::fromUtf8(cp936Text(user)) + QStringLiteral("_Folder"));
  }
  // The user folder's native name (the user names of the tests are ASCII or
  // UTF-8 text given as GBK bytes).
  static QByteArray cp936Text(const QByteArray& gbkBytes);

  TempLibrary lib;
  CSession doc;
  CPropertyView view;
};

inline QByteArray PageHost::cp936Text(const QByteArray& gbkBytes) {
  QStringDecoder d("GBK");
  return QString(d.decode(gbkBytes)).toUtf8();
}

// A player that does what it is told and records the calls, for the page
// logic that needs exact play states and positions.
class ScriptedPlayer : public IMediaPlayer {
 public:
  void SetFileName(const QByteArray& path) override {
    log << QStringLiteral("SetFileName(%1)").arg(QString::fromLatin1(path));
    file = path;
    position = 0;
    state = path.isEmpty() ? mpStopped : mpPlaying;
    duration = path.isEmpty() ? 0 : (durations.count(path) ? durations[path] : 0);
  }
  double GetDuration() override { return duration; }
  double GetCurrentPosition() override { return position; }
  void SetCurrentPosition(double t) override {
    log << QStringLiteral("SetCurrentPosition(%1)").arg(t);
    position = t;
  }
  long GetPlayState() override { return state; }
  void SetEnabled(bool on) override { enabled = on; }
  void Play() override {
    log << QStringLiteral("Play");
    if (!file.isEmpty()) state = mpPlaying;
  }
  void Pause() override {
    log << QStringLiteral("Pause");
    if (state == mpPlaying) state = mpPaused;
  }
  void Stop() override {
    log << QStringLiteral("Stop");
    state = mpStopped;
    position = 0;
  }

  std::map<QByteArray, double> durations;
  QByteArray file;
  double duration = 0;
  double position = 0;
  long state = mpStopped;
  bool enabled = true;
  QStringList log;
};
