#pragma once
// The extensive-listening page: picking a lesson starts its recording, and
// the user runs playback through the player itself. It keeps no user data.
#include <QByteArray>

#include "pages/framework/PropertyViewPage.h"

class CMediaPlayer2;
class IMediaPlayer;

class CListeningPage : public CPropertyViewPage {
  Q_OBJECT
 public:
  enum { IDD = 159, IDC_PLAYER = 1025, IDC_TEXT = 1026 };

  explicit CListeningPage(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  // Opens "listen\" + name + ".mp3"; the player starts it by itself.
  void LoadLesson(const QByteArray& name) override;
  // Leaving the page stops a playing recording (a paused one stays paused).
  bool OnKillActive() override;

  // The player the page drives: the bound control, or a stand-in that a test
  // put in its place.
  IMediaPlayer* player() const;
  void UsePlayer(IMediaPlayer* stand_in);

  CMediaPlayer2* m_player = nullptr;

 protected:
  bool OnInitDialog() override;

 private:
};
