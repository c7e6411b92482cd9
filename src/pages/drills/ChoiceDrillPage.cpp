/*
 * Runs a multiple-choice drill: loading a lesson parses its questions, clears the score and shows
 * question 1, after which picks, the arrow buttons and the number box drive the page. Nothing
 * keeps a running score; the counts are worked out from the recorded picks, the answer keys and
 * m_present each time they are needed. A pick therefore has to be recorded before the marks and
 * labels are refreshed. The end of a drill is signalled while its picks and questions are still in
 * place, because the figures sent are computed from them.
 */
#include "pages/drills/ChoiceDrillPage.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "media/SoundPlayer.h"
#include "pages/drills/DrillControls.h"
#include "widgets/EmbossButton.h"
#include "library/LessonPaths.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/strings.h"

namespace {
constexpr const char* kRightSound = "excellnt.wav";
constexpr const char* kWrongSound = "error.wav";
}  // namespace

CChoiceDrillPage::CChoiceDrillPage(QWidget* parent) : CPropertyViewPage(IDD, parent) {
  // The header's empty braces leave zeros here, and 0 would read as a pick of option A.
  m_first.fill(-1);
  m_last.fill(-1);
  BindControl(IDC_NEXT, m_btnNext);
  BindControl(IDC_PREVIOUS, m_btnPrevious);
  BindControl(IDC_OPTION_A, m_options[0]);
  BindControl(IDC_OPTION_B, m_options[1]);
  BindControl(IDC_OPTION_C, m_options[2]);
  BindControl(IDC_OPTION_D, m_options[3]);
}

bool CChoiceDrillPage::OnInitDialog() {
  m_question = item<QPlainTextEdit>(IDC_QUESTION);
  if (m_question) {
    m_question->setReadOnly(true);
    m_question->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  if (auto* number = item<QLineEdit>(IDC_NUMBER)) {
    // A box for digits only, its number centred.
    number->setAlignment(Qt::AlignCenter);
    // The pattern also accepts an empty box, 0 or 45; the range is checked later, in
    // DoDataExchange and by the code that uses the number.
    number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number));
    // Only the user's typing counts as a change; transfers from the page do not.
    connect(number, &QLineEdit::textEdited, this, [this] { OnNumberTyped(); });
  }
  for (int id : {IDC_SCORE, IDC_RESULT})
    if (auto* l = item<QLabel>(id)) {
      l->setWordWrap(true);
      QPalette pal = l->palette();
      pal.setColor(QPalette::WindowText, QColor(kOptionTextColor));
      l->setPalette(pal);
    }
  // Needs m_question, so it runs after the lookup above.
  ApplyColors();
  return CPropertyViewPage::OnInitDialog();
}

void CChoiceDrillPage::ApplyColors() {
  if (m_question) {
    QPalette pal = m_question->palette();
    pal.setColor(QPalette::Base, QColor(kQuestionColor));
    pal.setColor(QPalette::Text, Qt::black);
    m_question->setPalette(pal);
  }
  auto optionPalette = [](QWidget* w) {
    QPalette pal = w->palette();
    // All three groups get the same colours, so the options look alike whether EnableDrillButtons
    // has them on or off and whether or not the window is active.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setColor(group, QPalette::Window, QColor(kOptionColor));
      pal.setColor(group, QPalette::Button, QColor(kOptionColor));
      pal.setColor(group, QPalette::WindowText, QColor(kOptionTextColor));
      pal.setColor(group, QPalette::ButtonText, QColor(kOptionTextColor));
    }
    w->setPalette(pal);
    w->setAutoFillBackground(true);
  };
  for (COptionButton* o : m_options)
    if (o) optionPalette(o);
  // The group box that frames the options ("答案：").
  for (QGroupBox* g : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) optionPalette(g);
}

void CChoiceDrillPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_NUMBER, m_nCurrent);
  DDV_MinMaxInt(dx, m_nCurrent, 1, kDrillQuestions);
}

