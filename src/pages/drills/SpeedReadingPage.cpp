#include "pages/drills/SpeedReadingPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>

#include "pages/drills/DrillControls.h"
#include "pages/drills/WordCount.h"
#include "widgets/EmbossButton.h"
#include "widgets/RtfEdit.h"
#include "library/LessonPaths.h"
#include "platform/file.h"
#include "platform/timers.h"
#include "platform/strings.h"

CSpeedReadingPage::CSpeedReadingPage(QWidget* parent) : CPropertyViewPage(IDD, parent) {
  BindControl(IDC_STOP, m_btnStop);
  BindControl(IDC_START, m_btnStart);
  BindControl(IDC_PASSAGE, m_passage);
  BindControl(IDC_RATE_SLIDER, m_slider);
  m_timers = new WindowTimers(this, [this](int id) { OnTimer(id); });
}

bool CSpeedReadingPage::OnInitDialog() {
  m_activity = item<QProgressBar>(IDC_ACTIVITY);
  if (m_passage) {
    m_passage->SetReadOnly(true);
    m_passage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  if (m_slider) connect(m_slider, &CSliderCtrl::releasedCapture, this, [this] { OnSliderReleased(); });
  if (auto* box = item<QLineEdit>(IDC_RATE)) {
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    // Only the user's typing counts as a change; transfers from the page do not.
    connect(box, &QLineEdit::textEdited, this, [this] { OnRateTyped(); });
    connect(box, &QLineEdit::editingFinished, this, [this] { CommitTypedRate(); });
  }
  return CPropertyViewPage::OnInitDialog();
}

void CSpeedReadingPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_RATE, m_nRate);
  DDV_MinMaxInt(dx, m_nRate, kMinRate, kMaxRate);
}

void CSpeedReadingPage::OnInitialUpdate() {
  CPropertyViewPage::OnInitialUpdate();
  if (m_slider) {
    m_slider->setRange(kMinRate, kMaxRate);
    m_slider->setValue(kMinRate);
  }
  m_nRate = kMinRate;
  if (m_activity) m_activity->setRange(0, kActivitySteps);
  UpdateData(false);
  if (m_passage) ApplyReadingStyle(*m_passage);
  m_bPacing = false;
}

bool CSpeedReadingPage::OnKillActive() {
  StopPacing();
  return CPropertyViewPage::OnKillActive();
}

void CSpeedReadingPage::LoadLesson(const QByteArray& name) {
  if (!m_passage) return;
  if (!WithFileErrorsReported(
          [&] { LoadRtfFile(*m_passage, lesson::SpeedPassage(name), RtfOpen::MustExist); }))
    return;
  ScrollToTop(*m_passage);
  StopPacing();
  m_lesson = name;
  ShowReached(QString());
}

void CSpeedReadingPage::ShowReached(const QString& text) {
  if (auto* l = item<QLabel>(IDC_REACHED)) l->setText(text);
}

QString CSpeedReadingPage::ReachedText(int reached, int chosen) {
  return LoadString(IDS_REACHED_RATE).arg(reached).arg(chosen);
}

void CSpeedReadingPage::StopPacing() {
  if (m_bPacing) {
    m_timers->KillTimer(kPageTurnTimer);
    m_timers->KillTimer(kActivityTimer);
  }
  m_bPacing = false;
}

void CSpeedReadingPage::OnCommand(int id) {
  if (id == IDC_START) OnStart();
  else if (id == IDC_STOP) StopPacing();
}

void CSpeedReadingPage::OnStart() {
  CommitTypedRate();
  StopPacing();
  if (!m_passage) return;
  const int first = m_passage->GetFirstVisibleLine();
  const int count = m_passage->GetLineCount();
  if (count - first <= kScreenLines) return;
  QList<QByteArray> screen;
  for (int line = first; line < first + kScreenLines; ++line) screen.append(m_passage->GetLine(line));
  // The period is worked out once, from the screenful on show now.
  const int period = PageTurnTimerMs(CountWords(screen), m_nRate);
  m_bPacing = true;
  m_startLine = first;
  m_startRate = m_nRate;
  m_clock.start();
  ShowReached(QString());
  m_timers->SetTimer(kPageTurnTimer, period);
  m_timers->SetTimer(kActivityTimer, kActivityPeriod);
}

void CSpeedReadingPage::OnTimer(int id) {
  if (id == kPageTurnTimer) TurnPage();
  else if (id == kActivityTimer) StepActivity();
}

void CSpeedReadingPage::TurnPage() {
  if (!m_passage) return;
  m_passage->LineScroll(kScreenLines, 0);
  const int first = m_passage->GetFirstVisibleLine();
  if (m_passage->GetLineCount() - first <= kScreenLines) {
    m_bPacing = false;
    m_timers->KillTimer(kPageTurnTimer);
    m_timers->KillTimer(kActivityTimer);
    // The passage is at its end: the words paged past since the start, in
    // the time they took.
    QList<QByteArray> read;
    for (int line = m_startLine; line < first; ++line) read.append(m_passage->GetLine(line));
    m_wordsPaced = CountWords(read);
    m_reachedRate = ReachedRate(m_wordsPaced, m_clock.elapsed());
    ShowReached(ReachedText(m_reachedRate, m_startRate));
    emit passageFinished(m_lesson, m_startRate, m_reachedRate);
  }
}

void CSpeedReadingPage::StepActivity() {
  if (!m_activity) return;
  const int p = m_activity->value() < 0 ? 0 : m_activity->value();
  m_activity->setValue((p + kActivitySteps + 1) % kActivitySteps);
}

void CSpeedReadingPage::OnRateTyped() {
  // A rate is typed a digit at a time, and its first digits alone are
  // usually below 60: a rate in range is taken at once, anything else waits
  // for the end of the typing (Enter, leaving the box, or Start), where it is
  // validated with the platform's messages.
  bool ok = false;
  const int v = item<QLineEdit>(IDC_RATE)->text().toInt(&ok);
  if (ok && v >= kMinRate && v <= kMaxRate) {
    m_nRate = v;
    m_bRatePending = false;
    if (m_slider) m_slider->setValue(m_nRate);
    return;
  }
  m_bRatePending = true;
}

void CSpeedReadingPage::CommitTypedRate() {
  if (!m_bRatePending) return;
  m_bRatePending = false;
  UpdateData(true);
  // The typed rate stands even when it is out of range; the slider shows it
  // within its range.
  if (m_slider) m_slider->setValue(m_nRate);
}

void CSpeedReadingPage::OnSliderReleased() {
  m_bRatePending = false;
  m_nRate = m_slider->value();
  UpdateData(false);
}
