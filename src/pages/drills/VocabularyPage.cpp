#include "pages/drills/VocabularyPage.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <cstdlib>
#include <ctime>

#include "pages/drills/DrillControls.h"
#include "pages/drills/PhoneticCodes.h"
#include "pages/drills/ReviewBranchHost.h"
#include "pages/framework/EmbossButton.h"
#include "pages/framework/PropertyView.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/strings.h"
#include "platform/syscolors.h"
#include "platform/timers.h"

namespace {

// The card's faces. "Arial" stands first as the card asks for it; where it is
// missing the metric-compatible and the common sans faces follow, and the CJK
// face draws the Chinese of the detail lines.
QStringList TextFamilies() {
  return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
          QStringLiteral("WenQuanYi Micro Hei")};
}
QStringList PhoneticFamilies() {
  return {QString::fromLatin1(kIpaFontFamily), QStringLiteral("WenQuanYi Micro Hei")};
}

// A font whose character cell (ascent + descent) is cell pixels high, as a
// font made with a positive height is.
QFont CellFont(const QStringList& families, int cell) {
  QFont f;
  f.setFamilies(families);
  f.setWeight(QFont::Normal);
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(cell);
  const int h = QFontMetrics(f).height();
  if (h > 0 && h != cell) f.setPixelSize(qMax(1, qRound(double(cell) * cell / h)));
  return f;
}

// The gap kept between a text and the next thing to its right.
constexpr int kGap = 12;
// A text too wide for its place is drawn smaller, down to this share of its
// size, and only then shortened with an ellipsis, so that no text of the
// card overlaps another or runs off the page.
constexpr double kMinShrink = 0.7;

// Draws text with its top-left corner at (x, y), within x .. right; returns
// the x where the text ends.
int DrawTextAt(QPainter& p, QFont font, QColor color, int x, int y, const QString& text, int right) {
  if (text.isEmpty()) return x;
  const int room = right - x;
  QFontMetrics fm(font);
  int w = fm.horizontalAdvance(text);
  QString shown = text;
  if (room > 0 && w > room) {
    const int px = font.pixelSize();
    const int fitted = qMax(qRound(px * kMinShrink), int(px * double(room) / w));
    font.setPixelSize(qMax(1, fitted));
    fm = QFontMetrics(font);
    w = fm.horizontalAdvance(text);
    if (w > room) {
      shown = fm.elidedText(text, Qt::ElideRight, room);
      w = fm.horizontalAdvance(shown);
    }
  }
  p.setFont(font);
  p.setPen(color);
  p.drawText(QPoint(x, y + fm.ascent()), shown);
  return x + w;
}

QString Slashed(const QByteArray& phonetic) { return QStringLiteral("/ ") + PhoneticToIpa(phonetic) + QStringLiteral(" /"); }

QPixmap AppIcon() {
  QPixmap pm(QStringLiteral(":/res/images/icon_128.png"));
  if (pm.isNull()) pm = QApplication::windowIcon().pixmap(32, 32);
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

CVocabularyPage::~CVocabularyPage() { WriteReviewList(); }

bool CVocabularyPage::OnInitDialog() {
  if (m_slider) connect(m_slider, &CSliderCtrl::releasedCapture, this, [this] { OnSliderReleased(); });
  return CPropertyViewPage::OnInitDialog();
}

void CVocabularyPage::DoDataExchange(CDataExchange* dx) {
  DDX_Radio(dx, IDC_AUTO, m_nMode);
  DDX_Radio(dx, IDC_SEQUENTIAL, m_nOrder);
  DDX_Check(dx, IDC_LOOP, m_nLoop);
}

QByteArray CVocabularyPage::ReviewListPath(const QByteArray& userName) {
  return userName + "_Folder\\" + cp936::fromText(LoadString(IDS_REVIEW_FILE));
}

void CVocabularyPage::OnInitialUpdate() {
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

  m_reviewUser = UserName();
  const QByteArray path = ReviewListPath(m_reviewUser);
  QByteArray data;
  if (!WithFileErrorsReported([&] { data = ReadWholeFile(path, CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate); }))
    return;
  ReadReviewList(data, m_flags);
  if (IReviewBranchHost* host = FindReviewHost()) host->AddReviewBranch(path);
}

IReviewBranchHost* CVocabularyPage::FindReviewHost() const {
  // The frame is the top of the view's parent chain.
  for (QWidget* w = GetView() ? static_cast<QWidget*>(GetView()) : parentWidget(); w; w = w->parentWidget())
    if (auto* host = dynamic_cast<IReviewBranchHost*>(w)) return host;
  return dynamic_cast<IReviewBranchHost*>(window());
}

void CVocabularyPage::WriteReviewList() {
  if (m_reviewUser.isEmpty()) return;
  const QByteArray path = ReviewListPath(m_reviewUser);
  WithFileErrorsReported([&] {
    // Units already in the file stay in it even when it could not be read at
    // the start, so that writing never loses a unit.
    ReviewFlags flags = m_flags;
    if (PathExists(path)) {
      try {
        ReadReviewList(ReadWholeFile(path), flags);
      } catch (const FileError&) {
      }
    }
    SaveFileAtomic(path, FormatReviewList(flags));
  });
}

void CVocabularyPage::LoadLesson(const QByteArray& entryText) {
  const int u = UnitNumber(entryText);
  if (u >= 1 && u <= kReviewUnits) m_flags.set(static_cast<size_t>(u - 1));
  m_words = WordList();
  m_shuffle.clear();
  QByteArray data;
  if (WithFileErrorsReported([&] { data = ReadWholeFile("words\\" + entryText + ".zk"); })) m_words = ParseWordList(data);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  m_shuffle = ShuffleOrder(m_words.count(), [] { return std::rand(); });
  m_pos = 0;
  RepaintIfShown();
}

int CVocabularyPage::CurrentWordIndex() const {
  if (m_words.empty()) return -1;
  int index = m_pos;
  if (m_nOrder > 0) index = (m_pos >= 0 && m_pos < static_cast<int>(m_shuffle.size())) ? m_shuffle[static_cast<size_t>(m_pos)] : -1;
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
      CheckRadioInGroup(item<QAbstractButton>(id), {item<QAbstractButton>(IDC_AUTO), item<QAbstractButton>(IDC_MANUAL)});
      if (id == IDC_AUTO) OnAuto();
      else OnManual();
      break;
    case IDC_SEQUENTIAL:
    case IDC_RANDOM:
      CheckRadioInGroup(item<QAbstractButton>(id), {item<QAbstractButton>(IDC_SEQUENTIAL), item<QAbstractButton>(IDC_RANDOM)});
      UpdateData(true);
      // The position stays; the card on show becomes the other order's word there.
      RepaintIfShown();
      break;
    case IDC_LOOP: UpdateData(true); break;
    case IDC_NEXT: OnNext(); break;
    case IDC_PREVIOUS: OnPrevious(); break;
    case IDC_PRONOUNCE: break;  // no sound source for words
    default: break;
  }
}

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
  m_pos = NextPosition(m_pos, m_words.count(), m_nLoop != 0);
  RepaintIfShown();
}

