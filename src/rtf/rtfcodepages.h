#pragma once
// Code pages of RTF text: the code page of a font character set, and the
// decoding of text bytes in a code page (including the symbol fonts, whose
// bytes stand for the signs they draw).
#include <QString>
#include <QStringDecoder>
#include <memory>
#include <vector>
#include <unordered_map>

namespace rtf::detail {

// Symbol fonts have no code page; their bullets are mapped to the signs they draw.
constexpr int kSymbolCodepage = 42;
constexpr int kWingdingsCodepage = 43;

// Code page of a font character set (\fcharset); 0 for the document's own.
int CodepageOfCharset(int charset);

// The sign a symbol font draws for byte b (cp: kSymbolCodepage or kWingdingsCodepage).
char16_t SymbolChar(int cp, unsigned char b);

// Decoders of the code pages met in one document, made once each.
class Decoders {
 public:
  // Appends the text of n bytes in code page cp to out. False when what it
  // appended holds no character below U+0020 and none that is no text of a
  // paragraph (ASCII without controls, or GBK pairs and such ASCII).
  bool append(QString& out, int cp, const char* p, qsizetype n);

 private:
  // Returns whether what it appended may hold a character below U+0020 or
  // one that is no text of a paragraph.
  bool appendDecoded(QString& out, int cp, const char* p, qsizetype n);
  static void appendCp1252(QString& out, const char* p, qsizetype n);
  bool appendGbkPairs(QString& out, const char* p, qsizetype n, bool& controls);
  QStringDecoder* decoder(int cp);

  std::unordered_map<int, std::unique_ptr<QStringDecoder>> m_cache;
  const char16_t* m_gbk = nullptr;  // the table of GBK pairs, once looked up
};

}  // namespace rtf::detail
