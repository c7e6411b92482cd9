#include "rtf/rtfwriter.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <variant>

#include "rtf/rtfreader.h"

namespace rtf {
namespace {

constexpr double kTwipsPerPixel = 15.0;
constexpr int kDefaultTableWidth = 8640;  // twips: six inches

int twips(double px) { return int(std::lround(px * kTwipsPerPixel)); }

const char kHex[] = "0123456789abcdef";

void appendHexByte(QByteArray& out, unsigned char b) {
  out += "\\'";
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

class Writer {
 public:
  Writer(const QTextDocument& doc, const QFont& f) : m_doc(doc) {
    // Text without a font or size of its own shows in the document's default
    // font; the file names that font and size, so that the text looks the
    // same wherever it is read again.
    // A document whose default font was never set (not a box's) keeps the
    // file's own default, 宋体 in the reader's size.
    QString family;
    if (f.resolveMask() & (QFont::FamilyResolved | QFont::FamiliesResolved))
      family = f.families().isEmpty() ? f.family() : f.families().first();
    if (family.isEmpty()) family = QString::fromUtf8(kDefaultFontUtf8);
    fontIndex(family);
    if (f.resolveMask() & QFont::SizeResolved) {
      if (f.pointSizeF() > 0) m_defaultHalfPoints = int(std::lround(f.pointSizeF() * 2));
      else if (f.pixelSize() > 0) m_defaultHalfPoints = halfPointsOfPixels(f.pixelSize());
    }
  }

  QByteArray run() {
    QByteArray body;
    body.reserve(4096);
    writeFrame(body, m_doc.rootFrame(), false);

    QByteArray out;
    out.reserve(body.size() + 512);
    out += "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
      out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (m_fontCjk[i] ? "134 " : "0 ");
      appendText(out, m_fonts[i], false, m_fontCjk[i]);
      out += ";}";
    }
    out += "}\r\n";
    if (!m_colors.isEmpty()) {
      out += "{\\colortbl ;";
      for (QRgb c : m_colors) {
        out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
               QByteArray::number(qBlue(c)) + ';';
      }
      out += "}\r\n";
    }
    // Word and the rich edit control name themselves here; LibreOffice reads
    // runs of spaces as written only when some program is named.
    out += "{\\*\\generator Dravik;}\\viewkind4\\uc1";
    // Headers, footers, list pictures and shapes of the file the document was read from.
    for (const QByteArray& g : m_doc.property(kKeptGroupsProperty).value<QByteArrayList>()) {
      out += "\r\n";
      out += g;
    }
    out += "\\pard\\plain\\f0";
    if (m_defaultHalfPoints > 0) out += "\\fs" + QByteArray::number(m_defaultHalfPoints);
    out += ' ';
    out += body;
    out += "}\r\n";
    return out;
  }

 private:
  const QTextDocument& m_doc;
  QStringList m_fonts;
  QList<bool> m_fontCjk;  // declared with the GBK character set
  QHash<QString, int> m_fontIndex;
  bool m_runCjk = true;      // the font of the run being written is a GBK font
  bool m_runSymbol = false;  // ... is a symbol font, whose bytes the reader maps to signs
  QList<QRgb> m_colors;
  QHash<QRgb, int> m_colorIndex;
  QStringEncoder m_gbk{"GBK"};
  int m_defaultHalfPoints = 0;  // size of the default font; 0: none given

  // Pixels as the program lays out its windows: 96 to the inch.
  static int halfPointsOfPixels(double px) { return int(std::lround(px * 72.0 / 96.0 * 2)); }

  int fontIndex(const QString& family) {
    auto it = m_fontIndex.find(family);
    if (it != m_fontIndex.end()) return *it;
    const int i = int(m_fonts.size());
    m_fonts.append(family);
    m_fontCjk.append(isChineseFont(family));
    m_fontIndex.insert(family, i);
    return i;
  }

  // Fonts for Chinese are declared with the GBK character set, so that their
  // text can be GBK bytes; Western fonts with the ANSI one, as word
  // processors write them (a Western font declared as GBK is replaced by a
  // Chinese one on Windows).
  static bool isChineseFont(const QString& family) {
    for (QChar c : family) {
      if (c.unicode() >= 0x80) return true;
    }
    static const char* const names[] = {"sim",       "kai",  "fangsong", "yahei",      "dengxian",
                                        "wenquanyi", "wqy",  "cjk",      "source han", "mingliu",
                                        "gb2312",    "song", "hei",      "yuan",       "ming"};
    const QString lower = family.toLower();
    for (const char* n : names) {
      if (lower.contains(QLatin1StringView(n))) return true;
    }
    return false;
  }

  int colorIndex(QRgb c) {
    c |= 0xFF000000u;
    auto it = m_colorIndex.find(c);
    if (it != m_colorIndex.end()) return *it;
    m_colors.append(c);
    const int i = int(m_colors.size());
    m_colorIndex.insert(c, i);
    return i;
  }

  // Text as RTF: ASCII as it is, GBK characters as \'xx pairs, the rest as
  // \uN?. In document text, tabs, line breaks and non-breaking spaces become
  // their control words.
  void appendText(QByteArray& out, QStringView s, bool body, bool cjk) {
    qsizetype i = 0;
    while (i < s.size()) {
      const char16_t c = s[i].unicode();
      if (c < 0x80) {
        if (c > 0x20 && m_runSymbol && body) {
          // A symbol font's bytes stand for its signs: the document's
          // characters go as \uN, which a reader takes as they are.
          out += "\\u" + QByteArray::number(int(c)) + '?';
        } else if (c == '\\' || c == '{' || c == '}') {
          out += '\\';
          out += char(c);
        } else if (c == '\t') {
          if (body) out += "\\tab ";
        } else if (c == '\n' || c == '\r') {
          if (body) out += "\\line ";
        } else if (c >= 0x20) {
          out += char(c);
        }
        ++i;
        continue;
      }
      if (c == QChar::LineSeparator) {
        if (body) out += "\\line ";
        ++i;
        continue;
      }
      if (c == QChar::Nbsp) {
        out += "\\~";
        ++i;
        continue;
      }
      if (c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator) {
        ++i;
        continue;
      }
      // A run of characters that are neither ASCII nor special.
      qsizetype j = i;
      while (j < s.size()) {
        const char16_t d = s[j].unicode();
        if (d < 0x80 || d == QChar::LineSeparator || d == QChar::Nbsp ||
            d == QChar::ObjectReplacementCharacter || d == QChar::ParagraphSeparator)
          break;
        ++j;
      }
      if (cjk) {
        appendWide(out, s.sliced(i, j - i));
      } else {
        // A Western font's run: characters beyond ASCII as \uN?.
        for (QChar u : s.sliced(i, j - i)) out += "\\u" + QByteArray::number(int(int16_t(u.unicode()))) + '?';
      }
      i = j;
    }
  }

  void appendWide(QByteArray& out, QStringView run) {
    // GBK holds no character beyond the basic plane; a surrogate, paired or
    // not, is written as \uN? (an encoder would hold a lone one back).
    bool surrogates = false;
    for (QChar c : run) surrogates |= c.isSurrogate();
    m_gbk.resetState();
    const QByteArray bytes = surrogates ? QByteArray() : m_gbk.encode(run);
    if (!surrogates && !m_gbk.hasError() && isPlainDoubleByte(bytes)) {
      for (char b : bytes) appendHexByte(out, static_cast<unsigned char>(b));
      return;
    }
    // Character by character: GBK where it can, \uN? where it cannot.
    for (qsizetype i = 0; i < run.size();) {
      const qsizetype len =
          (run[i].isHighSurrogate() && i + 1 < run.size() && run[i + 1].isLowSurrogate()) ? 2 : 1;
      const QStringView one = run.sliced(i, len);
      QByteArray b;
      bool ok = false;
      if (!one[0].isSurrogate()) {
        QStringEncoder e("GBK");
        b = e.encode(one);
        ok = !e.hasError() && isPlainDoubleByte(b);
      }
      if (ok) {
        for (char x : b) appendHexByte(out, static_cast<unsigned char>(x));
      } else {
        for (QChar u : one) {
          out += "\\u" + QByteArray::number(int(int16_t(u.unicode()))) + '?';
        }
      }
      i += len;
    }
  }

  // GBK bytes without ASCII bytes in them: every byte is a lead or trail
  // byte of a double-byte character, or the single-byte euro sign.
  static bool isPlainDoubleByte(const QByteArray& b) {
    for (qsizetype i = 0; i < b.size(); ++i) {
      const unsigned char x = static_cast<unsigned char>(b[i]);
      if (x == 0x80) continue;
      if (x < 0x81 || x == 0xFF || i + 1 >= b.size()) return false;
      const unsigned char y = static_cast<unsigned char>(b[i + 1]);
      if (y < 0x40 || y == 0x7F || y == 0xFF) return false;
      ++i;
    }
    return true;
  }

  QByteArray charProps(const QTextCharFormat& f) {
    QByteArray p;
    QString family;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) family = families.first();
    const int font = family.isEmpty() ? 0 : fontIndex(family);
    m_runCjk = m_fontCjk[font];
    m_runSymbol = m_fonts[font].compare(u"Symbol", Qt::CaseInsensitive) == 0 ||
                  m_fonts[font].contains(u"Wingdings", Qt::CaseInsensitive);
    p += "\\f" + QByteArray::number(font);
    int halfPoints = m_defaultHalfPoints;
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
      halfPoints = int(std::lround(f.fontPointSize() * 2));
    else if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
      halfPoints = halfPointsOfPixels(f.intProperty(QTextFormat::FontPixelSize));
    if (halfPoints > 0) p += "\\fs" + QByteArray::number(halfPoints);
    if (f.fontWeight() >= QFont::DemiBold) p += "\\b";
    if (f.fontItalic()) p += "\\i";
    if (f.fontUnderline()) p += "\\ul";
    if (f.fontStrikeOut()) p += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) p += "\\super";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) p += "\\sub";
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
      p += "\\cf" + QByteArray::number(colorIndex(f.foreground().color().rgb()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
      p += "\\highlight" + QByteArray::number(colorIndex(f.background().color().rgb()));
    return p;
  }

  static QByteArray paraProps(const QTextBlockFormat& f, bool inTable) {
    QByteArray p = "\\pard";
    if (inTable) p += "\\intbl";
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) p += "\\qc";
    else if (a & Qt::AlignRight) p += "\\qr";
    else if (a & Qt::AlignJustify) p += "\\qj";
    if (int v = twips(f.leftMargin())) p += "\\li" + QByteArray::number(v);
    if (int v = twips(f.rightMargin())) p += "\\ri" + QByteArray::number(v);
    if (int v = twips(f.textIndent())) p += "\\fi" + QByteArray::number(v);
    if (int v = twips(f.topMargin())) p += "\\sb" + QByteArray::number(v);
    if (int v = twips(f.bottomMargin())) p += "\\sa" + QByteArray::number(v);
    switch (f.lineHeightType()) {
      case QTextBlockFormat::ProportionalHeight:
        if (f.lineHeight() > 0 && std::lround(f.lineHeight()) != 100)
          p += "\\sl" + QByteArray::number(int(std::lround(f.lineHeight() * 240 / 100))) + "\\slmult1";
        break;
      case QTextBlockFormat::FixedHeight:
        if (f.lineHeight() > 0) p += "\\sl-" + QByteArray::number(twips(f.lineHeight())) + "\\slmult0";
        break;
      case QTextBlockFormat::MinimumHeight:
        if (f.lineHeight() > 0) p += "\\sl" + QByteArray::number(twips(f.lineHeight())) + "\\slmult0";
        break;
      default: break;
    }
    return p + ' ';
  }

