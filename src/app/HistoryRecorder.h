#pragma once
// Records the study events the pages announce into a user's history
// (library/StudyHistory.h). The pages say what happened through their signals
// and know nothing of the history. The user is the one whose work the pages
// hold: it changes only once the pages' initial update after a sign-in is
// over, so what a page ends because of a new sign-in (a drill under way, a
// word unit) goes into the previous user's history, never the next user's.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <vector>

class CDravikView;
class CPropertyViewPage;
class IMediaPlayer;

class CHistoryRecorder : public QObject {
  Q_OBJECT
 public:
  // Connects to the view's pages, each as it is made; the recorder is a
  // child of the view.
  explicit CHistoryRecorder(CDravikView* view);
  // Records what was still being listened to.
  ~CHistoryRecorder() override;

  // The user the pages now work for; empty records nothing.
  void SetUser(const QByteArray& user);
  const QByteArray& user() const { return m_user; }

 private:
  // Listening on one page's player: the seconds played of the open recording.
  struct Listening {
    QByteArray page;       // the history's page token
    QByteArray recording;  // the program path of the open file
    double seconds = 0;
    QElapsedTimer playing;  // valid while it plays
  };
  void watchPage(int index, CPropertyViewPage* page);
  void watchPlayer(Listening* l, IMediaPlayer* player);
  void onPlayState(Listening& l, IMediaPlayer* player, long state);
  void flush(Listening& l);

  QByteArray m_user;
  // Dictation, extensive listening, past papers: in this order whichever
  // page is made first, so that what they heard is recorded in this order.
  std::vector<std::unique_ptr<Listening>> m_listening;
};
