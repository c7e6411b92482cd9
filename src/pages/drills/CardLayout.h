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

// A font whose character cell (ascent + descent) is cell pixels high, as a
// font made with a positive height is; families in order of preference.
QFont CellFont(const QStringList& families, int cell);

// The card of word w on a page clientWidth pixels wide. Each text sits at its
// place on the card; one that is too wide for the room up to the next column
// (or the page's right edge) is drawn smaller, down to 70 % of its size, and
// only then shortened with an ellipsis; a long headword pushes its
// transcription to the right. So no text overlaps another or leaves the page.
CardLayout LayoutCard(const WordEntry& w, int clientWidth);
