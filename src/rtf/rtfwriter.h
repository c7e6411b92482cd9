#pragma once
// Our RTF writer: what a QTextDocument holds, as RTF that our reader, the
// Windows rich edit control and word processors read back the same.
//
// The header is {\rtf1\ansi\ansicpg936\deff0 with a font table (every font
// declared with the GBK character set, localised names as GBK bytes) and a
// colour table. Text is ASCII as it is, Chinese as \'xx pairs of its GBK
// bytes, and \uN? for characters that GBK cannot hold. Tables are written as
// \trowd rows; pictures keep the bytes they were read with, and pictures of
// the document's own (pasted or made) are written as \pngblip.
#include <QByteArray>

class QFont;
class QTextDocument;

namespace rtf {

QByteArray Write(const QTextDocument& doc);
// The same, with defaultFont written as the document's default font in place
// of the one the document shows (a box shows its text zoomed).
QByteArray Write(const QTextDocument& doc, const QFont& defaultFont);

// The font the writer names \f0 and gives text without a font of its own.
inline constexpr const char* kDefaultFontUtf8 = "宋体";

}  // namespace rtf
