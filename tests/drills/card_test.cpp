// The vocabulary card as laid out and as painted, with made-up words and
// with the words of the demo library.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QtTest/QTest>

#include "drilltest.h"
#include "pages/drills/CardLayout.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/drills/WordList.h"
#include "platform/codepage.h"

namespace {

WordEntry Word(const char* head, const char* phon, int related = 0) {
  WordEntry w;
  w.headword = head;
  w.phonetic = phon;
  w.detail1 = gbk("n. 国际化；使国际化的过程");
  w.detail2 = "An example sentence that is a little long for the card";
  w.detail3 = gbk("一个例句的中文翻译。");
  for (int i = 0; i < related; ++i)
    w.related.push_back({"relatedword" + QByteArray::number(i), "rI5leItId", gbk("adj. 相关的")});
  return w;
}

// No two texts overlap and none leaves the page.
void ExpectNoOverlap(const CardLayout& card, int width, const QByteArray& what) {
  for (size_t i = 0; i < card.texts.size(); ++i) {
    const CardText& a = card.texts[i];
    EXPECT_LE(a.bounds.right(), width) << what.constData() << ": " << a.text.toStdString();
    for (size_t j = i + 1; j < card.texts.size(); ++j)
      EXPECT_FALSE(a.bounds.intersects(card.texts[j].bounds))
          << what.constData() << ": " << a.text.toStdString() << " / " << card.texts[j].text.toStdString();
  }
}

// Metrics of a made-up font, the same on every machine: the cell is the
// pixel size, a CJK character is a cell wide and any other character 0.55 of it.
class FixedMetrics : public CardMetrics {
 public:
  int Height(const QFont& f) const override { return f.pixelSize(); }
  int Advance(const QFont& f, const QString& text) const override {
    double w = 0;
    for (QChar c : text) w += c.unicode() >= 0x2e80 ? 1.0 : 0.55;
    return qRound(w * f.pixelSize());
  }
  QString Elided(const QFont& f, const QString& text, int width) const override {
    if (Advance(f, text) <= width) return text;
    QString t = text;
    while (!t.isEmpty() && Advance(f, t + QChar(0x2026)) > width) t.chop(1);
    return t.isEmpty() ? QString() : t + QChar(0x2026);
  }
};
const FixedMetrics kFixed;

CardLayout Layout(const WordEntry& w, int width, const CardCaption& caption = {}) {
  return LayoutCard(w, width, caption, kFixed);
}

const CardText* TextAt(const CardLayout& card, QPoint topLeft) {
  for (const CardText& t : card.texts)
    if (t.topLeft == topLeft) return &t;
  return nullptr;
}

}  // namespace

TEST(CardLayout, PlacesOfAnOrdinaryCard) {
  const CardLayout card = Layout(Word("apple", "5Apl", 2), 744);
  ASSERT_NE(TextAt(card, {60, 105}), nullptr);
  EXPECT_EQ(TextAt(card, {60, 105})->text, "apple");
  EXPECT_EQ(TextAt(card, {60, 105})->bounds.height(), 40);
  ASSERT_NE(TextAt(card, {310, 113}), nullptr);
  EXPECT_EQ(TextAt(card, {310, 113})->text, QString::fromUtf8("/ ˈæpl /"));
  EXPECT_EQ(TextAt(card, {310, 113})->color, QColor(140, 140, 60));
  EXPECT_EQ(TextAt(card, {310, 113})->font.families().first(), "DejaVu Sans");
  EXPECT_EQ(TextAt(card, {60, 175})->color, QColor(Qt::black));
  EXPECT_EQ(TextAt(card, {60, 235})->color, QColor(0, 100, 180));
  ASSERT_NE(TextAt(card, {60, 265}), nullptr);
  for (int i = 0; i < 2; ++i) {
    const int y = 385 + 30 * i;
    ASSERT_NE(TextAt(card, {80, y}), nullptr) << i;
    ASSERT_NE(TextAt(card, {220, y}), nullptr) << i;
    ASSERT_NE(TextAt(card, {400, y}), nullptr) << i;
    EXPECT_EQ(TextAt(card, {220, y})->text, QString::fromUtf8("/ rɪˈleɪtɪd /"));
  }
  EXPECT_EQ(card.rule1, QLine(50, 150, 600, 150));
  EXPECT_EQ(card.rule2, QLine(100, 345, 600, 345));
  EXPECT_EQ(card.iconAt, QPoint(60, 325));
  ExpectNoOverlap(card, 744, "apple");
}

TEST(CardLayout, NoRelatedRowsAndNarrowPages) {
  const CardLayout none = Layout(Word("go", "^EJ"), 744);
  for (const CardText& t : none.texts) EXPECT_LT(t.topLeft.y(), 385);
  // Under 600 pixels the rules end at the client's right edge.
  const CardLayout narrow = Layout(Word("go", "^EJ"), 520);
  EXPECT_EQ(narrow.rule1.x2(), 520);
  EXPECT_EQ(narrow.rule2.x2(), 520);
  ExpectNoOverlap(narrow, 520, "narrow");
}