void CChoiceDrillPage::OnInitialUpdate() {
  // A new sign-in: the drill under way was the previous user's, and it ends.
  if (!m_finished && rightCount() + wrongCount() > 0)
    emit drillEnded(m_lesson, rightCount(), wrongCount(), notAnsweredCount(), false);
  // Clears the picks, so it has to follow the signal above, whose counts are read from them.
  ResetScore();
  CPropertyViewPage::OnInitialUpdate();
  // The options and arrows stay off until LoadLesson has a drill to show.
  EnableDrillButtons(false);
  m_nCurrent = 1;
  UpdateData(false);
}

void CChoiceDrillPage::EnableDrillButtons(bool enable) {
  if (m_btnNext) m_btnNext->setEnabled(enable);
  if (m_btnPrevious) m_btnPrevious->setEnabled(enable);
  for (COptionButton* o : m_options)
    if (o) o->setEnabled(enable);
}

void CChoiceDrillPage::LoadLesson(const QByteArray& name) {
  QByteArray data;
  if (!WithFileErrorsReported([&] { data = ReadWholeFile(lesson::Drill(name)); })) return;
  // The drill left unfinished, with answers, ends here.
  if (!m_finished && rightCount() + wrongCount() > 0)
    emit drillEnded(m_lesson, rightCount(), wrongCount(), notAnsweredCount(), false);
  // m_questions and m_present feed the counts sent above, so both are replaced only after that
  // signal.
  m_questions = ParseDrill(data);
  m_lesson = name;
  // A question cut short still counts: a file of 13 lines gives (13 + 5) / 6 = 3 questions.
  m_present = DrillQuestionsPresent(data);
  // Follows the new m_present, which ShowScore reads to decide whether a score is displayed at
  // all.
  ResetScore();
  EnableDrillButtons(true);
  m_nCurrent = 1;
  UpdateData(false);
  ShowQuestion(1);
}

namespace {

// The longest run of characters with no place to break a line between them
// (no blank, no CJK character, which breaks anywhere).
int LongestUnbrokenRun(const QString& text) {
  // For "ab cde" the run goes 1, 2, 0, 1, 2, 3, so the result is 3; an empty text gives 0.
  int longest = 0, run = 0;
  for (const QChar c : text) {
    if (c.isSpace() || c.unicode() >= 0x2E80) run = 0;
    else longest = std::max(longest, ++run);
  }
  return longest;
}

}  // namespace

