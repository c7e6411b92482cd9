#pragma once
// The RTF parser behind Parse(): internal to the reader.
//
// The main loop (rtfparser.cpp) reads groups, control words, control symbols
// and text. A control word is looked up in the keyword table
// (rtfkeywords.cpp), which names its group; Parser::controlWord hands it to
// the handler of the destination being read (font table, colour table,
// picture, list table, bullet properties) or, in document text, to the
// handler of its group (rtfcontrols.cpp). Finished paragraphs, cells and rows
// go to the sink from rtfblocks.cpp.
#include <QByteArray>
#include <QString>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtf/rtfcodepages.h"
#include "rtf/rtfreader.h"

namespace rtf::detail {

// Groups nested deeper than this share the state of the deepest one; the
// braces are still counted, so that the file's structure stays right.
constexpr int kMaxDepth = 1024;
// A control word's letters beyond this are not part of any known word.
constexpr int kMaxWordLength = 32;
// Columns of one table; cells beyond it join the last column.
constexpr int kMaxColumns = 64;
// Characters of a list label.
constexpr int kMaxLabel = 256;

enum class Dest : uint8_t {
  Text,  // document text
  Skip,  // ignored group
  FontTable,
  FontEntry,
  ColorTable,
  Pict,
  Pn,  // {\*\pn ...}: bullet properties
  PnTextBefore,
  PnTextAfter,
  Label,  // \pntext, \listtext: the label of the paragraph
  ListTable,
  List,
  ListLevel,
  LevelText,
  ListOverrideTable,
  ListOverride,
  LfoLevel,  // \lfolevel of a list override
};

struct State {
  CharProps cp;
  ParaProps pp;
  Dest dest = Dest::Text;
  int uc = 1;
  bool upr = false;                     // in a \upr group: only its {\*\ud} part is read
  const unsigned char* open = nullptr;  // the group's '{'
  bool nestProps = false;  // in {\*\nesttableprops}: its text is shown, its row properties are not the row's
};

// The control words the reader knows, by group.
enum class Kw : uint8_t {
  // groups read as they stand, skipped groups
  Rtf,
  SkipDest,
  KeptDest,
  ShpPict,
  Upr,
  // fields
  Field,
  FldRslt,
  FldInst,
  // fonts and code pages
  FontTable,
  FCharset,
  Cpg,
  Ansi,
  Mac,
  Pc,
  Pca,
  AnsiCpg,
  Deff,
  // colour table
  ColorTable,
  Red,
  Green,
  Blue,
  // pictures
  Pict,
  PngBlip,
  JpegBlip,
  WMetafile,
  EmfBlip,
  MacPict,
  DiBitmap,
  WBitmap,
  PmmetaFile,
  PicW,
  PicH,
  PicWGoal,
  PicHGoal,
  PicScaleX,
  PicScaleY,
  // list table and list paragraphs
  ListTableKw,
  ListKw,
  ListLevelKw,
  LevelTextKw,
  LevelNfc,
  LevelStartAt,
  ListId,
  ListOverrideTableKw,
  ListOverrideKw,
  LfoLevelKw,
  ListOverrideFormat,
  ListOverrideStartAt,
  Ls,
  Ilvl,
  // bullets and labels
  Pn,
  PnTxtA,
  PnTxtB,
  PnText,
  ListText,
  PnLvlBlt,
  PnLvlBody,
  PnLvlCont,
  PnDec,
  PnUcLtr,
  PnLcLtr,
  PnUcRm,
  PnLcRm,
  PnStart,
  PnLvl,
  // characters
  Line,
  Tab,
  Lquote,
  Rquote,
  Ldblquote,
  Rdblquote,
  Bullet,
  Emdash,
  Endash,
  Emspace,
  Enspace,
  Qmspace,
  Zwj,
  Zwnj,
  Ltrmark,
  Rtlmark,
  U,
  Uc,
  Bin,
  Chpgn,
  // tables
  Cell,
  Row,
  NestCell,
  NestRow,
  Trowd,
  Cellx,
  Trleft,
  InTbl,
  NestTableProps,
  // character formatting
  Plain,
  F,
  Fs,
  B,
  I,
  Ul,
  UlNone,
  Strike,
  Striked,
  Cf,
  Highlight,
  Cb,
  Super,
  Sub,
  NoSuperSub,
  Up,
  Dn,
  V,
  // footnotes and endnotes
  Footnote,
  FtnAlt,
  Chftn,
  NoteFormat,
  NoteStart,
  // paragraphs
  Par,
  Page,
  Sect,
  Pard,
  Ql,
  Qc,
  Qr,
  Qj,
  Qd,
  Li,
  Ri,
  Fi,
  Sb,
  Sa,
  Sl,
  SlMult,
  Lin,
  Rin,
};

// The handler a control word of document text goes to.
enum class Group : uint8_t {
  Destination,
  Field,
  Font,
  Color,
  Picture,
  List,
  Bullet,
  Character,
  Table,
  CharFormat,
  Paragraph,
  Note,
};

constexpr bool kOpens = true;

struct Keyword {
  std::string_view name;
  Kw kw;
  Group group;
  bool opens = false;  // starts a destination (or decides how its group is read)
};

// The entry of a control word, or nullptr for a word the reader ignores.
const Keyword* FindKeyword(std::string_view word);
// Every control word the reader knows, sorted by name.
std::span<const Keyword> Keywords();

// A control word as read: the keyword and its parameter.
struct Control {
  Kw k;
  bool hasParam;
  int param;
  bool on() const { return !hasParam || param != 0; }  // for toggles: \b, \b1 on; \b0 off
};

inline int HexValue(unsigned char c) {
  static constexpr std::array<int8_t, 256> kHex = [] {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 10; ++i) t['0' + i] = int8_t(i);
    for (int i = 0; i < 6; ++i) t['a' + i] = t['A' + i] = int8_t(10 + i);
    return t;
  }();
  return kHex[c];
}
inline bool IsLetter(unsigned char c) { return unsigned((c | 0x20) - 'a') < 26u; }
// Characters that are no text of a paragraph: C0 controls other than the
// tab, and the marks QTextDocument keeps for its own structure.
inline bool IsStrayChar(char16_t c) {
  return (c < 0x20 && c != u'\t') || c == 0xFDD0 || c == 0xFDD1 || c == 0x2029 || c == 0xFFFC;
}

