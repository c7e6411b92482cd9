/*
 * Shows the words of one loaded unit as cards and moves through them by timer or by button.
 * Position, order and shuffle together select a word in CurrentWordIndex, which painting, speech
 * and the moves share. A move notes the index before it, changes the position, repaints and hands
 * the old index to OnCardChanged, which cuts off speech and may start the new word. Painting
 * counts the cards seen, and FinishUnit reports the counts before they are reset. Review flags
 * gather in memory and reach the user's file through WriteReviewList.
 */
#include "pages/drills/VocabularyPage.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <cstdlib>
#include <ctime>

#include "pages/drills/CardLayout.h"
#include "pages/drills/DrillControls.h"
#include "pages/drills/ReviewBranchHost.h"
#include "widgets/EmbossButton.h"
#include "pages/framework/PropertyView.h"
#include "media/SoundBuffer.h"
#include "media/SoundPlayer.h"
#include "widgets/BalloonWnd.h"
#include "library/LessonPaths.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/strings.h"
#include "platform/syscolors.h"
#include "platform/timers.h"
#include "platform/settings.h"

namespace {

// The window icon stands in when the resource cannot be loaded. It may be null as well, so
// DrawCard tests the result.
QPixmap AppIcon() {
  QPixmap pm(QStringLiteral(":/res/images/icon_128.png"));
  if (pm.isNull()) pm = QApplication::windowIcon().pixmap(CardLayout::kIconSize, CardLayout::kIconSize);
  return pm;
}

}  // namespace

CVocabularyPage::CVocabularyPage(QWidget* parent) : CPropertyViewPage(IDD, parent) {
  BindControl(IDC_INTERVAL, m_slider);
  BindControl(IDC_NEXT, m_btnNext);
  BindControl(IDC_PREVIOUS, m_btnPrevious);
  BindControl(IDC_PRONOUNCE, m_btnPronounce);
  m_timers = new WindowTimers(this, [this](int id) { OnTimer(id); });
}

// LoadLesson sets flags in memory only, so this write keeps those of the last user. Before any
// initial update m_reviewUser is empty and nothing is written.
CVocabularyPage::~CVocabularyPage() { WriteReviewList(); }

bool CVocabularyPage::OnInitDialog() {
  m_nSpeakEach = AppSettings::SpeakEachCard() ? 1 : 0;  // shown by the first UpdateData(false)
  if (m_slider) connect(m_slider, &CSliderCtrl::releasedCapture, this, [this] { OnSliderReleased(); });
  return CPropertyViewPage::OnInitDialog();
}

void CVocabularyPage::DoDataExchange(CDataExchange* dx) {
  DDX_Radio(dx, IDC_AUTO, m_nMode);
  DDX_Radio(dx, IDC_SEQUENTIAL, m_nOrder);
  DDX_Check(dx, IDC_LOOP, m_nLoop);
  DDX_Check(dx, IDC_SPEAK_EACH, m_nSpeakEach);
}

void CVocabularyPage::OnInitialUpdate() {
  // A new sign-in: what the previous user studied is theirs.
  FinishUnit();
  CPropertyViewPage::OnInitialUpdate();
  m_nLoop = 0;
  m_nOrder = 0;
  m_nMode = 0;
  if (m_btnNext) m_btnNext->setEnabled(false);
  if (m_btnPrevious) m_btnPrevious->setEnabled(false);
  // Auto mode is on again, so its slider is usable again.
  if (m_slider) m_slider->setEnabled(true);
  UpdateData(false);
  if (m_slider) m_slider->setRange(kMinInterval, kMaxInterval);
  m_timers->SetTimer(kCardTimer, kMinInterval);

  // A new sign-in: the units the previous user opened go into that user's
  // list, and none of them into the next user's.
  if (!m_reviewUser.isEmpty()) WriteReviewList();
  // Must come after the write above, which still needs the previous user's flags and name.
  m_flags.reset();
  m_reviewUser = UserName();
  const QByteArray path = lesson::ReviewList(m_reviewUser);
  QByteArray data;
  // modeCreate with modeNoTruncate makes a missing list and keeps the content of an existing one.
  // On failure the flags stay empty and no branch is added.
  if (!WithFileErrorsReported(
          [&] { data = ReadWholeFile(path, CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate); }))
    return;
  ReadReviewList(data, m_flags);
  if (IReviewBranchHost* host = FindReviewHost()) host->AddReviewBranch(path);
}

