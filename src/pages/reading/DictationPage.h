#pragma once
// The dictation page: the user plays a lesson's recording, cuts it into
// segments with breakpoints placed while it plays, loops one segment at a
// time, types what is heard and compares it with the transcript. The text
// and the breakpoints are kept per user and lesson in the user folder.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <climits>
#include <cmath>
#include <optional>

#include "library/DictationCheck.h"
#include "pages/framework/PropertyViewPage.h"
#include "pages/reading/SheetSession.h"
#include "platform/file.h"
#include "platform/numbers.h"
#include "platform/timers.h"

class CEmbossButton;
class CMediaPlayer2;
class CRtfEdit;
class IMediaPlayer;
class QCheckBox;
class QLabel;
class QListWidget;

// The breakpoint list as plain data: each breakpoint is the text of one list
// item (a time in seconds), the first breakpoint first. Inline, so that the
// tests and the fuzz target use it without the page.
namespace breakpoints {

// The item text of a time: _gcvt with 8 significant digits ("5.", "12.25",
// "5.e-002").
inline QByteArray Text(double seconds) { return RtGcvt(seconds, 8); }
// The time of an item text, as atof reads it (not a number: 0).
inline double Time(const QByteArray& text) { return RtAtof(text); }

// Where a breakpoint at t goes: right after the last item whose time is
// strictly less than t, or first when there is none (so an equal time goes
// before the older items).
inline int InsertIndex(const QList<QByteArray>& items, double t) {
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
    if (Time(items[i]) < t) return i + 1;
  return 0;
}

// The breakpoint file: one item text a line, each ended by LF. Reading takes
// LF or CR LF and a last line without a line end; CRs that end a line are
// dropped too (a last "CR LF" that lost its LF), so that items written and
// read back stay the same.
inline QByteArray FileContent(const QList<QByteArray>& items) {
  QByteArray out;
  for (const QByteArray& item : items) {
    out += item;
    out += '\n';
  }
  return out;
}
inline QList<QByteArray> ParseFile(const QByteArray& content) {
  QList<QByteArray> items = SplitLines(content);
  for (QByteArray& item : items)
    while (item.endsWith('\r')) item.chop(1);
  return items;
}

// The loop timer's period for a segment from start to end played at speed:
// the length in milliseconds divided by the speed, truncated; a period
// shorter than 0.2 s (equal breakpoints, or a hand-edited file out of order)
// is 200 ms so that a zero or negative period never makes the loop spin.
inline int LoopPeriodMs(double start, double end, double speed = 1.0) {
  constexpr int kShortest = 200;
  if (!(speed > 0)) speed = 1.0;
  const double ms = std::trunc((end - start) * 1000.0 / speed);
  if (!(ms >= kShortest)) return kShortest;  // also NaN
  if (ms >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(ms);
}

}  // namespace breakpoints

class CDictationPage : public CPropertyViewPage {
  Q_OBJECT
 public:
  enum {
    IDD = 171,
    IDC_ANSWER = 1065,
    IDC_DICTATION = 1031,
    IDC_SHOW = 1063,
    IDC_HIDE = 1064,
    IDC_LOOP = 1070,
    IDC_PLAY = 1071,
    IDC_INSERT = 1072,
    IDC_DELETE = 1073,
    IDC_LEFT = 1074,
    IDC_RIGHT = 1075,
    IDC_PREV = 1022,
    IDC_NEXT = 1021,
    IDC_PLAYER = 1078,
    IDC_LIST = 1080,
    IDC_CHECK = 1081,
    IDC_SUMMARY = 1082,
    IDC_ONE_SEGMENT = 1083,
  };
  static constexpr int kLoopTimer = 11;
  // While one segment plays on its own: watches for the segment's end.
  static constexpr int kSegmentEndTimer = 12;
  static constexpr int kSegmentWatchMs = 10;
  static constexpr double kNudge = 0.5;

  explicit CDictationPage(QWidget* parent = nullptr);
  ~CDictationPage() override;

  void OnInitialUpdate() override;
  // Saves the current lesson's work, then opens the named one.
  void LoadLesson(const QByteArray& name) override;
  // Ends looping and stops playback before the page is left.
  bool OnKillActive() override;
  // Saves the current lesson's work as the page goes (nothing is read
  // again); runs once.
  void OnDestroy();

