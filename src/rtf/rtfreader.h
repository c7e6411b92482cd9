#pragma once
// Our RTF reader: what Windows word processors and the rich edit control
// write, read into a QTextDocument (what the text boxes show) or into plain
// text (what the command-line tool prints).
//
// The parser itself is plain C++ over bytes. It hands complete paragraphs and
// complete table rows to a sink; the document sink builds QTextDocument
// blocks, tables and images from them, the plain-text sink lines of text.
// Both sinks follow the same block rules, so that the plain text of a file is
// the text of the document it loads into.
//
// Malformed input loads as far as it makes sense: unbalanced braces, a
// truncated file, huge numbers, deep nesting and \bin data never crash, hang
// or allocate more than a small multiple of the input.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTextDocument;
class QThread;

namespace rtf {

// Character formatting of a run. Colours and fonts are table indexes.
struct CharProps {
  int font = -1;     // font table number; -1: the default font (\deff)
  int sizeHalf = 0;  // font size in half points; 0: not given
  int fg = 0;        // colour table index; 0: automatic
  int bg = 0;        // highlight colour table index; 0: none
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool hidden = false;
  int8_t vert = 0;  // 1 superscript, -1 subscript
  bool operator==(const CharProps&) const = default;
};

enum class Align : uint8_t { Left, Center, Right, Justify };

enum class BulletKind : uint8_t { None, Bullet, Decimal, UpperLetter, LowerLetter, UpperRoman, LowerRoman };

// Paragraph formatting. Lengths in twips.
struct ParaProps {
  Align align = Align::Left;
  int li = 0, ri = 0, fi = 0;  // left, right and first-line indents
  int sb = 0, sa = 0;          // space before and after
  int sl = 0;                  // line spacing (\sl); 0: single
  bool slmult = false;         // \slmult1: sl is a multiple of 240
  bool inTable = false;
  int level = 0;  // list level (\ilvl, \pnlvl)
  int ls = 0;     // list of the list table (\ls); 0: none
  // Bullet or number from a {\*\pn} group, used when the paragraph brings no
  // \pntext or \listtext of its own.
  BulletKind pn = BulletKind::None;
  int pnStart = 1;
  bool pnCont = false;  // \pnlvlcont: text of the item before, without a label of its own
  QString pnBefore, pnAfter;
  bool operator==(const ParaProps&) const = default;
};

// A picture as the file holds it. The original bytes are kept so that a
// metafile shown as a placeholder is written back as it came.
struct Picture {
  enum Kind : uint8_t { Png, Jpeg, Other };
  Kind kind = Other;
  QByteArray tag;  // the control word naming the format, e.g. "pngblip" or "wmetafile8"
  QByteArray data;
  int picw = 0, pich = 0;
  int goalw = 0, goalh = 0;  // twips
  int scalex = 100, scaley = 100;
};

struct Item {
  CharProps cp;
  QString text;      // empty for a picture
  int picture = -1;  // index into Paragraph::pictures
};

struct Paragraph {
  ParaProps pp;
  std::vector<Item> items;
  std::vector<Picture> pictures;
  bool hasListText = false;  // \pntext or \listtext seen
  // The bullet or number before the text (from \pntext or \listtext, or
  // made from the bullet properties), without the tab after it.
  QString label;
  CharProps labelCp;
  bool empty() const { return items.empty() && label.isEmpty(); }
};

struct TableCell {
  int right = 0;  // right edge in twips (\cellx), 0 when not given
  std::vector<Paragraph> paras;
};

struct TableRow {
  int left = 0;  // \trleft
  std::vector<TableCell> cells;
};

struct FontInfo {
  QString name;
  int charset = -1;
  int codepage = 0;  // 0: from the charset
};

// Receives the document in reading order.
class Sink {
 public:
  virtual ~Sink() = default;
  // A paragraph outside a table. ended: closed by \par (the next text starts
  // a new paragraph); false only for the text after the last \par.
  virtual void paragraph(const Paragraph& p, bool ended) = 0;
  // One table row; consecutive rows make one table.
  virtual void row(const TableRow& r) = 0;
  virtual void finish() {}
  // True for a sink that takes the text alone: each paragraph then holds
  // its text in as few items as its pictures allow, whatever its formats.
  virtual bool textOnly() const { return false; }
  // Tables of the header, when the sink wants them (fonts and colours).
  virtual void fontTable(const std::vector<std::pair<int, FontInfo>>&) {}
  virtual void colorTable(const std::vector<uint32_t>&) {}  // 0xAARRGGBB; alpha 0: automatic
  // A group the reader does not show but keeps for writing (a header, a
  // footer, a list picture, a shape), as the file holds it, braces included.
  virtual void keptGroup(const QByteArray&) {}
};

// Parses rtf into the sink. Input that does not start with "{\rtf" is taken
// as plain GBK text, one paragraph per line.
void Parse(const QByteArray& rtf, Sink& sink);

// Replaces the content of doc by what rtf holds. A long text is parsed on a
// thread of its own while doc is filled.
void ReadIntoDocument(const QByteArray& rtf, QTextDocument& doc);

// The start of what rtf holds, about chars characters of it (a table goes
// in whole), read into out in place of its content: what ReadIntoDocument
// makes, cut after a paragraph or a table, for a box that only shows it.
// (A document only shown leaves out the character formats that the blocks
// at table marks would keep for the user's typing: less memory on a lesson
// of many tables, the same text, RTF and look.)
void ReadStart(const QByteArray& rtf, QTextDocument& out, int chars);

// ReadIntoDocument on a thread of its own, into a document of its own, for a
// long text whose start is shown meanwhile (see ReadStart). showOnly: the box
// only shows the document, which then leaves out what only an edit would see
// (see ReadStart); an editable box gets the document ReadIntoDocument makes.
// setUp is called there with the new document before it is filled; the
// tables of the filled one are then fitted to tableWidth (see FitTables), and
// it is handed to the thread to. The text is parsed on that same thread, a
// paragraph at a time into the document.
class BackgroundRead {
 public:
  BackgroundRead(const QByteArray& rtf, std::function<void(QTextDocument&)> setUp, double tableWidth,
                 QThread* to, bool showOnly = true);
  // Ends the reading where it is, and deletes a document not taken.
  ~BackgroundRead();
  BackgroundRead(const BackgroundRead&) = delete;
  BackgroundRead& operator=(const BackgroundRead&) = delete;
  bool Done() const;
  // Waits for the end of the reading and gives the document, which the caller
  // then owns (null once taken). Throws what the reading threw.
  QTextDocument* Take();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_d;
};

// The text of rtf: paragraphs and table cells one to a line, tabs as tabs,
// line breaks as line ends, pictures left out.
QString PlainText(const QByteArray& rtf);

// PlainText as UTF-8, handed to write a block at a time as it is read, each
// block whole characters; stops at the first write that returns false.
// Returns whether every write succeeded.
bool WritePlainText(const QByteArray& rtf, const std::function<bool(QByteArrayView)>& write);

// The text of a document by the same rules as PlainText.
QString DocumentText(const QTextDocument& doc);

// Properties of the image formats the reader makes (QTextFormat::UserProperty + n).
enum PictureProperty {
  PictTag = 0x100000 + 1,  // QByteArray: the format's control word
  PictData,                // QByteArray: the original bytes
  PictW,                   // int: \picw
  PictH,                   // int: \pich
  ListLabel,               // bool, on the fragment that holds a paragraph's bullet or number
  ListLevel,               // int: its list level
  OriginalColumnWidths,    // QList<QTextLength>, on a table FitTables narrowed: its widths as read
};

// Fits every table wider than width (pixels, the box's) to it: the columns
// share the width in the proportions the file gives, and their text wraps.
// A table that fits again gets its own widths back. Returns whether any
// table changed.
bool FitTables(QTextDocument& doc, double width);

// The dynamic property of a document read from RTF that holds its kept groups
// (QByteArrayList), which the writer writes again.
inline constexpr const char* kKeptGroupsProperty = "dravikRtfKeptGroups";

// A list paragraph's label as plain text shows it: indented four spaces a
// level, then the label and a space.
QString LabelLine(const QString& label, int level);

}  // namespace rtf