// A question wraps at word boundaries. One with a very long run that holds
// no break opportunity (a hand-made or damaged drill file) wraps anywhere
// instead: searching such a run for a word boundary costs time that grows
// with the square of its length, and a 1 MB run would hold the page for
// over a minute, while wrapping anywhere lays it out in linear time.
void ApplyQuestionWrap(QPlainTextEdit& box, const QString& text) {
  constexpr int kLongestWord = 1000;
  // A run of exactly 1000 characters still wraps at word boundaries; 1001 switches the mode.
  box.setWordWrapMode(LongestUnbrokenRun(text) > kLongestWord ? QTextOption::WrapAnywhere
                                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void CChoiceDrillPage::ShowQuestion(int n) {
  // A number outside the drill leaves the question on show and m_shown as they were.
  if (n < 1 || n > kDrillQuestions) return;
  const DrillQuestion& q = m_questions[static_cast<size_t>(n - 1)];
  m_shown = n;
  if (m_question) {
    const QString text = cp936::toText(q.text);
    // Emptied first: a new wrap mode lays out again what the box holds.
    m_question->clear();
    ApplyQuestionWrap(*m_question, text);
    m_question->setPlainText(text);
  }
  for (size_t i = 0; i < m_options.size(); ++i) {
    if (!m_options[i]) continue;
    m_options[i]->setText(cp936::toText(q.options[i]));
    m_options[i]->setChecked(false);
  }
  // The buttons come up released, but a question answered earlier gets its marks back from m_last.
  ShowMarks(n);
}

void CChoiceDrillPage::ResetScore() {
  m_first.fill(-1);
  m_last.fill(-1);
  m_finished = false;
  m_outcome.clear();
  ShowScore();
}

int CChoiceDrillPage::firstPick(int n) const {
  return (n >= 1 && n <= kDrillQuestions) ? m_first[static_cast<size_t>(n - 1)] : -1;
}

int CChoiceDrillPage::rightCount() const {
  int right = 0;
  // Stops at m_present, which DrillQuestionsPresent caps at 30, so the index stays inside the
  // arrays. With key A, picking C and then A leaves m_first at 2, and the question does not count
  // as right.
  for (int n = 1; n <= m_present; ++n) {
    const int first = m_first[static_cast<size_t>(n - 1)];
    if (first >= 0 && IsRightOption(m_questions[static_cast<size_t>(n - 1)], first)) ++right;
  }
  return right;
}

int CChoiceDrillPage::wrongCount() const {
  int wrong = 0;
  for (int n = 1; n <= m_present; ++n) {
    const int first = m_first[static_cast<size_t>(n - 1)];
    // A key that names no option makes whatever was picked first count as wrong, so right plus
    // wrong equals the number of questions answered.
    if (first >= 0 && !IsRightOption(m_questions[static_cast<size_t>(n - 1)], first)) ++wrong;
  }
  return wrong;
}

QString CChoiceDrillPage::ScoreText(int right, int answered) {
  // Each arg call fills the lowest-numbered place marker left, so the order of the calls matters.
  return LoadString(IDS_DRILL_SCORE).arg(right).arg(answered);
}

QString CChoiceDrillPage::SummaryText(int right, int wrong, int notAnswered) {
  return LoadString(IDS_DRILL_END).arg(right).arg(wrong).arg(notAnswered);
}

void CChoiceDrillPage::ShowMarks(int n) {
  using Mark = COptionButton::Mark;
  const int last = (n >= 1 && n <= kDrillQuestions) ? m_last[static_cast<size_t>(n - 1)] : -1;
  const int answer =
      (n >= 1 && n <= kDrillQuestions) ? RightOption(m_questions[static_cast<size_t>(n - 1)]) : -1;
  for (int i = 0; i < 4; ++i) {
    COptionButton* o = m_options[static_cast<size_t>(i)];
    if (!o) continue;
    Mark m = Mark::None;
    // With key B and a latest pick of C, C becomes Wrong, B becomes Answer, and A and D stay None.
    // Without a valid key answer is -1, and just the picked option is marked.
    if (last >= 0 && n <= m_present) {
      if (i == last) m = (i == answer) ? Mark::Right : Mark::Wrong;
      else if (i == answer && last != answer) m = Mark::Answer;
    }
    o->setMark(m);
  }
}

void CChoiceDrillPage::ShowScore() {
  const int right = rightCount(), wrong = wrongCount();
  // The second figure is questions answered, not questions present: 7 right and 3 wrong give 7 and
  // 10.
  if (auto* l = item<QLabel>(IDC_SCORE))
    l->setText(m_present > 0 ? ScoreText(right, right + wrong) : QString());
  if (auto* l = item<QLabel>(IDC_RESULT)) {
    QString text = m_outcome;
    if (m_finished)
      text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) +
              SummaryText(right, wrong, notAnsweredCount());
    l->setText(text);
  }
}

void CChoiceDrillPage::OnCommand(int id) {
  switch (id) {
    case IDC_NEXT: OnNext(); break;
    case IDC_PREVIOUS: OnPrevious(); break;
    case IDC_OPTION_A:
    case IDC_OPTION_B:
    case IDC_OPTION_C:
    case IDC_OPTION_D: {
      // Relies on the four option ids being consecutive and in letter order: 1059 - 1057 = 2,
      // option C.
      const int letter = id - IDC_OPTION_A;
      CheckRadioInGroup(m_options[static_cast<size_t>(letter)],
                        {m_options[0], m_options[1], m_options[2], m_options[3]});
      OnPick(letter);
      break;
    }
    default: break;
  }
}

void CChoiceDrillPage::OnNext() {
  // The limit is the fixed 30 rather than m_present, so in a short file one can page on to blank
  // questions.
  if (m_nCurrent < 1 || m_nCurrent > kDrillQuestions - 1) return;
  ++m_nCurrent;
  UpdateData(false);
  ShowQuestion(m_nCurrent);
}

void CChoiceDrillPage::OnPrevious() {
  if (m_nCurrent < 2 || m_nCurrent > kDrillQuestions) return;
  --m_nCurrent;
  UpdateData(false);
  ShowQuestion(m_nCurrent);
}

IFeedbackSounds* CChoiceDrillPage::sounds() const { return m_sounds ? m_sounds : ProgramSounds(); }

void CChoiceDrillPage::OnPick(int letter) {
  // If m_nCurrent is 45 while question 7 is on show, the pick goes to question 7. Before a
  // question has been shown m_shown is 0, and nothing is recorded.
  const int q = (m_nCurrent >= 1 && m_nCurrent <= kDrillQuestions) ? m_nCurrent : m_shown;
  const bool right = q >= 1 && IsRightOption(m_questions[static_cast<size_t>(q - 1)], letter);
  if (q >= 1 && q <= m_present) {
    // The first pick on a question is its answer; later ones only move the marks.
    const size_t i = static_cast<size_t>(q - 1);
    if (m_first[i] < 0) m_first[i] = letter;
    m_last[i] = letter;
    const int answer = RightOption(m_questions[i]);
    if (right) m_outcome = LoadString(IDS_DRILL_RIGHT).arg(q);
    else if (answer >= 0) m_outcome = LoadString(IDS_DRILL_WRONG_ANSWER_IS).arg(q).arg(QChar('A' + answer));
    else m_outcome = LoadString(IDS_DRILL_WRONG).arg(q);
    ShowMarks(q);
    bool allAnswered = true;
    for (int n = 0; n < m_present; ++n) allAnswered = allAnswered && m_first[static_cast<size_t>(n)] >= 0;
    // A pick on the last question ends the drill even with earlier ones open; 20 right and 5 wrong
    // out of 30 then leave 5 not answered.
    const bool justFinished = !m_finished && (q == m_present || allAnswered);
    // Set before ShowScore so that the summary appears with this pick. It stays set until
    // ResetScore, so later picks update the figures without a second signal.
    if (justFinished) m_finished = true;
    ShowScore();
    if (justFinished) emit drillEnded(m_lesson, rightCount(), wrongCount(), notAnsweredCount(), true);
  } else if (q >= 1) {
    // Past the end of the file the key is empty, so the pick is not right; it is neither stored
    // nor marked.
    m_outcome = LoadString(IDS_DRILL_NOT_COUNTED).arg(q);
    ShowScore();
  }
  // A new sound cuts off the one before it, so feedback never stacks.
  if (IFeedbackSounds* s = sounds()) {
    s->StopSound();
    s->PlaySoundAsync(right ? kRightSound : kWrongSound);
  }
  // Comes last because it changes the current question. The outcome text stays up, since
  // ShowQuestion leaves that label alone. On question 30 OnNext returns and the page stays.
  if (right) OnNext();
}

void CChoiceDrillPage::OnNumberTyped() {
  UpdateData(true);
  // Runs on each edit: typing 12 shows question 1 after the first digit and question 12 after the
  // second.
  if (m_nCurrent >= 1 && m_nCurrent <= kDrillQuestions) ShowQuestion(m_nCurrent);
}