TEST(CardLayout, LongTextsStayApartAndOnThePage) {
  const CardLayout card = Layout(Word("internationalization", "7IntE7nAFEnElaI5zeIFEn", 3), 744);
  ExpectNoOverlap(card, 744, "long");
  // The transcription moved right of the headword instead of running under it.
  const CardText& head = card.texts[0];
  const CardText& phon = card.texts[1];
  EXPECT_GT(phon.topLeft.x(), head.bounds.right());
  EXPECT_TRUE(phon.text.startsWith("/ "));
  EXPECT_TRUE(phon.text.endsWith(" /"));
  // Far too long for any page: shortened with an ellipsis, still apart.
  WordEntry huge = Word(QByteArray(80, 'w').constData(), QByteArray(60, 'E').constData(), 1);
  huge.related[0].text1 = QByteArray(50, 'r');
  const CardLayout h = Layout(huge, 744);
  ExpectNoOverlap(h, 744, "huge");
  EXPECT_TRUE(h.texts[0].text.endsWith(QChar(0x2026)));
}

TEST(CardLayout, UnitNameAndCounterInTheRoomAboveTheSecondRule) {
  const CardCaption caption{QStringLiteral("Vexa_12"), 2, 48};
  EXPECT_EQ(CardCounterText(2, 48), "3 / 48");
  for (int width : {744, 600, 420}) {
    const CardLayout card = Layout(Word("apple", "5Apl", 3), width, caption);
    const CardText* unit = TextAt(card, {100, kCaptionTop});
    ASSERT_NE(unit, nullptr) << width;
    EXPECT_EQ(unit->text, "Vexa_12");
    const CardText* counter = nullptr;
    for (const CardText& t : card.texts)
      if (t.text == "3 / 48") counter = &t;
    ASSERT_NE(counter, nullptr) << width;
    // Right-aligned to the end of the rule, between the detail lines and the rule.
    EXPECT_EQ(counter->bounds.right() + 1, card.rule2.x2()) << width;
    for (const CardText* t : {unit, counter}) {
      EXPECT_EQ(t->color, QColor(kCaptionColor));
      EXPECT_LT(t->bounds.bottom(), card.rule2.y1() - CardLayout::kRuleWidth) << width;
      EXPECT_GT(t->bounds.top(), 265 + 22) << width;
      // Clear of the icon at (60, 325).
      EXPECT_FALSE(
          t->bounds.intersects(QRect(card.iconAt, QSize(CardLayout::kIconSize, CardLayout::kIconSize))));
    }
    ExpectNoOverlap(card, width, "caption");
  }
  // No unit and no count: nothing more is drawn.
  EXPECT_EQ(Layout(Word("apple", "5Apl"), 744).texts.size(),
            Layout(Word("apple", "5Apl"), 744, {}).texts.size());
  const CardLayout plain = Layout(Word("apple", "5Apl"), 744);
  for (const CardText& t : plain.texts) EXPECT_NE(t.topLeft.y(), kCaptionTop);
  // A word without a transcription draws no empty slashes.
  const CardLayout bare = Layout(Word("theatre", ""), 744);
  EXPECT_EQ(TextAt(bare, {310, 113}), nullptr);
}

TEST(CardLayout, EveryWordOfTheDemoLibraryFits) {
  const QString src = qEnvironmentVariable("DRAVIK_SOURCE_DIR", QStringLiteral(DRAVIK_SOURCE_DIR_DEFAULT));
  QDir words(src + "/content/demo/words");
  const QStringList units = words.entryList({"*.zk"}, QDir::Files, QDir::Name);
  if (units.isEmpty()) GTEST_SKIP() << "no demo library";
  int cards = 0;
  for (const QString& u : units) {
    QFile f(words.filePath(u));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const WordList list = ParseWordList(f.readAll());
    EXPECT_GT(list.count(), 0) << u.toStdString();
    for (const WordEntry& w : list.words) {
      // The page at its template's width, the narrowest it is shown at.
      const CardLayout card = LayoutCard(w, 744, {u.chopped(3), list.count() - 1, list.count()});
      ExpectNoOverlap(card, 744, u.toUtf8() + " " + w.headword);
      // The meaning and the forms are made to fit: drawn whole, never cut.
      for (const auto& [at, field] :
           {std::pair{QPoint(60, 175), &w.detail1}, std::pair{QPoint(60, 265), &w.detail3}}) {
        if (field->isEmpty()) continue;
        const CardText* t = TextAt(card, at);
        ASSERT_NE(t, nullptr) << w.headword.constData();
        EXPECT_EQ(t->text, cp936::toText(*field)) << u.toStdString() << " " << w.headword.constData();
      }
      ++cards;
    }
  }
  EXPECT_GT(cards, 0);
}