  void writePicture(QByteArray& out, const QTextImageFormat& f) {
    QByteArray tag = f.property(PictTag).toByteArray();
    QByteArray data = f.property(PictData).toByteArray();
    int picw = f.intProperty(PictW), pich = f.intProperty(PictH);
    double w = f.width(), h = f.height();
    if (tag.isEmpty() || data.isEmpty()) {
      const QVariant res = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
      QImage img;
      if (res.canConvert<QImage>()) img = res.value<QImage>();
      else if (res.canConvert<QPixmap>()) img = res.value<QPixmap>().toImage();
      else if (res.typeId() == QMetaType::QByteArray) img.loadFromData(res.toByteArray());
      if (img.isNull()) return;
      QBuffer buf(&data);
      buf.open(QIODevice::WriteOnly);
      img.save(&buf, "PNG");
      tag = "pngblip";
      picw = img.width();
      pich = img.height();
      if (w <= 0) w = img.width();
      if (h <= 0) h = img.height();
    }
    out += "{\\pict\\" + tag + "\\picw" + QByteArray::number(picw) + "\\pich" + QByteArray::number(pich);
    if (w > 0) out += "\\picwgoal" + QByteArray::number(twips(w));
    if (h > 0) out += "\\pichgoal" + QByteArray::number(twips(h));
    out += "\r\n";
    const qsizetype base = out.size();
    const qsizetype n = data.size();
    out.resize(base + n * 2 + n / 64 * 2);
    char* o = out.data() + base;
    for (qsizetype i = 0; i < n; ++i) {
      const unsigned char b = static_cast<unsigned char>(data[i]);
      *o++ = kHex[b >> 4];
      *o++ = kHex[b & 15];
      if (i % 64 == 63) {
        *o++ = '\r';
        *o++ = '\n';
      }
    }
    out.resize(o - out.constData());
    out += '}';
  }