  void ShowAnswers();
  void HideAnswers();
  void RegionLoop();
  void NormalPlay();
  void InsertBreakpoint();
  void DeleteBreakpoint();
  void NudgeLeft();
  void NudgeRight();
  void SelectPreviousSegment();
  void SelectNextSegment();
  void OnTimer(int id);
  // One speed step slower or faster (0.1, within 0.5 to 1.5) for every
  // player; a running loop starts its segment again at the new speed.
  void Slower();
  void Faster();

  // Compares the typed text with the transcript: the transcript shows in the
  // answer box with the missed words red and the misspelled ones orange (the
  // typed form beside them), the extra typed words are marked in the
  // dictation box, and the summary line gives the figures. Nothing of the
  // typed text changes; the marks go when the text is typed on or another
  // lesson opens.
  void CheckDictation();
  // Pauses playback, or resumes it where it paused; a paused loop goes on
  // from there. When stopped it plays as the play command does.
  void TogglePause();
  // One segment at a time: playing, and selecting the next or previous
  // segment, plays the selected segment once and pauses at its end.
  void SetOneSegmentMode(bool on);
  bool oneSegmentMode() const;
  bool playingOneSegment() const { return m_segmentEnd.has_value(); }

  // The figures of the last check that had words to check, with its lesson.
  struct CheckRecord {
    QByteArray lesson;
    dictation::Figures figures;
  };
  const std::optional<CheckRecord>& lastCheck() const { return m_lastCheck; }
  bool checkShown() const { return m_checkShown; }
  QString summaryText() const;

  // The keys of the page's commands, which work wherever the focus is on
  // the page (the dictation box too).
  enum { kPauseKey = 0, kSlowerKey = -1, kFasterKey = -2 };
  struct TransportKey {
    int key;
    int command;  // a control id, or one of the key commands above
  };
  static const std::vector<TransportKey>& TransportKeys();

  // State, for the program's own checks and for tests.
  const QByteArray& lesson() const { return m_session.lesson(); }
  double duration() const { return m_duration; }
  double loopStart() const { return m_loopStart; }
  bool looping() const { return m_looping; }
  QList<QByteArray> Breakpoints() const;
  int SelectedIndex() const;  // the list's selection, 0 when there is none
  const WindowTimers& timers() const { return m_timers; }

  IMediaPlayer* player() const;
  void UsePlayer(IMediaPlayer* stand_in);

  CRtfEdit* m_answer = nullptr;
  CRtfEdit* m_dictation = nullptr;
  QListWidget* m_list = nullptr;
  CMediaPlayer2* m_player = nullptr;
  CEmbossButton* m_buttons[10] = {};
  CEmbossButton* m_check = nullptr;
  QLabel* m_summary = nullptr;
  QCheckBox* m_oneSegment = nullptr;

 signals:
  // A check compared the typed text with a transcript that had words.
  void dictationChecked(const QByteArray& lesson, double accuracy, int words);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  void showLesson(const QByteArray& name, const SheetSession::Saved& saved);
  void endLoop();
  void enableControls(bool on);
  void addItem(const QByteArray& text);
  void insertItem(int index, const QByteArray& text);
  void select(int index);
  QByteArray itemText(int index) const;
  double itemTime(int index) const { return breakpoints::Time(itemText(index)); }
  QByteArray recording() const;
  void connectPlayer();
  void restartSegment();
  void speedChanged();
  double segmentEnd(int index) const;
  void playSegmentOnce(int index);
  void stopSegmentWatch();
  void installTransportKeys();
  void runKey(int command);
  void clearCheck();
  void showSummary(const QString& text);

  // The lesson open (its text and breakpoints), and the user it was opened
  // for; what the text box and the list showed at the load.
  EditWatch m_textWatch;
  QByteArray m_loadedBreakpoints;
  SheetSession m_session;
  double m_duration = 0;
  double m_loopStart = 0;
  bool m_looping = false;
  double m_loopEnd = 0;
  int m_loopPeriod = 0;
  double m_loopSpeed = 1.0;  // the speed the loop's period was taken at
  QMetaObject::Connection m_speedConnection;
  bool m_loopSuspended = false;        // looping, paused by the pause key
  bool m_loopResumed = false;          // the timer runs the rest of a period
  QElapsedTimer m_loopClock;           // since the loop timer was last set or ticked
  qint64 m_loopDueMs = 0;              // when, on that clock, the next tick comes
  std::optional<double> m_segmentEnd;  // one segment plays and pauses here
  bool m_checkShown = false;
  QString m_summaryLine;
  QByteArray m_checkedTranscript;  // the transcript's RTF the marks are on
  std::optional<CheckRecord> m_lastCheck;
  bool m_destroyed = false;
  WindowTimers m_timers;
};
