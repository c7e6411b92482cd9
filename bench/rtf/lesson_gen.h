/*
 * Builds an RTF file in memory as one byte string, for the benchmarks to read or write to disk.
 * The generator writes a fixed header, then adds numbered paragraphs until the target size is
 * reached, and the paragraph number alone decides where headings, tables and pictures fall. The
 * helpers turn Chinese text and image bytes into plain ASCII hex that can sit inside RTF. No state
 * is kept between calls.
 */
#pragma once
// A generated RTF lesson of a given size, written as Chinese Word writes one:
// code page 936, Chinese as \'xx pairs, headings, mixed formatting, word
// tables and pictures (PNG with a metafile fallback, and plain metafiles).
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QStringEncoder>

namespace lessongen {

inline QByteArray hexGbk(const char* utf8) {
  QStringEncoder e("GBK");
  const QByteArray b = e.encode(QString::fromUtf8(utf8));
  QByteArray out;
  for (char c : b) {
    // Where plain char is signed, a byte such as 0xB5 would be negative, pass the ASCII test and
    // go out raw.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out += c;
    } else {
      out += "\\'";
      out += QByteArray::number(u, 16).rightJustified(2, '0');
    }
  }
  return out;
}

inline QByteArray pngPicture(int n) {
  QImage img(96, 64, QImage::Format_RGB32);
  img.fill(QColor(240, 240, 230));
  QPainter p(&img);
  p.setPen(QColor(40, 80, 160));
  for (int i = 0; i < 8; ++i) p.drawLine(0, i * 8, 95, 63 - i * 8 + n % 7);
  // Painting has to finish before the image is saved.
  p.end();
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

inline QByteArray hexLines(const QByteArray& data) {
  QByteArray hex = data.toHex();
  QByteArray out;
  // 128 hex digits are 64 bytes of data per line; the last line may be shorter. RTF readers ignore
  // the line breaks.
  for (qsizetype i = 0; i < hex.size(); i += 128) out += hex.mid(i, 128) + "\r\n";
  return out;
}

// withMedia: tables and pictures among the paragraphs.
inline QByteArray generate(qsizetype target, bool withMedia = true) {
  // The empty first colour entry is index 0, so \cf2 below is red and \cf3 blue.
  QByteArray r =
      "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0\\deflang1033\\deflangfe2052"
      "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fnil\\fcharset134\\fprq2 " +
      hexGbk("宋体") + ";}{\\f2\\fswiss\\fcharset0\\fprq2 Arial;}{\\f3\\fmodern\\fcharset134\\fprq1 " +
      hexGbk("黑体") +
      ";}}\r\n{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
      "{\\stylesheet{\\qj\\fs21 Normal;}{\\s1\\qc\\b\\fs32 heading 1;}}\r\n{\\info{\\title " +
      hexGbk("阅读课") + "}{\\author dravik}}\r\n\\paperw11906\\paperh16838\\viewkind1\\pard\\plain\r\n";
  const QByteArray png = hexLines(pngPicture(1));
  const QByteArray chinese1 =
      hexGbk("阅读下面的短文，然后根据短文内容回答问题。每个问题有四个选项，请选出最佳答案。");
  const QByteArray chinese2 = hexGbk("生词：");
  int n = 0;
  // The size is tested only between rounds, so the result runs past the target by up to one round
  // and the closing brace.
  while (r.size() < target) {
    ++n;
    // Paragraphs 1, 11 and 21 get headings 1, 2 and 3.
    if (n % 10 == 1) {
      r += "\\pard\\s1\\qc\\sb240\\sa120{\\b\\f3\\fs32 " + hexGbk("第") + QByteArray::number(n / 10 + 1) +
           hexGbk("课") + " Passage " + QByteArray::number(n / 10 + 1) + "}\\par\r\n";
    }
    r += "\\pard\\qj\\fi420\\sl360\\slmult1{\\f1\\fs21 " + chinese1 +
         "}{\\f0\\fs21  Reading is one of the most important skills for students who are preparing for the "
         "examination. {\\b Careful readers} find the {\\i main idea} of each paragraph first, then look for "
         "{\\ul details}, {\\cf2 dates} and {\\cf3 names}. \\ldblquote Practice makes perfect,\\rdblquote  "
         "said the "
         "teacher.}{\\f1\\fs21 " +
         hexGbk("练习") + "\\uc1\\u20013?" + hexGbk("文") + "}\\par\r\n";
    if (withMedia && n % 6 == 0) {
      r += "\\pard{\\f1\\fs21 " + chinese2 + "}\\par\r\n";
      for (int row = 0; row < 4; ++row) {
        // \cellx gives right edges from the margin, not widths: the cells are 2108, 3000 and 3000
        // twips wide.
        r += "\\trowd\\trgaph108\\trleft-"
             "108\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\clbrdrt\\brdrs\\brdrw10\\cellx5000"
             "\\clbrdrt\\brdrs\\brdrw10\\cellx8000\r\n\\pard\\intbl{\\f0\\fs21 word" +
             QByteArray::number(row) + "}\\cell{\\f1\\fs21 " + hexGbk("词义和用法") +
             "}\\cell{\\f0\\fs21 an example sentence}\\cell\\row\r\n";
      }
      r += "\\pard\r\n";
    }
    // Paragraph 30 gets both a table and a picture.
    if (withMedia && n % 15 == 0) {
      r += "\\pard\\qc{\\*\\shppict{"
           "\\pict\\picscalex100\\picscaley100\\picw96\\pich64\\picwgoal1440\\pichgoal960\\pngblip\r\n" +
           png +
           "}}{\\nonshppict{\\pict\\picw2540\\pich1693\\picwgoal1440\\pichgoal960\\wmetafile8 "
           "0100090000036e00000000004500"
           "000000000400000003010800050000000b0200000000050000000c02400060000300000000}}\\par\r\n";
    }
  }
  return r + "}\r\n";
}

}  // namespace lessongen