  void writeBlock(QByteArray& out, const QTextBlock& block, bool inTable) {
    out += paraProps(block.blockFormat(), inTable);
    if (QTextList* list = block.textList()) {
      out += "{" + charProps(block.charFormat()) + ' ';
      appendText(out, list->itemText(block), true, m_runCjk);
      out += "\\tab}";
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat f = frag.charFormat();
      if (it == block.begin() && f.boolProperty(ListLabel)) {
        writeLabel(out, frag.text(), f);
        continue;
      }
      out += '{';
      out += charProps(f);
      out += ' ';
      if (f.isImageFormat()) {
        const QString t = frag.text();
        for (QChar c : t) {
          if (c == QChar::ObjectReplacementCharacter) writePicture(out, f.toImageFormat());
        }
      } else {
        appendText(out, frag.text(), true, m_runCjk);
      }
      out += '}';
    }
  }

  // A paragraph's bullet or number: the label as text for readers that show
  // \pntext, and the bullet properties for those that make their own.
  void writeLabel(QByteArray& out, QString label, const QTextCharFormat& f) {
    if (label.endsWith(u'\t')) label.chop(1);
    const QByteArray props = charProps(f);
    out += "{\\pntext" + props + ' ';
    const bool cjk = m_runCjk;
    appendText(out, label, true, cjk);
    out += "\\tab}";
    qsizetype digits = 0;
    while (digits < label.size() && label[digits].isDigit()) ++digits;
    if (digits > 0) {
      out += "{\\*\\pn\\pnlvlbody\\pndec\\pnstart" + QByteArray::number(label.left(digits).toInt()) +
             "\\pnindent0{\\pntxta ";
      appendText(out, label.mid(digits), true, cjk);
      out += "}}";
    } else {
      out += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb ";
      appendText(out, label, true, cjk);
      out += "}}";
    }
    if (const int level = f.intProperty(ListLevel); level > 0)
      out += "\\ilvl" + QByteArray::number(level) + ' ';
  }

