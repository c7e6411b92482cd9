// The text of a file written as it is read (WritePlainText): the same bytes
// as PlainText gives, in blocks of whole characters, and no more writing
// after a write fails.
#include <QList>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include "rtf/rtfreader.h"

namespace {

// Enough paragraphs, rows and characters outside the BMP (surrogate pairs)
// for many blocks, so that block edges fall in every kind of place.
QByteArray longFile() {
  QByteArray r = "{\\rtf1\\ansi\\ansicpg936\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 x;}}\\f0 ";
  for (int i = 0; i < 6000; ++i) {
    r += "line " + QByteArray::number(i) + " \\'d6\\'d0\\u-10179?\\u-8704?";
    r += QByteArray(i % 37, 'w');
    if (i % 7 == 0) r += "\\line ";
    if (i % 50 == 0)
      r += "\\par\\trowd\\cellx1000\\cellx2000\\intbl A\\u-10179?\\cell\\u-8704?B\\cell\\row\\pard ";
    r += (i % 3 ? "\\par " : " ");
  }
  return r + "}";
}

TEST(WritePlainText, SameBytesAsPlainTextInBlocksOfWholeCharacters) {
  for (const QByteArray& file : {longFile(), QByteArray("{\\rtf1 a\\par b}"), QByteArray()}) {
    QList<QByteArray> blocks;
    const bool ok = rtf::WritePlainText(file, [&](QByteArrayView b) {
      blocks.append(b.toByteArray());
      return true;
    });
    EXPECT_TRUE(ok);
    QByteArray all;
    for (const QByteArray& b : blocks) {
      // Each block decodes on its own: no character is cut in two.
      QStringDecoder utf8(QStringDecoder::Utf8);
      const QString decoded = utf8.decode(b);
      EXPECT_FALSE(utf8.hasError());
      EXPECT_FALSE(decoded.contains(QChar::ReplacementCharacter));
      all += b;
    }
    EXPECT_EQ(all, rtf::PlainText(file).toUtf8());
    if (file.size() > 100000) EXPECT_GT(blocks.size(), 2);
  }
}

TEST(WritePlainText, StopsAtTheFirstFailedWrite) {
  int calls = 0;
  const bool ok = rtf::WritePlainText(longFile(), [&](QByteArrayView) {
    ++calls;
    return false;
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(calls, 1);
}

}  // namespace