void CVocabularyPage::OnPrevious() {
  if (m_words.empty()) return;
  m_pos = PrevPosition(m_pos, m_words.count(), m_nLoop != 0);
  RepaintIfShown();
}

void CVocabularyPage::OnTimer(int id) {
  if (id != kCardTimer) return;
  OnNext();
}

void CVocabularyPage::OnSliderReleased() {
  m_timers->KillTimer(kCardTimer);
  m_timers->SetTimer(kCardTimer, m_slider->value());
}

void CVocabularyPage::paintEvent(QPaintEvent* e) {
  CPropertyViewPage::paintEvent(e);
  const int index = CurrentWordIndex();
  if (index < 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  DrawCard(p, m_words.words[static_cast<size_t>(index)]);
}

void CVocabularyPage::DrawCard(QPainter& p, const WordEntry& w) {
  const int right = width();
  const int textRight = right - kGap;
  const QColor blue(0, 100, 180);

  // Headword, and its transcription beside it; a long headword pushes the
  // transcription to its right instead of running under it.
  const int headEnd = DrawTextAt(p, CellFont(TextFamilies(), 40), Qt::black, 60, 105, cp936::toText(w.headword), textRight);
  const int phonX = qMax(310, headEnd + kGap);
  DrawTextAt(p, CellFont(PhoneticFamilies(), 30), QColor(140, 140, 60), phonX, 113, Slashed(w.phonetic), textRight);

  DrawTextAt(p, CellFont(TextFamilies(), 25), Qt::black, 60, 175, cp936::toText(w.detail1), textRight);
  const QFont small = CellFont(TextFamilies(), 22);
  DrawTextAt(p, small, blue, 60, 235, cp936::toText(w.detail2), textRight);
  DrawTextAt(p, small, blue, 60, 265, cp936::toText(w.detail3), textRight);

  const QFont smallPhonetic = CellFont(PhoneticFamilies(), 22);
  for (size_t i = 0; i < w.related.size(); ++i) {
    const RelatedEntry& r = w.related[i];
    const int y = 385 + 30 * static_cast<int>(i);
    DrawTextAt(p, small, blue, 80, y, cp936::toText(r.text1), 220 - kGap);
    DrawTextAt(p, small, blue, 400, y, cp936::toText(r.text2), textRight);
    DrawTextAt(p, smallPhonetic, blue, 220, y, Slashed(r.phonetic), 400 - kGap);
  }

  const int ruleEnd = qMin(right, 600);
  p.setPen(QPen(QColor(58, 140, 115), 2, Qt::SolidLine));
  p.drawLine(50, 150, ruleEnd, 150);
  const QPixmap icon = AppIcon();
  if (!icon.isNull()) p.drawPixmap(QRect(60, 325, 32, 32), icon);
  p.drawLine(100, 345, ruleEnd, 345);
}