class Parser {
 public:
  Parser(const QByteArray& data, Sink& sink)
      : m_p(reinterpret_cast<const unsigned char*>(data.constData())),
        m_end(m_p + data.size()),
        m_sink(sink),
        m_textOnly(sink.textOnly()) {}

  void run();

 private:
  // input
  const unsigned char* m_p;
  const unsigned char* m_end;
  Sink& m_sink;
  const bool m_textOnly;  // the sink takes the text alone (Sink::textOnly)

  // groups
  std::vector<State> m_stack;
  int m_extraDepth = 0;  // groups beyond kMaxDepth
  bool m_started = false;
  bool m_done = false;
  bool m_starPending = false;
  bool m_groupStart = false;  // no content yet in the group just opened
  bool m_wordFirst = false;   // the destination word being handled opened its group
  int m_skipChars = 0;        // \uc fallback characters still to skip

  // document header
  int m_docCodepage = 1252;
  int m_deff = 0;
  std::unordered_map<int, FontInfo> m_fonts;
  std::vector<std::pair<int, FontInfo>> m_fontOrder;  // in the table's order
  std::unordered_map<int, size_t> m_fontSlot;         // font number -> index in m_fontOrder
  int m_curFont = INT_MIN;                            // font table entry being read; INT_MIN: none
  std::vector<uint32_t> m_colors;
  int m_red = 0, m_green = 0, m_blue = 0;
  bool m_colorGiven = false;

  // text collected but not yet decoded
  std::string m_pending;
  int m_pendingCp = 0;
  QString m_decoded;
  Decoders m_decoders;

  // paragraph being built
  Paragraph m_para;
  QString m_spareText;  // an emptied text buffer for the next item
  // bullet numbering across paragraphs
  int m_pnCounter = 0;
  ParaProps m_lastPnProps;

  // list table: numbering of \ls paragraphs
  struct LevelDef {
    int nfc = 0;
    int start = 1;
    int font = INT_MIN;  // \f of the level; INT_MIN: none
    QString text;
  };
  struct ListDef {
    int id = 0;
    std::vector<LevelDef> levels;
  };
  std::vector<ListDef> m_lists;
  // A list override (\ls): the list it numbers, and per level a format of its
  // own (\listoverrideformat) or a new start (\listoverridestartat).
  struct LevelOverride {
    bool format = false;
    bool startAt = false;
    LevelDef def;
  };
  struct OverrideDef {
    int listId = 0;
    std::vector<LevelOverride> levels;  // in level order
    std::array<bool, 9> restarted{};    // the new start has been used
  };
  std::vector<OverrideDef> m_overrides;
  bool m_levelInOverride = false;  // the \listlevel being read belongs to an \lfolevel
  // The \lfolevel being read; none when groups nest out of the usual order.
  LevelOverride* currentLfo() {
    if (m_overrides.empty() || m_overrides.back().levels.empty()) return nullptr;
    return &m_overrides.back().levels.back();
  }
  // The level being read; none when groups nest out of the usual order.
  LevelDef* currentLevel() {
    if (m_levelInOverride) {
      if (m_overrides.empty() || m_overrides.back().levels.empty()) return nullptr;
      return &m_overrides.back().levels.back().def;
    }
    if (m_lists.empty() || m_lists.back().levels.empty()) return nullptr;
    return &m_lists.back().levels.back();
  }
  std::unordered_map<int, size_t> m_lsToOverride;
  std::unordered_map<int, std::array<int, 9>> m_listCounters;
  std::optional<QString> listLabel(int ls, int level);