  void writeTable(QByteArray& out, QTextTable* table) {
    const int cols = table->columns();
    // A table fitted to its box is written with the widths it was read with.
    const QVariant original = table->format().property(OriginalColumnWidths);
    const QList<QTextLength> widths =
        original.isValid() ? original.value<QList<QTextLength>>() : table->format().columnWidthConstraints();
    std::vector<int> edges(cols);
    int x = 0;
    for (int c = 0; c < cols; ++c) {
      int w = kDefaultTableWidth / std::max(cols, 1);
      if (c < widths.size() && widths[c].type() == QTextLength::FixedLength && widths[c].rawValue() > 0)
        w = twips(widths[c].rawValue());
      x += w;
      edges[c] = x;
    }
    for (int r = 0; r < table->rows(); ++r) {
      out += "\\trowd\\trgaph108\\trleft0";
      std::vector<QTextTableCell> cells;
      for (int c = 0; c < cols;) {
        const QTextTableCell cell = table->cellAt(r, c);
        const int span = std::max(1, cell.columnSpan() - (c - cell.column()));
        c += span;
        out +=
            "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brd"
            "rw10";
        out += "\\cellx" + QByteArray::number(edges[std::min(c, cols) - 1]);
        cells.push_back(cell);
      }
      out += "\r\n";
      for (const QTextTableCell& cell : cells) {
        // Only the cell's own row shows its content; rows it spans into show an empty cell.
        bool firstBlock = true;
        if (cell.row() == r) {
          for (auto it = cell.begin(); !it.atEnd(); ++it) {
            writeCellItem(out, it, firstBlock);
          }
        }
        if (firstBlock) out += "\\pard\\intbl ";
        out += "\\cell\r\n";
      }
      out += "\\row\r\n";
    }
    out += "\\pard ";
  }

