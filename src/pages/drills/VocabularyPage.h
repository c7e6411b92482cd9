#pragma once
// The vocabulary cards page of the words module: the words of one unit as
// cards, advanced by a timer (auto) or by hand (manual), in file or shuffled
// order, stopping at the ends or wrapping around. Every unit opened is kept
// in the user's review list.
#include <QByteArray>
#include <vector>

#include "pages/drills/CardLayout.h"
#include "pages/drills/WordList.h"
#include "pages/framework/PropertyViewPage.h"
#include "speech/Speaker.h"

class CEmbossButton;
class CSliderCtrl;
class WindowTimers;
class IReviewBranchHost;

class CVocabularyPage : public CPropertyViewPage {
  Q_OBJECT
 public:
  enum { IDD = 149 };
  enum {
    IDC_AUTO = 1008,
    IDC_MANUAL = 1009,
    IDC_INTERVAL = 1010,
    IDC_NEXT = 1021,
    IDC_PREVIOUS = 1022,
    IDC_LOOP = 1020,
    IDC_SEQUENTIAL = 1017,
    IDC_RANDOM = 1018,
    IDC_PRONOUNCE = 1023,
    IDC_SPEAK_EACH = 1024,
  };
  enum { kCardTimer = 1 };
  static constexpr int kMinInterval = 5000;
  static constexpr int kMaxInterval = 30000;

  explicit CVocabularyPage(QWidget* parent = nullptr);
  // Writes the review list of the user signed in last.
  ~CVocabularyPage() override;

  void OnInitialUpdate() override;
  // Leaving the page ends the study of the unit on show (FinishUnit).
  bool OnKillActive() override;
  // Loads "words\" + entry + ".zk", sets the unit's review flag, shuffles
  // and returns to the first card.
  void LoadLesson(const QByteArray& entryText) override;

  // A tick of a window timer of the page.
  void OnTimer(int id);

  int mode() const { return m_nMode; }
  int order() const { return m_nOrder; }
  int loop() const { return m_nLoop; }
  int position() const { return m_pos; }
  const WordList& words() const { return m_words; }
  const std::vector<int>& shuffledOrder() const { return m_shuffle; }
  const ReviewFlags& reviewFlags() const { return m_flags; }
  WindowTimers* timers() const { return m_timers; }
  // Index of the word on show, or -1 when no card is shown.
  int CurrentWordIndex() const;

  // "发音": speaks the headword of the card on show. A word still being
  // spoken (or made) is cut off first; with no card nothing happens. When
  // the word cannot be spoken a balloon at the button says why.
  void Pronounce();
  // The speech the page uses; options apply to the speaker made next.
  void SetSpeakerOptions(const speech::SpeakerOptions& options) { m_speakerOptions = options; }
  speech::CSpeaker* speaker() const { return m_speaker; }
  // Why the last word could not be spoken; empty when it was.
  const QString& speechProblem() const { return m_speechProblem; }
  // The check box "自动发音": in auto mode each new card is spoken. It is
  // kept in the settings.
  bool speakEachCard() const { return m_nSpeakEach != 0; }

  // What the study of the unit on show comes to: its entry text, the
  // different cards that were on screen and the words spoken since it was
  // loaded.
  const QByteArray& unit() const { return m_unit; }
  int cardsSeen() const { return m_cardsSeen; }
  int wordsSpoken() const { return m_wordsSpoken; }
  // Tells wordUnitStudied for the unit on show if a card of it was on
  // screen since it was loaded or last finished, and counts afresh. Done on
  // loading another unit, on leaving the page and at a new sign-in.
  void FinishUnit();
  // The unit's name and the card's place in it as the card shows them.
  CardCaption Caption() const;
  // What the page shows for a unit whose file holds no word.
  static QString EmptyUnitText(const QByteArray& unit);

 signals:
  // A unit was studied: cards of it were on screen (see FinishUnit).
  void wordUnitStudied(const QByteArray& unit, int cardsSeen, int wordsSpoken);
  // A word's sound has started.
  void wordSpoken(const QByteArray& headword);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnCommand(int id) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void OnAuto();
  void OnManual();
  void OnNext();
  void OnPrevious();
  void OnSliderReleased();
  void WriteReviewList();
  bool IsShown() const;
  void RepaintIfShown();
  IReviewBranchHost* FindReviewHost() const;
  void DrawCard(QPainter& p, const WordEntry& w);
  // The card on show changed (or may have): the word being spoken ends,
  // and in auto mode with "自动发音" the new card is spoken.
  void OnCardChanged(int previousIndex, bool byTimerOrLoad);
  void CutOffSpeech();
  void OnSpoken(int request, const speech::Audio& audio);
  void OnSpeechFailed(int request, const QString& why);

  WordList m_words;
  int m_pos = 0;
  std::vector<int> m_shuffle;
  int m_nMode = -1;
  int m_nOrder = -1;
  int m_nLoop = 0;
  ReviewFlags m_flags;
  // The user of the last initial update: the review list is theirs.
  QByteArray m_reviewUser;
  WindowTimers* m_timers = nullptr;
  CSliderCtrl* m_slider = nullptr;
  CEmbossButton* m_btnNext = nullptr;
  CEmbossButton* m_btnPrevious = nullptr;
  CEmbossButton* m_btnPronounce = nullptr;
  int m_nSpeakEach = 0;
  QByteArray m_unit;
  bool m_unitRead = false;  // the unit's file was read (it may hold no word)
  std::vector<bool> m_seen;
  int m_cardsSeen = 0;
  int m_wordsSpoken = 0;
  speech::SpeakerOptions m_speakerOptions;
  speech::CSpeaker* m_speaker = nullptr;
  QByteArray m_speakingWord;  // the headword asked for last
  QString m_speechProblem;
};
