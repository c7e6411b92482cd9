#pragma once
// The program's strings are bytes in the Chinese Windows code page 936 (GBK).
// These two functions are the only place where such bytes become text to show
// and where typed text becomes bytes again.
#include <QByteArray>
#include <QString>

namespace cp936 {

// Decodes CP936 bytes. Four-byte GB18030 sequences (which fromText writes for
// characters that CP936 cannot hold) decode to those characters, so that text
// survives a write and a read. Invalid bytes become U+FFFD.
QString toText(const QByteArray& bytes);

// Encodes text as CP936; a character CP936 cannot hold is written as its
// GB18030 sequence instead of being lost.
QByteArray fromText(const QString& text);

// True when every character of text has a CP936 code.
bool canEncode(const QString& text);

// The structure of GBK text, as the platform's multi-byte string functions
// walk it: a lead byte (0x81 to 0xFE) followed by a trail byte (0x40 to 0xFE
// but 0x7F) is one double-byte character, whatever the trail byte is (0x5C,
// the backslash, included); a GB18030 four-byte sequence (lead, digit, lead,
// digit) is one character; every other byte stands alone.
inline bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
inline bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
// The length in bytes (1, 2 or 4) of the character that starts at i.
qsizetype charLength(const QByteArray& bytes, qsizetype i);
// A lead byte with no trail byte after it (at the end, or before a byte
// that cannot be a trail byte): half a character.
bool isLoneLead(const QByteArray& bytes, qsizetype i);
// The index of the first single-byte c at or after from that is a character
// of its own (never the trail byte of a double-byte character), or -1.
qsizetype indexOfChar(const QByteArray& bytes, char c, qsizetype from = 0);

}  // namespace cp936