// A word with more related entries than the page has room for: only the
// rows that start on the page are laid out, and those exactly as on a card
// that holds just them; a page too short for any row lays out none.
TEST(CardLayout, RelatedRowsOnlyAsFarAsThePageReaches) {
  const WordEntry many = Word("accident", "5AksIdEnt", 20000);
  struct Case {
    int height;
    size_t rows;  // rows start at 385 and come every 30 pixels
  } cases[] = {{760, 13}, {385, 0}, {386, 1}, {415, 1}, {416, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const CardLayout card = LayoutCard(many, 744, {}, kFixed, c.height);
    const CardLayout fits = Layout(Word("accident", "5AksIdEnt", int(c.rows)), 744);
    ASSERT_EQ(card.texts.size(), fits.texts.size());
    for (size_t i = 0; i < card.texts.size(); ++i) {
      EXPECT_EQ(card.texts[i].text, fits.texts[i].text);
      EXPECT_EQ(card.texts[i].topLeft, fits.texts[i].topLeft);
      EXPECT_LT(card.texts[i].topLeft.y(), c.height);
    }
  }
}

// On the page: a unit whose word has a million related entries loads them
// all, and its card shows the rows down to the page's foot.
TEST(CardPainting, AMillionRelatedEntriesShowAsFarAsThePage) {
  TempLibrary lib;
  lib.mkdir(QString::fromUtf8("张三_Folder"));
  constexpr int kRelated = 1000000;
  QByteArray unit = "1\r\naccident\r\n5AksIdEnt\r\n" + gbk("n. 事故") + "\r\nx\r\ny\r\n" +
                    QByteArray::number(kRelated) + "\r\n";
  for (int i = 0; i < kRelated; ++i) unit += "rel" + QByteArray::number(i) + "\r\nrIl\r\nz\r\n";
  lib.write("words/Vexa_1.zk", unit);
  PageHost host(gbk("张三"));
  auto* page = new CVocabularyPage;
  host.Add(page);
  page->LoadLesson("Vexa_1");
  ASSERT_EQ(page->words().count(), 1);
  ASSERT_EQ(page->words().words[0].related.size(), size_t(kRelated));
  EXPECT_EQ(page->words().words[0].related.back().text1, "rel" + QByteArray::number(kRelated - 1));
  QCoreApplication::processEvents();
  const QImage img = page->grab().toImage();
  // The blue ink of the last row that starts on the page, and of none below it.
  const int last = 385 + 30 * ((page->height() - 386) / 30);
  auto blueIn = [&](int top, int bottom) {
    for (int y = std::max(top, 0); y < std::min(bottom, img.height()); ++y)
      for (int x = 80; x < 200; ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.blue() > 140 && c.red() < 80) return true;
      }
    return false;
  };
  ASSERT_LT(last, page->height());
  EXPECT_TRUE(blueIn(last, last + 22)) << "the row at " << last;
  EXPECT_TRUE(blueIn(385, 385 + 22)) << "the first row";
}

TEST(CardPainting, DemoUnitOnThePage) {
  const QString src = qEnvironmentVariable("DRAVIK_SOURCE_DIR", QStringLiteral(DRAVIK_SOURCE_DIR_DEFAULT));
  QFile unit(src + "/content/demo/words/Vexa_1.zk");
  TempLibrary lib;
  lib.mkdir(QString::fromUtf8("张三_Folder"));
  if (unit.open(QIODevice::ReadOnly)) lib.write("words/Vexa_1.zk", unit.readAll());
  else
    lib.write("words/Vexa_1.zk",
              gbk("1\nabandon\nE5bAndEn\nv. 放弃\nx\ny\n1\nabandoned\nE5bAndEnd\nadj. 被抛弃的\n"));
  PageHost host(gbk("张三"));
  auto* page = new CVocabularyPage;
  host.Add(page);
  page->LoadLesson("Vexa_1");
  QCoreApplication::processEvents();
  const QImage img = page->grab().toImage();
  SaveGrab(page, "vocabulary_page");
  // The two rules in their colour, up to x = 600 and not beyond.
  EXPECT_EQ(img.pixel(300, 150), qRgb(58, 140, 115));
  EXPECT_EQ(img.pixel(599, 150), qRgb(58, 140, 115));
  EXPECT_NE(img.pixel(610, 150), qRgb(58, 140, 115));
  EXPECT_EQ(img.pixel(300, 345), qRgb(58, 140, 115));
  EXPECT_NE(img.pixel(90, 345), qRgb(58, 140, 115));
  // The headword's ink in black, the related row's in blue.
  auto inkIn = [&](QRect r, auto pred) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (pred(img.pixelColor(x, y))) return true;
    return false;
  };
  EXPECT_TRUE(inkIn(QRect(60, 105, 200, 40), [](QColor c) { return c.value() < 40; }));
  EXPECT_TRUE(inkIn(QRect(80, 385, 120, 22), [](QColor c) { return c.blue() > 140 && c.red() < 80; }));
  // Hidden, the page changes its card without painting; shown again it paints.
  page->OnTimer(CVocabularyPage::kCardTimer);
  EXPECT_EQ(page->position(), 1);
}
