// The 93 word units of the demo library, made by scripts/demo/make_words.py
// from the CET-4 word list: every unit is there, reads with the page's own
// reader, holds the count it says, and every phonetic field turns back into
// the IPA of the word list (or the fallback the generator states).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

#include "pages/drills/PhoneticCodes.h"
#include "pages/drills/WordList.h"
#include "platform/codepage.h"

namespace {

QString SourceDir() {
  return qEnvironmentVariable("DRAVIK_SOURCE_DIR", QStringLiteral(DRAVIK_SOURCE_DIR_DEFAULT));
}

QByteArray ReadSourceFile(const QString& rel) {
  QFile f(SourceDir() + "/" + rel);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

struct ListWord {
  QString ipa;
  int row = 0;
};

// headword -> IPA and row of the word list the units are made from.
QHash<QString, ListWord> WordListIpa(int* rows) {
  QHash<QString, ListWord> out;
  const QList<QByteArray> lines = ReadSourceFile("scripts/demo/data/cet4-words.tsv").split('\n');
  *rows = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines[i].isEmpty()) continue;
    const QStringList cols = QString::fromUtf8(lines[i]).split('\t');
    if (cols.size() < 2) continue;
    out.insert(cols[0], {cols[1], (*rows)++});
  }
  return out;
}

// The IPA a phonetic field should read back as: the generator writes the
// short open o (no code in the font) as the open o.
QString ExpectedIpa(QString ipa) { return ipa.replace(QChar(0x0252), QChar(0x0254)); }

QByteArray Unit(int n) { return ReadSourceFile(QStringLiteral("content/demo/words/Vexa_%1.zk").arg(n)); }

}  // namespace

TEST(DemoWordUnits, AllUnitsHoldTheWholeListInOrderWithTheirPhonetics) {
  int rows = 0;
  const QHash<QString, ListWord> list = WordListIpa(&rows);
  ASSERT_GT(rows, 3000) << "scripts/demo/data/cet4-words.tsv missing or short";

  int total = 0, minSize = INT_MAX, maxSize = 0, related = 0, expectedRow = 0;
  for (int n = 1; n <= kReviewUnits; ++n) {
    const QByteArray data = Unit(n);
    ASSERT_FALSE(data.isEmpty()) << "Vexa_" << n << ".zk is missing";
    const WordList units = ParseWordList(data);
    // The count on the first line is the number of words the file holds.
    const int said = data.left(data.indexOf('\r')).toInt();
    EXPECT_EQ(units.count(), said) << "Vexa_" << n;
    // And the file ends right after its last word: the related-entry counts
    // are right too (each word has six lines plus three per related entry).
    int lines = 1;
    for (const WordEntry& w : units.words) lines += 6 + 3 * static_cast<int>(w.related.size());
    EXPECT_EQ(data.count("\r\n"), lines) << "Vexa_" << n;
    EXPECT_EQ(data.count('\n'), data.count("\r\n")) << "bare LF in Vexa_" << n;

    for (const WordEntry& w : units.words) {
      const QString head = cp936::toText(w.headword);
      ASSERT_TRUE(list.contains(head)) << head.toStdString() << " of Vexa_" << n << " is not in the list";
      // The units keep the list's order.
      EXPECT_EQ(list[head].row, expectedRow++) << head.toStdString();
      EXPECT_EQ(PhoneticToIpa(w.phonetic), ExpectedIpa(list[head].ipa)) << head.toStdString();
      for (const RelatedEntry& r : w.related) {
        ++related;
        const QString text1 = cp936::toText(r.text1);
        const QString ipa = list.contains(text1) ? list[text1].ipa : QString();
        EXPECT_EQ(PhoneticToIpa(r.phonetic), ExpectedIpa(ipa))
            << head.toStdString() << ": " << text1.toStdString();
      }
      // Phonetic fields are font codes: ASCII only.
      for (char c : w.phonetic) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << head.toStdString();
      EXPECT_FALSE(w.detail1.contains('?')) << head.toStdString();
    }
    total += units.count();
    minSize = std::min(minSize, units.count());
    maxSize = std::max(maxSize, units.count());
  }
  EXPECT_EQ(total, rows);
  EXPECT_LE(maxSize - minSize, 1);
  EXPECT_GT(related, 100);
  // Nothing beyond the units the catalogue offers.
  EXPECT_TRUE(Unit(kReviewUnits + 1).isEmpty());
}

// Both directions on a table of words: the generator's codes in the unit
// files (IPA to codes) and the page's reading of them (codes to IPA).
TEST(DemoWordUnits, PhoneticCodesBothWaysOnATableOfWords) {
  struct Case {
    const char* word;
    const char* codes;  // as the generator must write them
    const char* ipa;    // as the page must read them back (UTF-8)
  };
  const Case cases[] = {
      {"against", "E5^einst", "əˈɡeinst"},            // ə, ˈ, ɡ
      {"part", "pB:t", "pɑːt"},                       // ɑ, ː
      {"author", "5C:WE", "ˈɔːθə"},                   // ɔ, θ
      {"congress", "5kCN^res", "ˈkɔŋɡres"},           // ŋ; ɒ written as ɔ (fallback)
      {"public", "5pQblik", "ˈpʌblik"},               // ʌ
      {"although", "C:l5Tou", "ɔːlˈðou"},             // ð
      {"decision", "di5siVEn", "diˈsiʒən"},           // ʒ
      {"nation", "5neiFEn", "ˈneiʃən"},               // ʃ
      {"permanently", "5p\\:mEntli", "ˈpɜːməntli"},   // ɜ
      {"share", "FZE", "ʃɛə"},                        // ɛ
      {"education", "7edju5keiFEn", "ˌedjuˈkeiʃən"},  // ˌ
      {"lead", "li:d; led", "liːd; led"},             // alternatives stand as they are
      {"conduct", "5kCndQkt; -dEkt", "ˈkɔndʌkt; -dəkt"},
      {"granddaughter", "5^rAndC:tE(r)", "ˈɡrændɔːtə(r)"},
  };
  QHash<QString, QByteArray> fields;
  for (int n = 1; n <= kReviewUnits; ++n)
    for (const WordEntry& w : ParseWordList(Unit(n)).words)
      fields.insert(cp936::toText(w.headword), w.phonetic);
  int listed = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(PhoneticToIpa(c.codes), QString::fromUtf8(c.ipa)) << c.word;
    if (!fields.contains(c.word)) continue;
    ++listed;
    EXPECT_EQ(fields[c.word], QByteArray(c.codes)) << c.word;
  }
  EXPECT_EQ(listed, static_cast<int>(std::size(cases)));
  // Secondary stress has two codes, the open o two: both read the same.
  EXPECT_EQ(PhoneticToIpa("7"), PhoneticToIpa("9"));
  EXPECT_EQ(PhoneticToIpa("C"), PhoneticToIpa("R"));
}
