#pragma once
// The multiple-choice drill page of the grammar module: a drill of 30
// questions, one on show at a time with its four options; a right pick
// cheers and moves on, a wrong one sounds an error and stays.
#include <QByteArray>
#include <QString>
#include <array>

#include "pages/drills/DrillFile.h"
#include "pages/framework/PropertyViewPage.h"

class QPlainTextEdit;
class QLineEdit;
class CEmbossButton;
class COptionButton;

// Sets how the question box wraps the question text: at word boundaries,
// or anywhere when the text holds a run too long to search for one.
void ApplyQuestionWrap(QPlainTextEdit& box, const QString& text);
class IFeedbackSounds;

class CChoiceDrillPage : public CPropertyViewPage {
  Q_OBJECT
 public:
  enum { IDD = 168 };
  enum {
    IDC_QUESTION = 1056,
    IDC_OPTION_A = 1057,
    IDC_OPTION_B = 1058,
    IDC_OPTION_C = 1059,
    IDC_OPTION_D = 1060,
    IDC_PREVIOUS = 1022,
    IDC_NEXT = 1021,
    IDC_NUMBER = 1055,
    IDC_SCORE = 1061,
    IDC_RESULT = 1062,
  };
  static constexpr QRgb kOptionColor = 0xfff4f4e8;      // RGB(244,244,232)
  static constexpr QRgb kQuestionColor = 0xffeaead0;    // RGB(234,234,208)
  static constexpr QRgb kOptionTextColor = 0xff0064b4;  // RGB(0,100,180)

  explicit CChoiceDrillPage(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  // Loads "grammar\" + name + ".tst" and shows its first question. A drill
  // that cannot be opened is reported; the page keeps what it had.
  void LoadLesson(const QByteArray& name) override;
  // Puts question n (1 to 30) in the question box and its options on the
  // four buttons, all of them released.
  void ShowQuestion(int n);

  int currentNumber() const { return m_nCurrent; }
  const DrillSet& questions() const { return m_questions; }

  // Where the feedback sounds play: the program's sounds unless another
  // player was given (null: the program's again).
  void UseSounds(IFeedbackSounds* sounds) { m_sounds = sounds; }
  IFeedbackSounds* sounds() const;

  // The score of the drill on show. Each question counts by its first pick;
  // questions the file does not hold are not counted at all.
  const QByteArray& lesson() const { return m_lesson; }
  int questionsPresent() const { return m_present; }
  int rightCount() const;
  int wrongCount() const;
  int notAnsweredCount() const { return m_present - rightCount() - wrongCount(); }
  // True once the last question of the drill had its pick (the summary is up).
  bool drillFinished() const { return m_finished; }
  // The letter (0 to 3) first picked on question n (1 to 30), or -1.
  int firstPick(int n) const;
  // The texts of the score, of the last pick's outcome and of the summary.
  static QString ScoreText(int right, int answered);
  static QString SummaryText(int right, int wrong, int notAnswered);

 signals:
  // A drill ended: its last question was answered (finished), or, while it
  // had answers but was not finished, another drill was loaded or another
  // user signed in (the score then starts afresh).
  void drillEnded(const QByteArray& lesson, int right, int wrong, int notAnswered, bool finished);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnCommand(int id) override;

 private:
  void OnNext();
  void OnPrevious();
  void OnPick(int letter);
  void OnNumberTyped();
  void EnableDrillButtons(bool enable);
  void ApplyColors();
  // Marks the options of question n by its picks, and shows the score.
  void ShowMarks(int n);
  void ShowScore();
  void ResetScore();

  DrillSet m_questions;
  int m_nCurrent = 0;
  // The question last put on show; a pick is judged against it while the
  // number box holds a number outside the drill.
  int m_shown = 0;
  QPlainTextEdit* m_question = nullptr;
  CEmbossButton* m_btnNext = nullptr;
  CEmbossButton* m_btnPrevious = nullptr;
  std::array<COptionButton*, 4> m_options{};
  IFeedbackSounds* m_sounds = nullptr;

  QByteArray m_lesson;
  int m_present = 0;
  // Per question: the letter of its first pick and of its latest one (-1: none).
  std::array<int, kDrillQuestions> m_first{};
  std::array<int, kDrillQuestions> m_last{};
  bool m_finished = false;
  QString m_outcome;
};
