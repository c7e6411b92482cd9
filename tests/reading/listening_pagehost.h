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
  QFile f(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
          QStringLiteral("/../media/fixtures/speech.mp3"));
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
// logic that needs exact play states and positions. It says what changed
// through the same signals as the real player.
class ScriptedPlayer : public IMediaPlayer {
 public:
  void SetFileName(const QByteArray& path) override {
    log << QStringLiteral("SetFileName(%1)").arg(QString::fromLatin1(path));
    file = path;
    position = 0;
    setState(path.isEmpty() ? mpStopped : mpPlaying);
    duration = path.isEmpty() ? 0 : (durations.count(path) ? durations[path] : 0);
    emit durationChanged(duration);
  }
  QByteArray GetFileName() const override { return file; }
  bool HasFile() const override { return !file.isEmpty(); }
  double GetDuration() const override { return duration; }
  double GetCurrentPosition() const override { return position; }
  void SetCurrentPosition(double t) override {
    log << QStringLiteral("SetCurrentPosition(%1)").arg(t);
    position = t;
    emit positionChanged(t);
  }
  long GetPlayState() const override { return state; }
  void SetEnabled(bool on) override {
    enabled = on;
    emit enabledChanged(on);
  }
  bool IsEnabled() const override { return enabled; }
  void Play() override {
    log << QStringLiteral("Play");
    if (!file.isEmpty()) setState(mpPlaying);
  }
  void Pause() override {
    log << QStringLiteral("Pause");
    if (state == mpPlaying) setState(mpPaused);
  }
  void Stop() override {
    log << QStringLiteral("Stop");
    setState(mpStopped);
    position = 0;
  }
  void SetSpeed(double factor) override {
    const double s = ClampSpeed(factor);
    if (s == speed) return;
    speed = s;
    emit speedChanged(s);
  }
  double GetSpeed() const override { return speed; }
  QString ErrorText() const override { return {}; }
  QString DisplayName() const override { return QString::fromLatin1(file); }

  void setState(long s) {
    if (s == state) return;
    state = s;
    emit playStateChanged(s);
  }

  std::map<QByteArray, double> durations;
  QByteArray file;
  double duration = 0;
  double position = 0;
  long state = mpStopped;
  double speed = 1.0;
  bool enabled = true;
  QStringList log;
};