  // table being built
  TableRow m_row;
  bool m_rowOpen = false;
  std::vector<int> m_cellEdges;
  int m_trleft = 0;

  // footnotes and endnotes: their paragraphs follow the body
  struct NoteState {
    bool open = false;     // reading a {\footnote} group
    bool endnote = false;  // \ftnalt
    size_t depth = 0;      // the group's depth
    Paragraph body;        // the body's paragraph that the note interrupts
  };
  NoteState m_note;
  std::vector<Paragraph> m_footnotes, m_endnotes;
  int m_footnotesRead = 0, m_endnotesRead = 0;
  int m_footnoteStart = 1, m_endnoteStart = 1;
  char m_footnoteFormat = 'a', m_endnoteFormat = 'a';  // a: 1 2 3, l/u: a b c, r/R: i ii iii
  void noteWord(const Control& c, std::string_view word);
  void openNote();
  void closeNote();
  void addNoteParagraph();
  bool endnoteAhead() const;
  QString noteNumber(bool endnote, int n) const;
  void emitNotes();

  // picture being read
  Picture m_pict;
  int m_pictNibble = -1;
  int m_pictDepth = -1;

  State& top() { return m_stack.back(); }
  // Paragraph properties in force: those of the innermost group, or, once
  // the document's group has closed, those it had at its end.
  ParaProps m_finalPp;
  const ParaProps& currentPp() const { return m_stack.empty() ? m_finalPp : m_stack.back().pp; }

  int codepageFor(const CharProps& cp) const;
  unsigned m_fontsVersion = 0;  // changes whenever an entry of the font table does
  struct CodepageCache {
    bool valid = false;
    unsigned version = 0;  // m_fontsVersion when it was found
    int doc = 0;           // m_docCodepage then
    int value = 0;
  };
  mutable std::array<CodepageCache, 256> m_cpCache{};  // by font number
  int fontCodepage(const FontInfo& f) const;
  int fontCodepageOf(int font) const;  // 0 for a font not in the table

  // main loop (rtfparser.cpp)
  bool runPlainText();
  void readControl();
  void readControlWord();
  void readHexByte();
  void readText();
  void finishInput();
  void pushGroup();
  void popGroup();
  void controlWord(std::string_view word, bool hasParam, int param);
  void controlSymbol(unsigned char c);
  void skipGroup();
  void skipThisGroup();
  void text(const unsigned char* s, qsizetype n);
  void appendBytes(const char* s, qsizetype n);
  void appendUnicode(QStringView s);
  void appendUnicodeParam(int param);
  void flushPending();
  void destinationText(QStringView s);
  void addToParagraph(QStringView s);
  QString& textItem(bool& made);
  void endText(QString& t, qsizetype base, bool made, bool mayHoldStray = true);
  void resetParagraph();

  // handlers of control words (rtfcontrols.cpp)
  void openDestination(const Keyword& kw);
  void openListDestination(Kw k);
  void openBulletDestination(Kw k);
  void fontTableWord(const Control& c);
  void colorTableWord(const Control& c);
  void pictureWord(const Control& c);
  void listTableWord(const Control& c);
  void bulletWord(const Control& c);
  bool codepageWord(const Control& c);
  bool characterWord(const Control& c);
  void labelFormatWord(const Control& c);
  void charFormatWord(const Control& c);
  void paragraphWord(const Control& c);
  void tableWord(const Control& c);
  void listWord(const Control& c);
  void startFontEntry(int n);
  void endFontEntry();
  void endColor();

  // paragraphs, cells, rows and pictures (rtfblocks.cpp)
  void endParagraph();
  void endCell();
  void endRow();
  void flushRowIfOpen();
  void finishPicture();
  void bulletPrefix();
  void finishLabel();
};

}  // namespace rtf::detail
