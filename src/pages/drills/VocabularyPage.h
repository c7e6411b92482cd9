#pragma once
// The vocabulary cards page of the words module: the words of one unit as
// cards, advanced by a timer (auto) or by hand (manual), in file or shuffled
// order, stopping at the ends or wrapping around. Every unit opened is kept
// in the user's review list.
#include <QByteArray>
#include <vector>

#include "pages/drills/WordList.h"
#include "pages/framework/PropertyViewPage.h"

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
  };
  enum { kCardTimer = 1 };
  static constexpr int kMinInterval = 5000;
  static constexpr int kMaxInterval = 30000;

  explicit CVocabularyPage(QWidget* parent = nullptr);
  // Writes the review list of the user signed in last.
  ~CVocabularyPage() override;

  void OnInitialUpdate() override;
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
  // The review list path of the user: name + "_Folder\" + "renew.txt".
  static QByteArray ReviewListPath(const QByteArray& userName);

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
};