// The host is found by its interface, so any ancestor may implement it. The result is null when
// none does, and the caller tests for that.
IReviewBranchHost* CVocabularyPage::FindReviewHost() const {
  // The frame is the top of the view's parent chain.
  for (QWidget* w = GetView() ? static_cast<QWidget*>(GetView()) : parentWidget(); w; w = w->parentWidget())
    if (auto* host = dynamic_cast<IReviewBranchHost*>(w)) return host;
  return dynamic_cast<IReviewBranchHost*>(window());
}

void CVocabularyPage::WriteReviewList() {
  if (m_reviewUser.isEmpty()) return;
  const QByteArray path = lesson::ReviewList(m_reviewUser);
  WithFileErrorsReported([&] {
    // Units already in the file stay in it even when it could not be read at
    // the start, so that writing never loses a unit.
    ReviewFlags flags = m_flags;
    if (PathExists(path)) {
      try {
        // Reading only sets bits, so the result is a union: unit 3 in memory and unit 7 in the
        // file are both saved.
        ReadReviewList(ReadWholeFile(path), flags);
      } catch (const FileError&) {
      }
    }
    SaveFileAtomic(path, FormatReviewList(flags));
  });
}

void CVocabularyPage::LoadLesson(const QByteArray& entryText) {
  // This and the next call work on the old unit and its spoken word, so they run before anything
  // is replaced.
  FinishUnit();
  CutOffSpeech();
  const int u = UnitNumber(entryText);
  // "Vexa_12" gives 12 and sets bit 11. The range test matters because bitset::set throws beyond
  // its size. The flag is set before the file is read, so a unit that fails to read is flagged
  // too.
  if (u >= 1 && u <= kReviewUnits) m_flags.set(static_cast<size_t>(u - 1));
  // Emptied before the read, so that a failed read leaves no card of the previous unit.
  m_words = WordList();
  m_shuffle.clear();
  m_unit = entryText;
  QByteArray data;
  m_unitRead = WithFileErrorsReported([&] { data = ReadWholeFile(lesson::WordUnit(entryText)); });
  if (m_unitRead) m_words = ParseWordList(data);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  m_shuffle = ShuffleOrder(m_words.count(), [] { return std::rand(); });
  m_pos = 0;
  m_seen.assign(static_cast<size_t>(m_words.count()), false);
  m_cardsSeen = 0;
  m_wordsSpoken = 0;
  RepaintIfShown();
  OnCardChanged(-1, true);
}

void CVocabularyPage::FinishUnit() {
  if (!m_unit.isEmpty() && m_cardsSeen > 0) emit wordUnitStudied(m_unit, m_cardsSeen, m_wordsSpoken);
  // The fill keeps the vector's size, so paintEvent can go on indexing it. A card still on show
  // counts again at its next paint.
  std::fill(m_seen.begin(), m_seen.end(), false);
  m_cardsSeen = 0;
  m_wordsSpoken = 0;
}

bool CVocabularyPage::OnKillActive() {
  FinishUnit();
  CutOffSpeech();
  return CPropertyViewPage::OnKillActive();
}

CardCaption CVocabularyPage::Caption() const {
  CardCaption c;
  c.unit = cp936::toText(m_unit);
  if (!m_words.empty()) {
    c.position = m_pos;
    c.count = m_words.count();
  }
  return c;
}

void CVocabularyPage::Pronounce() {
  const int index = CurrentWordIndex();
  if (index < 0) return;
  // Comes before m_speakingWord is set below, because cutting off clears it.
  CutOffSpeech();
  // The speaker is made at the first request and then kept, so its two signals are connected just
  // once.
  if (!m_speaker) {
    m_speaker = new speech::CSpeaker(m_speakerOptions, this);
    connect(m_speaker, &speech::CSpeaker::spoken, this, &CVocabularyPage::OnSpoken);
    connect(m_speaker, &speech::CSpeaker::failed, this, &CVocabularyPage::OnSpeechFailed);
  }
  m_speakingWord = m_words.words[static_cast<size_t>(index)].headword;
  m_speaker->Speak(cp936::toText(m_speakingWord));
}

void CVocabularyPage::CutOffSpeech() {
  if (m_speaker) m_speaker->Cancel();
  // The sound is stopped only if it carries this word as its name; any other sound plays on.
  if (!m_speakingWord.isEmpty() && CurrentSound() == m_speakingWord) StopSound();
  m_speakingWord.clear();
}

