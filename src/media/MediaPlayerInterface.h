#pragma once
// The operations the study pages use on a media player. The widget
// CMediaPlayer2 implements them on libmpv; page logic tests may drive a
// scripted player through the same interface.
#include <QByteArray>

class IMediaPlayer {
 public:
  // Values of GetPlayState. Only mpPlaying counts as playing for the pages.
  enum PlayState : long { mpStopped = 0, mpPaused = 1, mpPlaying = 2 };

  virtual ~IMediaPlayer() = default;

  // Opens the file (a program path) at once and starts it; an empty path
  // closes the current file and ends its playback.
  virtual void SetFileName(const QByteArray& programPath) = 0;
  // Length of the open recording in seconds; 0 without a file.
  virtual double GetDuration() = 0;
  virtual double GetCurrentPosition() = 0;
  virtual void SetCurrentPosition(double seconds) = 0;
  virtual long GetPlayState() = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
};
