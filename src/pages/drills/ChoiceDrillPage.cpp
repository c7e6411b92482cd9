#include "pages/drills/ChoiceDrillPage.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

#include "media/SoundPlayer.h"
#include "pages/drills/DrillControls.h"
#include "widgets/EmbossButton.h"
#include "platform/codepage.h"
#include "platform/file.h"

namespace {
constexpr const char* kRightSound = "excellnt.wav";
constexpr const char* kWrongSound = "error.wav";
}  // namespace

CChoiceDrillPage::CChoiceDrillPage(QWidget* parent) : CPropertyViewPage(IDD, parent) {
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
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number));
    // Only the user's typing counts as a change; transfers from the page do not.
    connect(number, &QLineEdit::textEdited, this, [this] { OnNumberTyped(); });
  }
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
  CPropertyViewPage::OnInitialUpdate();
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
  if (!WithFileErrorsReported([&] { data = ReadWholeFile("grammar\\" + name + ".tst"); })) return;
  m_questions = ParseDrill(data);
  EnableDrillButtons(true);
  m_nCurrent = 1;
  UpdateData(false);
  ShowQuestion(1);
}

void CChoiceDrillPage::ShowQuestion(int n) {
  if (n < 1 || n > kDrillQuestions) return;
  const DrillQuestion& q = m_questions[static_cast<size_t>(n - 1)];
  m_shown = n;
  if (m_question) m_question->setPlainText(cp936::toText(q.text));
  for (size_t i = 0; i < m_options.size(); ++i) {
    if (!m_options[i]) continue;
    m_options[i]->setText(cp936::toText(q.options[i]));
    m_options[i]->setChecked(false);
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
      const int letter = id - IDC_OPTION_A;
      CheckRadioInGroup(m_options[static_cast<size_t>(letter)], {m_options[0], m_options[1], m_options[2], m_options[3]});
      OnPick(letter);
      break;
    }
    default: break;
  }
}

void CChoiceDrillPage::OnNext() {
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
  const int q = (m_nCurrent >= 1 && m_nCurrent <= kDrillQuestions) ? m_nCurrent : m_shown;
  const bool right = q >= 1 && IsRightOption(m_questions[static_cast<size_t>(q - 1)], letter);
  // A new sound cuts off the one before it, so feedback never stacks.
  if (IFeedbackSounds* s = sounds()) {
    s->StopSound();
    s->PlaySoundAsync(right ? kRightSound : kWrongSound);
  }
  if (right) OnNext();
}

void CChoiceDrillPage::OnNumberTyped() {
  UpdateData(true);
  if (m_nCurrent >= 1 && m_nCurrent <= kDrillQuestions) ShowQuestion(m_nCurrent);
}
