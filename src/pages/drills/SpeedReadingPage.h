#pragma once
// The speed-reading page of the reading module: a passage in a read-only
// rich-text box whose page turns (25 screen lines at a time) at the pace of
// a chosen rate in words per minute, with an activity bar while it runs.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include "pages/framework/PropertyViewPage.h"

class CEmbossButton;
class CRtfEdit;
class CSliderCtrl;
class QProgressBar;
class WindowTimers;

class CSpeedReadingPage : public CPropertyViewPage {
  Q_OBJECT
 public:
  enum { IDD = 161 };
  enum {
    IDC_RATE_SLIDER = 1028,
    IDC_RATE = 1032,
    IDC_START = 1030,
    IDC_STOP = 1034,
    IDC_ACTIVITY = 1033,
    IDC_PASSAGE = 1031,
    IDC_REACHED = 1035,
  };
  enum { kPageTurnTimer = 81, kActivityTimer = 82 };
  static constexpr int kMinRate = 60;
  static constexpr int kMaxRate = 300;
  static constexpr int kActivityPeriod = 100;
  static constexpr int kActivitySteps = 20;

  explicit CSpeedReadingPage(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  bool OnKillActive() override;
  // Loads "reading\" + name + ".rtf" (it must exist), back at the top; a
  // running pace stops.
  void LoadLesson(const QByteArray& name) override;

  // A tick of a window timer of the page.
  void OnTimer(int id);

  int rate() const { return m_nRate; }
  bool pacing() const { return m_bPacing; }
  WindowTimers* timers() const { return m_timers; }
  CRtfEdit* passage() const { return m_passage; }

  // The last passage paced to its end: the rate chosen at its start and the
  // rate reached, from the words on the lines paged past and the time from
  // the start to the last page turn (0 until a passage ends).
  const QByteArray& lesson() const { return m_lesson; }
  int chosenRate() const { return m_startRate; }
  int reachedRate() const { return m_reachedRate; }
  int wordsPaced() const { return m_wordsPaced; }
  static QString ReachedText(int reached, int chosen);

 signals:
  // A passage was paced to its end.
  void passageFinished(const QByteArray& lesson, int chosenRate, int reachedRate);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnCommand(int id) override;

 private:
  void OnStart();
  void StopPacing();
  void OnRateTyped();
  void CommitTypedRate();
  void OnSliderReleased();
  void TurnPage();
  void ShowReached(const QString& text);
  void StepActivity();

  int m_nRate = 0;
  bool m_bPacing = false;
  bool m_bRatePending = false;  // the box holds typing not yet validated
  QByteArray m_lesson;
  int m_startLine = 0;
  int m_startRate = 0;
  int m_reachedRate = 0;
  int m_wordsPaced = 0;
  QElapsedTimer m_clock;
  WindowTimers* m_timers = nullptr;
  CSliderCtrl* m_slider = nullptr;
  CRtfEdit* m_passage = nullptr;
  QProgressBar* m_activity = nullptr;
  CEmbossButton* m_btnStart = nullptr;
  CEmbossButton* m_btnStop = nullptr;
};
