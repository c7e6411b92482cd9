#pragma once
// The operations the study pages use on a media player, and the signals
// through which a player tells what changed. CAudioPlayer implements it on
// the audio plugin; the player widget CMediaPlayer2 shows one and lets the
// user drive it; page tests may put a scripted player in its place.
//
// Getters only read: they never run the player's events, so the state they
// give changes only between the caller's operations, and the signals say
// when.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <algorithm>
#include <cmath>

class IMediaPlayer : public QObject {
  Q_OBJECT
 public:
  // Values of GetPlayState. Only mpPlaying counts as playing for the pages.
  enum PlayState : long { mpStopped = 0, mpPaused = 1, mpPlaying = 2 };
  // The playback speeds offered: 0.5 to 1.5 in steps of 0.1.
  static constexpr double kSlowest = 0.5;
  static constexpr double kFastest = 1.5;
  static constexpr double kSpeedStep = 0.1;

  using QObject::QObject;
  ~IMediaPlayer() override = default;

  // Opens the file (a program path) at once and starts it; an empty path
  // closes the current file and ends its playback.
  virtual void SetFileName(const QByteArray& programPath) = 0;
  // The path last given to SetFileName.
  virtual QByteArray GetFileName() const = 0;
  // True while a file is open and playable.
  virtual bool HasFile() const = 0;
  // Length of the open recording in seconds; 0 without a file.
  virtual double GetDuration() const = 0;
  virtual double GetCurrentPosition() const = 0;
  virtual void SetCurrentPosition(double seconds) = 0;
  virtual long GetPlayState() const = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool IsEnabled() const = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  // Playback rate, kSlowest to kFastest; the pitch stays. A value outside
  // is clamped, and it is rounded to the step.
  virtual void SetSpeed(double factor) = 0;
  virtual double GetSpeed() const = 0;
  // Why the file given last does not play; empty while nothing is wrong.
  virtual QString ErrorText() const = 0;
  // The file's name for the user (the last part of its path).
  virtual QString DisplayName() const = 0;

  // A speed rounded to the step and kept within the range.
  static double ClampSpeed(double factor);

 signals:
  void playStateChanged(long state);
  // The position moved: a seek, a stop, or playback running on (a few
  // times a second).
  void positionChanged(double seconds);
  // A file was opened (length known) or closed (length 0).
  void durationChanged(double seconds);
  void speedChanged(double factor);
  void enabledChanged(bool on);
  // The file given to SetFileName cannot be played; message says why.
  void errorOccurred(const QString& message);
};

inline double IMediaPlayer::ClampSpeed(double factor) {
  if (!std::isfinite(factor)) return 1.0;
  return std::clamp(std::round(factor * 10.0) / 10.0, kSlowest, kFastest);
}
