#include "pages/drills/CardLayout.h"

#include <QFontMetrics>
#include <algorithm>

#include "pages/drills/PhoneticCodes.h"
#include "pages/drills/WordList.h"
#include "platform/codepage.h"

namespace {

// "Arial" stands first as the card asks for it; where it is missing the
// metric-compatible and the common sans faces follow, and the CJK face draws
// the Chinese of the detail lines.
QStringList TextFamilies() {
  return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
          QStringLiteral("WenQuanYi Micro Hei")};
}
QStringList PhoneticFamilies() {
  return {QString::fromLatin1(kIpaFontFamily), QStringLiteral("WenQuanYi Micro Hei")};
}

// The gap kept between a text and the next thing to its right.
constexpr int kGap = 12;
constexpr double kMinShrink = 0.7;

QString Slashed(const QByteArray& phonetic) {
  if (phonetic.isEmpty()) return {};
  return QStringLiteral("/ ") + PhoneticToIpa(phonetic) + QStringLiteral(" /");
}

// Lays out text with its top-left corner at (x, y) within x .. right; an
// empty text takes no place.
void Place(CardLayout& card, const CardMetrics& m, QFont font, QColor color, int x, int y,
           const QString& text, int right) {
  if (text.isEmpty()) return;
  const int room = right - x;
  int w = m.Advance(font, text);
  QString shown = text;
  if (w > room) {
    const int px = font.pixelSize();
    const int fitted = qMax(qRound(px * kMinShrink), room > 0 ? int(px * double(room) / w) : 1);
    font.setPixelSize(qMax(1, fitted));
    w = m.Advance(font, text);
    if (w > room) {
      shown = m.Elided(font, text, qMax(0, room));
      w = m.Advance(font, shown);
    }
  }
  if (shown.isEmpty()) return;
  card.texts.push_back({font, color, QPoint(x, y), shown, QRect(x, y, w, m.Height(font))});
}

}  // namespace

int CardMetrics::Height(const QFont& f) const { return QFontMetrics(f).height(); }

int CardMetrics::Advance(const QFont& f, const QString& text) const {
  return QFontMetrics(f).horizontalAdvance(text);
}

QString CardMetrics::Elided(const QFont& f, const QString& text, int width) const {
  return QFontMetrics(f).elidedText(text, Qt::ElideRight, width);
}

const CardMetrics& CardMetrics::Installed() {
  static const CardMetrics installed;
  return installed;
}

QFont CellFont(const QStringList& families, int cell, const CardMetrics& m) {
  QFont f;
  f.setFamilies(families);
  f.setWeight(QFont::Normal);
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(cell);
  const int h = m.Height(f);
  if (h > 0 && h != cell) f.setPixelSize(qMax(1, qRound(double(cell) * cell / h)));
  return f;
}

QString CardCounterText(int position, int count) {
  return QStringLiteral("%1 / %2").arg(position + 1).arg(count);
}

CardLayout LayoutCard(const WordEntry& w, int clientWidth, const CardCaption& caption, const CardMetrics& m,
                      int clientHeight) {
  CardLayout card;
  const int textRight = clientWidth - kGap;
  const QColor blue(0, 100, 180);

  // The headword may reach as far as leaves room for its transcription.
  const QFont phoneticFont = CellFont(PhoneticFamilies(), 30, m);
  const QString phonetic = Slashed(w.phonetic);
  const int phoneticWidth = m.Advance(phoneticFont, phonetic);
  Place(card, m, CellFont(TextFamilies(), 40, m), Qt::black, 60, 105, cp936::toText(w.headword),
        qMax(310 - kGap, textRight - phoneticWidth - kGap));
  const int headEnd = card.texts.empty() ? 60 : card.texts.back().bounds.right() + 1;
  Place(card, m, phoneticFont, QColor(140, 140, 60), qMax(310, headEnd + kGap), 113, phonetic, textRight);

  Place(card, m, CellFont(TextFamilies(), 25, m), Qt::black, 60, 175, cp936::toText(w.detail1), textRight);
  const QFont small = CellFont(TextFamilies(), 22, m);
  Place(card, m, small, blue, 60, 235, cp936::toText(w.detail2), textRight);
  Place(card, m, small, blue, 60, 265, cp936::toText(w.detail3), textRight);

  const QFont smallPhonetic = CellFont(PhoneticFamilies(), 22, m);
  // Rows below the page are not laid out: the loop ends at the first one.
  constexpr int kRelatedTop = 385, kRelatedPitch = 30;
  const size_t rows =
      clientHeight <= kRelatedTop
          ? 0
          : std::min(w.related.size(), size_t(clientHeight - kRelatedTop - 1) / kRelatedPitch + 1);
  for (size_t i = 0; i < rows; ++i) {
    const RelatedEntry& r = w.related[i];
    const int y = kRelatedTop + kRelatedPitch * static_cast<int>(i);
    Place(card, m, small, blue, 80, y, cp936::toText(r.text1), 220 - kGap);
    Place(card, m, small, blue, 400, y, cp936::toText(r.text2), textRight);
    Place(card, m, smallPhonetic, blue, 220, y, Slashed(r.phonetic), 400 - kGap);
  }

  const int ruleEnd = qMin(clientWidth, 600);
  // Unit and counter in the room above the second rule, right of the icon.
  const QFont captionFont = CellFont(TextFamilies(), kCaptionCell, m);
  const QColor captionColor(kCaptionColor);
  int unitRight = ruleEnd;
  if (caption.count > 0 && caption.position >= 0) {
    const QString counter = CardCounterText(caption.position, caption.count);
    const int cw = m.Advance(captionFont, counter);
    const int x = qMax(100, ruleEnd - cw);
    Place(card, m, captionFont, captionColor, x, kCaptionTop, counter, qMax(ruleEnd, x + cw));
    unitRight = x - kGap;
  }
  Place(card, m, captionFont, captionColor, 100, kCaptionTop, caption.unit, unitRight);

  card.rule1 = QLine(50, 150, ruleEnd, 150);
  card.iconAt = QPoint(60, 325);
  card.rule2 = QLine(100, 345, ruleEnd, 345);
  return card;
}