void CVocabularyPage::OnSpoken(int request, const speech::Audio& audio) {
  // Drops a late answer: one from an older request, or one whose word was cut off when its card
  // went away.
  if (!m_speaker || request != m_speaker->lastRequest() || m_speakingWord.isEmpty()) return;
  m_speechProblem.clear();
  PlaySoundBufferAsync(speech::WavFile(audio), m_speakingWord);
  // Counted when playback is started, so failed and cut-off requests add nothing.
  ++m_wordsSpoken;
  emit wordSpoken(m_speakingWord);
}

void CVocabularyPage::OnSpeechFailed(int request, const QString& why) {
  if (!m_speaker || request != m_speaker->lastRequest()) return;
  m_speechProblem = why;
  m_speakingWord.clear();
  QWidget* b = GetDlgItem(IDC_PRONOUNCE);
  // The reason is already stored by now, so a hidden page loses only the balloon.
  if (!b || !isVisible()) return;
  // Below the button, as wide as a third of the page.
  const QPoint at = b->mapToGlobal(QPoint(b->width() / 2, b->height()));
  const QSize base = baseUnits();
  ShowBalloon(at.x(), at.y(), QRect(0, 0, qMax(240, width() / 3), height()), base.width() + 5, base.height(),
              cp936::fromText(why), font(), 5, false);
}

void CVocabularyPage::OnCardChanged(int previousIndex, bool byTimerOrLoad) {
  const int index = CurrentWordIndex();
  // Without loop, a tick on the last of 10 cards moves from index 9 to 9 and ends here, so the
  // word is not spoken again on each tick. A load passes -1 and true and always gets through.
  if (index == previousIndex && !(byTimerOrLoad && previousIndex < 0)) return;
  CutOffSpeech();
  // A change of order passes false, so it ends the old word without speaking the new one, even in
  // auto mode.
  if (byTimerOrLoad && m_nMode == 0 && m_nSpeakEach != 0 && index >= 0 && IsShown()) Pronounce();
}

// In sequential order the position is the word index. Otherwise it goes through the shuffle: with
// {2, 0, 1}, position 0 shows word 2. Whatever falls out of range becomes -1, so callers may index
// m_words with any result that is not negative.
int CVocabularyPage::CurrentWordIndex() const {
  if (m_words.empty()) return -1;
  int index = m_pos;
  if (m_nOrder > 0)
    index = (m_pos >= 0 && m_pos < static_cast<int>(m_shuffle.size())) ? m_shuffle[static_cast<size_t>(m_pos)]
                                                                       : -1;
  return (index >= 0 && index < m_words.count()) ? index : -1;
}

bool CVocabularyPage::IsShown() const {
  CPropertyView* v = GetView();
  return v && v->GetPage(v->GetActiveIndex()) == this;
}

void CVocabularyPage::RepaintIfShown() {
  if (IsShown()) update();
}

void CVocabularyPage::OnCommand(int id) {
  switch (id) {
    case IDC_AUTO:
    case IDC_MANUAL:
      // The buttons are set first, since OnAuto and OnManual read the mode back from them with
      // UpdateData(true).
      CheckRadioInGroup(item<QAbstractButton>(id),
                        {item<QAbstractButton>(IDC_AUTO), item<QAbstractButton>(IDC_MANUAL)});
      if (id == IDC_AUTO) OnAuto();
      else OnManual();
      break;
    case IDC_SEQUENTIAL:
    case IDC_RANDOM: {
      // Taken before UpdateData changes m_nOrder; afterwards the old card's index could no longer
      // be worked out.
      const int before = CurrentWordIndex();
      CheckRadioInGroup(item<QAbstractButton>(id),
                        {item<QAbstractButton>(IDC_SEQUENTIAL), item<QAbstractButton>(IDC_RANDOM)});
      UpdateData(true);
      // The position stays; the card on show becomes the other order's word there.
      RepaintIfShown();
      OnCardChanged(before, false);
      break;
    }
    case IDC_LOOP: UpdateData(true); break;
    case IDC_SPEAK_EACH:
      UpdateData(true);
      AppSettings::SetSpeakEachCard(m_nSpeakEach != 0);
      break;
    case IDC_NEXT: OnNext(); break;
    case IDC_PREVIOUS: OnPrevious(); break;
    case IDC_PRONOUNCE: Pronounce(); break;
    default: break;
  }
}

