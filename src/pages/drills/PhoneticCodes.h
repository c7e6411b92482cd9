#pragma once
// The phonetic fields of the word lists are written in the character codes
// of a Chinese phonetic font. This turns them into Unicode IPA, to be drawn
// in a font that holds the IPA symbols.
#include <QByteArray>
#include <QString>

// The face the converted fields are drawn in.
inline constexpr const char* kIpaFontFamily = "DejaVu Sans";

// The IPA text of a phonetic field. Each code of the font's table becomes
// its symbol; every other ASCII byte stands for itself; bytes of 0x80 and
// above (none are in use) are shown as GBK text.
QString PhoneticToIpa(const QByteArray& codes);

// The symbol a code stands for, or a null QChar when the code has no entry.
QChar PhoneticSymbol(char code);
