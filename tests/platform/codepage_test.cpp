/*
 * Checks conversion between code page 936 bytes and QString in both directions, including text GBK
 * cannot hold and input cut off inside a character.
 */
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "testutil.h"

TEST(CodePage, DecodesGbkAndWindowsExtras) {
  EXPECT_EQ(cp936::toText(QByteArray("\xd6\xd0\xce\xc4")), QString::fromUtf8("中文"));
  // 0x80 is the euro sign in code page 936.
  EXPECT_EQ(cp936::toText(QByteArray("\x80")), QString::fromUtf8("€"));
  EXPECT_EQ(cp936::toText(QByteArray("abc")), QStringLiteral("abc"));
}

TEST(CodePage, RoundTripsTextOutsideGbkAsGb18030) {
  const QString text = QString::fromUtf8("音标 ˈæpl θɪŋk 😀 €");
  const QByteArray bytes = cp936::fromText(text);
  // canEncode answers for GBK itself, so it is false here although fromText still gives bytes that
  // toText restores in full.
  EXPECT_FALSE(cp936::canEncode(text));
  EXPECT_EQ(cp936::toText(bytes), text);
  // The GBK part stays plain GBK.
  EXPECT_TRUE(bytes.startsWith(gbk("音标")));
}

TEST(CodePage, EncodesPlainGbk) {
  EXPECT_EQ(cp936::fromText(QString::fromUtf8("用户名")), gbk("用户名"));
  EXPECT_TRUE(cp936::canEncode(QString::fromUtf8("用户名")));
}

TEST(CodePage, TruncatedLeadByteDoesNotCrash) {
  const QString t = cp936::toText(QByteArray("ab\xd6"));
  // What the unfinished last byte decodes to is left open.
  EXPECT_TRUE(t.startsWith("ab"));
}