  void writeCellItem(QByteArray& out, QTextFrame::iterator& it, bool& firstBlock) {
    if (QTextFrame* f = it.currentFrame()) {
      // A table inside a cell is written flat, one paragraph per cell.
      std::vector<QTextBlock> blocks;
      for (QTextBlock b = f->firstCursorPosition().block(); b.isValid() && b.position() <= f->lastPosition();
           b = b.next())
        blocks.push_back(b);
      for (const QTextBlock& b : blocks) {
        if (!firstBlock) out += "\\par\r\n";
        writeBlock(out, b, true);
        firstBlock = false;
      }
      return;
    }
    if (!it.currentBlock().isValid()) return;
    if (!firstBlock) out += "\\par\r\n";
    writeBlock(out, it.currentBlock(), true);
    firstBlock = false;
  }

  // True when the block's RTF holds no text and no picture.
  static bool writesNothing(const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (frag.charFormat().isImageFormat()) return false;
      for (QChar c : frag.text()) {
        if (c != QChar::ObjectReplacementCharacter && c != QChar::ParagraphSeparator &&
            (c.unicode() >= 0x20 || c == u'\t'))
          return false;
      }
    }
    return true;
  }

  // Blocks end with \par except the last one; a table follows the \par of
  // the block before it. An empty last block after a block gets a \par of
  // its own, so that it reads back.
  void writeFrame(QByteArray& out, QTextFrame* frame, bool inTable) {
    struct Entry {
      QTextBlock block;
      QTextFrame* frame = nullptr;
    };
    std::vector<Entry> entries;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
      if (QTextFrame* f = it.currentFrame()) entries.push_back({{}, f});
      else if (it.currentBlock().isValid()) entries.push_back({it.currentBlock(), nullptr});
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      const bool last = i + 1 == entries.size();
      if (e.frame) {
        if (auto* t = qobject_cast<QTextTable*>(e.frame)) writeTable(out, t);
        else writeFrame(out, e.frame, inTable);
        continue;
      }
      writeBlock(out, e.block, inTable);
      if (!last) {
        out += "\\par\r\n";
      } else if (writesNothing(e.block) && i > 0 &&
                 (!entries[i - 1].frame || paraProps(e.block.blockFormat(), inTable) != "\\pard ")) {
        // After a table, the empty last block needs its \par only to keep a
        // format of its own: without it the format would not read back.
        out += "\\par\r\n";
      }
    }
  }
};

}  // namespace

QByteArray Write(const QTextDocument& doc) { return Writer(doc, doc.defaultFont()).run(); }

QByteArray Write(const QTextDocument& doc, const QFont& defaultFont) {
  return Writer(doc, defaultFont).run();
}

}  // namespace rtf