// Mirror of OnManual: the slider is usable while the timer runs, the Next and Previous buttons
// while it does not.
void CVocabularyPage::OnAuto() {
  m_timers->SetTimer(kCardTimer, m_slider ? m_slider->value() : kMinInterval);
  UpdateData(true);
  if (m_slider) m_slider->setEnabled(true);
  if (m_btnNext) m_btnNext->setEnabled(false);
  if (m_btnPrevious) m_btnPrevious->setEnabled(false);
}

void CVocabularyPage::OnManual() {
  UpdateData(true);
  m_timers->KillTimer(kCardTimer);
  if (m_slider) m_slider->setEnabled(false);
  if (m_btnNext) m_btnNext->setEnabled(true);
  if (m_btnPrevious) m_btnPrevious->setEnabled(true);
}

void CVocabularyPage::OnNext() {
  if (m_words.empty()) return;
  const int before = CurrentWordIndex();
  m_pos = NextPosition(m_pos, m_words.count(), m_nLoop != 0);
  RepaintIfShown();
  OnCardChanged(before, false);
}

void CVocabularyPage::OnPrevious() {
  if (m_words.empty()) return;
  const int before = CurrentWordIndex();
  m_pos = PrevPosition(m_pos, m_words.count(), m_nLoop != 0);
  RepaintIfShown();
  OnCardChanged(before, false);
}

// The same step as OnNext, but it passes true, which lets OnCardChanged speak the new card.
void CVocabularyPage::OnTimer(int id) {
  if (id != kCardTimer || m_words.empty()) return;
  const int before = CurrentWordIndex();
  m_pos = NextPosition(m_pos, m_words.count(), m_nLoop != 0);
  RepaintIfShown();
  OnCardChanged(before, true);
}

// Restarts the wait in full at the new interval. m_slider needs no test, as this is connected only
// when the slider exists.
void CVocabularyPage::OnSliderReleased() {
  m_timers->KillTimer(kCardTimer);
  m_timers->SetTimer(kCardTimer, m_slider->value());
}

void CVocabularyPage::paintEvent(QPaintEvent* e) {
  CPropertyViewPage::paintEvent(e);
  const int index = CurrentWordIndex();
  if (index < 0) {
    // A unit that was read but holds no word says so where its card would be.
    if (m_unitRead && m_words.empty() && !m_unit.isEmpty()) {
      QPainter p(this);
      p.setFont(CellFont({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")}, 22));
      p.setPen(QColor(0, 100, 180));
      p.drawText(QPoint(60, 105 + 22), EmptyUnitText(m_unit));
    }
    return;
  }
  // Cards count when painted, not when moved to, so those passed while the page is hidden are left
  // out. The index is the word's, not the position's, so a word met in both orders counts once.
  if (!m_seen[static_cast<size_t>(index)]) {
    m_seen[static_cast<size_t>(index)] = true;
    ++m_cardsSeen;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  DrawCard(p, m_words.words[static_cast<size_t>(index)]);
}

QString CVocabularyPage::EmptyUnitText(const QByteArray& unit) {
  return LoadString(IDS_EMPTY_UNIT).arg(cp936::toText(unit));
}

void CVocabularyPage::DrawCard(QPainter& p, const WordEntry& w) {
  const CardLayout card = LayoutCard(w, width(), Caption(), CardMetrics::Installed(), height());
  p.setBackgroundMode(Qt::TransparentMode);
  for (const CardText& t : card.texts) {
    p.setFont(t.font);
    p.setPen(t.color);
    // drawText wants the baseline while the layout gives the top edge, so the ascent is added: top
    // 100 with ascent 18 draws at 118.
    p.drawText(QPoint(t.topLeft.x(), t.topLeft.y() + QFontMetrics(t.font).ascent()), t.text);
  }
  p.setPen(QPen(QColor(CardLayout::kRuleColor), CardLayout::kRuleWidth, Qt::SolidLine));
  p.drawLine(card.rule1);
  const QPixmap icon = AppIcon();
  if (!icon.isNull())
    p.drawPixmap(QRect(card.iconAt, QSize(CardLayout::kIconSize, CardLayout::kIconSize)), icon);
  p.drawLine(card.rule2);
}
