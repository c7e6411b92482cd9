#pragma once
// Where and how a vocabulary card is drawn: the texts with their faces,
// colours and top-left points, the two rules and the icon's place, for a
// page of a given client width. The page paints what this lays out.
#include <QColor>
#include <QFont>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>
#include <limits>
#include <vector>

struct WordEntry;

struct CardText {
  QFont font;
  QColor color;
  QPoint topLeft;
  QString text;  // as drawn: possibly shortened with an ellipsis
  QRect bounds;  // the text's advance width by its character cell
};

struct CardLayout {
  std::vector<CardText> texts;
  QLine rule1, rule2;
  QPoint iconAt;
  static constexpr int kIconSize = 32;
  static constexpr int kRuleWidth = 2;
  static constexpr QRgb kRuleColor = 0xff3a8c73;  // RGB(58,140,115)
};

// How the card measures its texts: by the installed fonts, unless a caller
// (a test) gives metrics of its own, so that a layout can be checked the same
// on every machine whatever fonts it has.
class CardMetrics {
 public:
  virtual ~CardMetrics() = default;
  // The character cell's height (ascent + descent) of f.
  virtual int Height(const QFont& f) const;
  virtual int Advance(const QFont& f, const QString& text) const;
  // text shortened with an ellipsis to at most width pixels.
  virtual QString Elided(const QFont& f, const QString& text, int width) const;
  // The installed fonts' metrics.
  static const CardMetrics& Installed();
};

// A font whose character cell (ascent + descent) is cell pixels high, as a
// font made with a positive height is; families in order of preference.
QFont CellFont(const QStringList& families, int cell, const CardMetrics& m = CardMetrics::Installed());

// What the card says about where it is: the unit's name and the card's
// place in the unit ("3 / 48" for position 2 of 48). Drawn in the free room
// above the second rule, right of the icon: the name at the rule's start,
// the counter ending at the rule's end. An empty name or a count of 0 draws
// nothing.
struct CardCaption {
  QString unit;
  int position = -1;  // 0-based
  int count = 0;
};
inline constexpr int kCaptionTop = 320;
inline constexpr int kCaptionCell = 18;
inline constexpr QRgb kCaptionColor = 0xff787878;  // RGB(120,120,120)
// The counter's text: position + 1, a blank, "/", a blank, the count.
QString CardCounterText(int position, int count);

// The card of word w on a page clientWidth pixels wide. Each text sits at its
// place on the card; one that is too wide for the room up to the next column
// (or the page's right edge) is drawn smaller, down to 70 % of its size, and
// only then shortened with an ellipsis; a long headword pushes its
// transcription to the right. So no text overlaps another or leaves the page.
// An empty phonetic field draws no slashes. The related entries are laid
// out one row each down from the icon, as far as clientHeight: rows that
// start at or below it would not show on the page, and a word may carry
// any number of them.
CardLayout LayoutCard(const WordEntry& w, int clientWidth, const CardCaption& caption = {},
                      const CardMetrics& m = CardMetrics::Installed(),
                      int clientHeight = std::numeric_limits<int>::max());
