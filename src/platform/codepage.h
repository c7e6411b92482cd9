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

}  // namespace cp936
