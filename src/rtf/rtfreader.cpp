/*
 * Reads a document byte by byte and reports paragraphs, table rows, fonts and colours to a Sink.
 * Parse runs a Parser whose stack holds one State per open group; a brace copies or drops a State,
 * so formatting and destination end with their group. Bytes gather in pending_ until format, group
 * or code page changes, then Decoders turns them into text and destinationText sends it where the
 * top State says. Paragraphs, cells and pictures are built in shared members and handed on when
 * their closing word arrives. Fonts and defaults must be read before the text that uses them, and
 * finish() is the last call the sink gets.
 */
#include "rtf/rtfreader.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/codepage.h"

namespace rtf {
namespace {

// Groups nested deeper than this share the state of the deepest one; the
// braces are still counted, so that the file's structure stays right.
constexpr int kMaxDepth = 1024;
// A control word's letters beyond this are not part of any known word.
constexpr int kMaxWordLength = 32;
// Columns of one table; cells beyond it join the last column.
constexpr int kMaxColumns = 64;
// Characters of a list label.
constexpr int kMaxLabel = 256;

// Code page of a font character set (\fcharset).
int codepageOfCharset(int charset) {
  // The result 0 is no code page but a request for the caller to use docCodepage_; fontCodepage
  // and appendBytes both test for it.
  switch (charset) {
    case 0: return 1252;
    case 2: return 42;  // symbol
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;  // 1 (default) and unknown: the document's code page
  }
}

// Symbol fonts have no code page; their bullets are mapped to the signs they draw.
constexpr int kSymbolCodepage = 42;
// The charset table does not yield this number; fontCodepage picks it when the charset gives the
// symbol page and the font's name contains Wingdings.
constexpr int kWingdingsCodepage = 43;

// A byte without an entry comes back unchanged. listLabel depends on this: it compares the result
// with the byte to learn whether the symbol page knew it, and tries the Wingdings page if not.
char16_t symbolChar(int cp, unsigned char b) {
  if (cp == kSymbolCodepage && b == 0xB7) return 0x2022;
  if (cp == kWingdingsCodepage) {
    switch (b) {
      case 0x6C: return 0x25CF;
      case 0x6E: return 0x25A0;
      case 0x71: return 0x2751;
      case 0x76: return 0x2756;
      case 0xA7: return 0x25AA;
      case 0xD8: return 0x27A2;
      case 0xFC: return 0x2713;
      default: break;
    }
  }
  return b;
}

// Windows-1252 bytes 0x80..0x9F.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Pages 936, 1252, 42 and 43 are handled in Decoders::append before this is asked, so they have no
// entry. A null result makes the caller fall back to Windows-1252.
const char* codecName(int cp) {
  switch (cp) {
    case 932: return "Shift_JIS";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1361: return "johab";
    case 874: return "windows-874";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    case 437: return "IBM437";
    case 850: return "IBM850";
    default: return nullptr;
  }
}

// Turns byte runs into text and keeps one converter per code page, since the same few pages come
// back for every run of a document.
class Decoders {
 public:
  // Appends to out and leaves what is already there. The tests run from cheap to costly: plain
  // ASCII, the pages with code of their own, then a cached converter, with Windows-1252 as the
  // last resort.
  void append(QString& out, int cp, const char* p, qsizetype n) {
    // Wingdings is kept off the ASCII path because it draws signs for ASCII bytes too: 0x6C is a
    // filled circle there, not the letter l. The symbol page may take the path, as its one mapped
    // byte, 0xB7, lies above 0x7F.
    bool ascii = cp != kWingdingsCodepage;
    for (qsizetype i = 0; i < n; ++i) {
      if (static_cast<unsigned char>(p[i]) >= 0x80) {
        ascii = false;
        break;
      }
    }
    if (ascii) {
      out += QLatin1StringView(p, n);
      return;
    }
    if (cp == 936) {
      // fromRawData makes no copy, so the bytes at p must stay in place until toText returns.
      out += cp936::toText(QByteArray::fromRawData(p, n));
      return;
    }
    if (cp == 1252) {
      appendCp1252(out, p, n);
      return;
    }
    if (cp == kSymbolCodepage || cp == kWingdingsCodepage) {
      for (qsizetype i = 0; i < n; ++i) out += QChar(symbolChar(cp, static_cast<unsigned char>(p[i])));
      return;
    }
    QStringDecoder* d = decoder(cp);
    if (!d) {
      appendCp1252(out, p, n);
      return;
    }
    // Each run stands alone. Without the reset, a lead byte left over at the end of one run would
    // join the first byte of the next run in the same code page.
    d->resetState();
    out += d->decode(QByteArrayView(p, n));
  }

 private:
  // Grows the string once and writes in place. Bytes 0x80 to 0x9F go through the table, so 0x80
  // becomes U+20AC; all others equal their Unicode value, so 0xE9 becomes U+00E9.
  static void appendCp1252(QString& out, const char* p, qsizetype n) {
    const qsizetype base = out.size();
    out.resize(base + n);
    QChar* o = out.data() + base;
    for (qsizetype i = 0; i < n; ++i) {
      const unsigned char b = static_cast<unsigned char>(p[i]);
      o[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
  }

  // Returns a pointer the cache owns, or null if the page has no name here or the name gives no
  // valid converter.
  QStringDecoder* decoder(int cp) {
    auto it = cache_.find(cp);
    if (it != cache_.end()) return it->second.get();
    std::unique_ptr<QStringDecoder> d;
    if (const char* name = codecName(cp)) {
      d = std::make_unique<QStringDecoder>(name);
      if (!d->isValid()) d.reset();
    }
    QStringDecoder* raw = d.get();
    // A null result is stored as well, so an unsupported page is looked up by name once and not
    // again for each run.
    cache_.emplace(cp, std::move(d));
    return raw;
  }

  std::unordered_map<int, std::unique_ptr<QStringDecoder>> cache_;
};

// Where the content of a group goes. The value is part of State, so a nested group inherits it:
// text in a plain group inside a label still goes to the label.
enum class Dest : uint8_t {
  Text,       // document text
  Skip,       // ignored group
  FontTable,
  FontEntry,
  ColorTable,
  Pict,
  Pn,         // {\*\pn ...}: bullet properties
  PnTextBefore,
  PnTextAfter,
  Label,      // \pntext, \listtext: the label of the paragraph
  ListTable,
  List,
  ListLevel,
  LevelText,
  ListOverrideTable,
  ListOverride,
};

// What a group saves and restores. pushGroup copies the parent's State and popGroup drops the
// copy, so a change made inside braces is undone at the closing brace, apart from the bullet
// properties popGroup hands up.
struct State {
  CharProps cp;
  ParaProps pp;
  Dest dest = Dest::Text;
  int uc = 1;
  bool upr = false;  // in a \upr group: only its {\*\ud} part is read
};

// One value for each meaning, not for each spelling: several words may share a value, as the
// underline styles share Ul. controlWord switches on these in stages, first the destinations and
// then what the current destination accepts.
enum class Kw : uint8_t {
  // destinations and groups
  Rtf, FontTable, ColorTable, Pict, Pn, PnTxtA, PnTxtB, PnText, ListText, SkipDest, Field, FldRslt,
  ShpPict, Upr,
  // header
  Ansi, Mac, Pc, Pca, AnsiCpg, Deff, FCharset, Cpg,
  Red, Green, Blue,
  // characters
  Par, Line, Tab, Page, Sect, Cell, Row, NestCell, NestRow, Lquote, Rquote, Ldblquote, Rdblquote, Bullet,
  Emdash, Endash, Emspace, Enspace, Qmspace, Zwj, Zwnj, Ltrmark, Rtlmark, U, Uc, Bin, Chpgn,
  // character formatting
  Plain, F, Fs, B, I, Ul, UlNone, Strike, Striked, Cf, Highlight, Cb, Super, Sub, NoSuperSub, Up, Dn, V,
  // paragraph formatting
  Pard, Ql, Qc, Qr, Qj, Qd, Li, Ri, Fi, Sb, Sa, Sl, SlMult, InTbl, Lin, Rin,
  // bullets
  PnLvlBlt, PnLvlBody, PnLvlCont, PnDec, PnUcLtr, PnLcLtr, PnUcRm, PnLcRm, PnStart,
  // tables
  Trowd, Cellx, Trleft, Ilvl, PnLvl,
  // list table
  ListTableKw, ListKw, ListLevelKw, LevelTextKw, LevelNfc, LevelStartAt, ListId, ListOverrideTableKw, ListOverrideKw,
  Ls,
  // pictures
  PngBlip, JpegBlip, WMetafile, EmfBlip, MacPict, DiBitmap, WBitmap, PmmetaFile, PicW, PicH, PicWGoal,
  PicHGoal, PicScaleX, PicScaleY,
};

// Built on the first call and shared by later ones. The keys are views of string literals, which
// live as long as the program, so no text is copied. Matching is case-sensitive.
const std::unordered_map<std::string_view, Kw>& keywords() {
  static const std::unordered_map<std::string_view, Kw> map = [] {
    std::unordered_map<std::string_view, Kw> m;
    auto add = [&](std::initializer_list<std::string_view> names, Kw k) {
      // emplace keeps the first entry for a word, so a word listed twice is harmless within one
      // group, but in two groups it keeps the meaning added first.
      for (auto n : names) m.emplace(n, k);
    };
    add({"rtf"}, Kw::Rtf);
    add({"fonttbl"}, Kw::FontTable);
    add({"colortbl"}, Kw::ColorTable);
    add({"pict"}, Kw::Pict);
    add({"pn"}, Kw::Pn);
    add({"pntxta"}, Kw::PnTxtA);
    add({"pntxtb"}, Kw::PnTxtB);
    add({"pntext"}, Kw::PnText);
    add({"listtext"}, Kw::ListText);
    add({"field"}, Kw::Field);
    add({"fldrslt"}, Kw::FldRslt);
    // These words leave the destination as it is. They must still be known, or the \* that usually
    // stands before them would make controlWord skip the group as an unknown destination.
    add({"shppict", "ud"}, Kw::ShpPict);  // groups whose content is read as it stands
    add({"upr"}, Kw::Upr);
    // Groups whose content is not document text.
    add({"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
         "footerf", "footnote", "annotation", "fldinst", "nonshppict", "shprslt", "shpinst", "xe", "tc", "txe",
         "rxe", "bkmkstart", "bkmkend", "private", "template", "revtbl",
         "rsidtbl", "filetbl", "colorschememapping", "themedata", "datastore", "latentstyles", "xmlnstbl",
         "generator", "pgdsctbl", "pnseclvl", "userprops", "mmathPr", "docvar", "ftnsep", "ftnsepc", "ftncn",
         "aftnsep", "aftnsepc", "aftncn", "comment", "title", "subject", "author", "operator", "keywords",
         "doccomm", "company", "manager", "category", "buptim", "creatim", "printim", "revtim", "hlinkbase",
         "atnid", "atnauthor", "atndate", "atnref", "atrfstart", "atrfend", "atnicn", "atnparent",
         "background", "objdata", "objclass", "objname", "objalias", "objsect", "objtime", "objitem",
         "objtopic", "blipuid", "picprop", "falt", "panose", "fname", "listpicture", "wgrffmtfilter",
         "passwordhash", "protusertbl", "fchars", "lchars", "nesttableprops", "nonesttables", "oldcprops",
         "oldpprops", "oldtprops", "oldsprops", "pnprev", "bookmarkstart", "formfield", "ffdeftext",
         "datafield", "mergefield", "do", "dptxbxtext", "sp", "sn", "sv", "macpict_dummy", "pxe",
         "ebcstart", "ebcend", "factoidname", "xmlopen", "xmlclose", "xmlattrname", "xmlattrvalue",
         "mhtmltag", "htmltag", "htmlbase", "levelnumbers", "listname", "liststylename",
         "stylerestrictions", "rsid", "docvar", "defchp", "defpap", "tcn", "shpgrp", "dptxbx",
         "password", "bkmkcolf", "bkmkcoll", "gridtbl", "keycode", "shpdo"},
        Kw::SkipDest);
    add({"ansi"}, Kw::Ansi);
    add({"mac"}, Kw::Mac);
    add({"pc"}, Kw::Pc);
    add({"pca"}, Kw::Pca);
    add({"ansicpg"}, Kw::AnsiCpg);
    add({"deff"}, Kw::Deff);
    add({"fcharset"}, Kw::FCharset);
    add({"cpg"}, Kw::Cpg);
    add({"red"}, Kw::Red);
    add({"green"}, Kw::Green);
    add({"blue"}, Kw::Blue);
    add({"par"}, Kw::Par);
    add({"line"}, Kw::Line);
    add({"tab"}, Kw::Tab);
    add({"page"}, Kw::Page);
    add({"sect"}, Kw::Sect);
    add({"cell"}, Kw::Cell);
    add({"row"}, Kw::Row);
    add({"nestcell"}, Kw::NestCell);
    add({"nestrow"}, Kw::NestRow);
    add({"lquote"}, Kw::Lquote);
    add({"rquote"}, Kw::Rquote);
    add({"ldblquote"}, Kw::Ldblquote);
    add({"rdblquote"}, Kw::Rdblquote);
    add({"bullet"}, Kw::Bullet);
    add({"emdash"}, Kw::Emdash);
    add({"endash"}, Kw::Endash);
    add({"emspace"}, Kw::Emspace);
    add({"enspace"}, Kw::Enspace);
    add({"qmspace"}, Kw::Qmspace);
    add({"zwj"}, Kw::Zwj);
    add({"zwnj"}, Kw::Zwnj);
    add({"ltrmark"}, Kw::Ltrmark);
    add({"rtlmark"}, Kw::Rtlmark);
    add({"u"}, Kw::U);
    add({"uc"}, Kw::Uc);
    add({"bin"}, Kw::Bin);
    add({"chpgn"}, Kw::Chpgn);
    add({"plain"}, Kw::Plain);
    add({"f"}, Kw::F);
    add({"fs"}, Kw::Fs);
    add({"b"}, Kw::B);
    add({"i"}, Kw::I);
    add({"ul", "ulw", "uld", "uldb", "uldash", "uldashd", "uldashdd", "ulhwave", "ulth", "ulthd", "ulthdash",
         "ulwave", "ululdbwave", "ulldash", "ulthldash", "ulthdashd", "ulthdashdd"},
        Kw::Ul);
    add({"ulnone"}, Kw::UlNone);
    add({"strike"}, Kw::Strike);
    add({"striked"}, Kw::Striked);
    add({"cf"}, Kw::Cf);
    add({"highlight"}, Kw::Highlight);
    add({"cb", "chcbpat"}, Kw::Cb);
    add({"super"}, Kw::Super);
    add({"sub"}, Kw::Sub);
    add({"nosupersub"}, Kw::NoSuperSub);
    add({"up"}, Kw::Up);
    add({"dn"}, Kw::Dn);
    add({"v"}, Kw::V);
    add({"pard"}, Kw::Pard);
    add({"ql"}, Kw::Ql);
    add({"qc"}, Kw::Qc);
    add({"qr"}, Kw::Qr);
    add({"qj"}, Kw::Qj);
    add({"qd"}, Kw::Qd);
    add({"li"}, Kw::Li);
    add({"ri"}, Kw::Ri);
    add({"fi"}, Kw::Fi);
    add({"lin"}, Kw::Lin);
    add({"rin"}, Kw::Rin);
    add({"sb"}, Kw::Sb);
    add({"sa"}, Kw::Sa);
    add({"sl"}, Kw::Sl);
    add({"slmult"}, Kw::SlMult);
    add({"intbl"}, Kw::InTbl);
    add({"pnlvlblt"}, Kw::PnLvlBlt);
    add({"pnlvlbody"}, Kw::PnLvlBody);
    add({"pnlvlcont"}, Kw::PnLvlCont);
    add({"pndec"}, Kw::PnDec);
    add({"pnucltr"}, Kw::PnUcLtr);
    add({"pnlcltr"}, Kw::PnLcLtr);
    add({"pnucrm"}, Kw::PnUcRm);
    add({"pnlcrm"}, Kw::PnLcRm);
    add({"pnstart"}, Kw::PnStart);
    add({"trowd"}, Kw::Trowd);
    add({"cellx"}, Kw::Cellx);
    add({"trleft"}, Kw::Trleft);
    add({"ilvl"}, Kw::Ilvl);
    add({"listtable"}, Kw::ListTableKw);
    add({"list"}, Kw::ListKw);
    add({"listlevel"}, Kw::ListLevelKw);
    add({"leveltext"}, Kw::LevelTextKw);
    add({"levelnfc", "levelnfcn"}, Kw::LevelNfc);
    add({"levelstartat"}, Kw::LevelStartAt);
    add({"listid"}, Kw::ListId);
    add({"listoverridetable"}, Kw::ListOverrideTableKw);
    add({"listoverride"}, Kw::ListOverrideKw);
    add({"ls"}, Kw::Ls);
    add({"pnlvl"}, Kw::PnLvl);
    add({"pngblip"}, Kw::PngBlip);
    add({"jpegblip"}, Kw::JpegBlip);
    add({"wmetafile"}, Kw::WMetafile);
    add({"emfblip"}, Kw::EmfBlip);
    add({"macpict"}, Kw::MacPict);
    add({"dibitmap"}, Kw::DiBitmap);
    add({"wbitmap"}, Kw::WBitmap);
    add({"pmmetafile"}, Kw::PmmetaFile);
    add({"picw"}, Kw::PicW);
    add({"pich"}, Kw::PicH);
    add({"picwgoal"}, Kw::PicWGoal);
    add({"pichgoal"}, Kw::PicHGoal);
    add({"picscalex"}, Kw::PicScaleX);
    add({"picscaley"}, Kw::PicScaleY);
    return m;
  }();
  return map;
}

// Returns -1 for anything but a hex digit, which lets text() step over blanks between the digits
// of a picture.
int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ASCII letters alone, whatever the locale. Capitals count too, so that a word such as mmathPr is
// read whole.
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Works greedily from the largest value, with the subtractive pairs in the table: 14 takes x,
// leaving 4, then iv, giving xiv. Numbers outside 1..3999 are clamped, so 0 gives i.
QString romanNumeral(int n) {
  static const std::pair<int, const char*> table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                       {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                       {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                       {1, "i"}};
  QString s;
  n = std::clamp(n, 1, 3999);
  for (auto [v, r] : table) {
    while (n >= v) {
      s += QLatin1StringView(r);
      n -= v;
    }
  }
  return s;
}

// Counts in base 26 without a zero digit, hence the decrement before each division. 26 gives z; 28
// becomes 27, which gives b and leaves 1, which becomes 0 and gives a, so the result is ab. Values
// below 1 count as 1.
QString letterNumber(int n) {
  QString s;
  n = std::max(n, 1);
  while (n > 0) {
    --n;
    s.prepend(QChar('a' + n % 26));
    n /= 26;
  }
  return s;
}

// Holds the state of one pass over one document. Input position, groups and half-built paragraph
// are all consumed by run(), so an object serves for a single call.
class Parser {
 public:
  // Keeps raw pointers into data and a reference to sink; both must outlive the parser.
  Parser(const QByteArray& data, Sink& sink)
      : p_(reinterpret_cast<const unsigned char*>(data.constData())), end_(p_ + data.size()), sink_(sink) {}

  void run();

 private:
  // input
  const unsigned char* p_;
  // One past the last byte. Each read of *p_ has to be preceded by a test against this, since the
  // input can stop at any point.
  const unsigned char* end_;
  Sink& sink_;

  // groups
  std::vector<State> stack_;
  int extraDepth_ = 0;  // groups beyond kMaxDepth
  // Set once the outermost group has opened, so that a second top-level group ends the parse
  // instead of starting another document.
  bool started_ = false;
  // Ends the main loop. popGroup sets it together with emptying the stack, so while the loop runs
  // on RTF input there is a State for top() to return.
  bool done_ = false;
  // A \* has been read and waits for the next control word, which takes and clears it. Group edges
  // clear it too.
  bool starPending_ = false;
  bool groupStart_ = false;  // no content yet in the group just opened
  int skipChars_ = 0;        // \uc fallback characters still to skip

  // document header
  int docCodepage_ = 1252;
  // Font number used where a run names none, that is where its font is below 0.
  int deff_ = 0;
  // Fonts by number, for lookups while reading. An entry appears here as soon as its \f is read,
  // since charset and name are filled in afterwards.
  std::unordered_map<int, FontInfo> fonts_;
  // Finished entries in the order they were first completed; this is the list the sink receives.
  std::vector<std::pair<int, FontInfo>> fontOrder_;
  int curFont_ = INT_MIN;  // font table entry being read; INT_MIN: none
  QByteArray fontNameBytes_;
  // Colours by index. An entry is 0xFFrrggbb, or 0 where the table leaves the colour open, as its
  // first entry usually does.
  std::vector<uint32_t> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  // Tells an entry with red, green and blue all 0, which is black, from an entry with no
  // components at all.
  bool colorGiven_ = false;

  // text collected but not yet decoded
  QByteArray pending_;
  // Code page of all bytes in pending_. appendBytes flushes before it lets this change, so one
  // buffer does not mix pages.
  int pendingCp_ = 0;
  Decoders decoders_;

  // paragraph being built
  Paragraph para_;
  // bullet numbering across paragraphs
  int pnCounter_ = 0;
  // Properties of the last paragraph that had a bullet; bulletPrefix compares with them to decide
  // between counting on and starting again.
  ParaProps lastPnProps_;

  // list table: numbering of \ls paragraphs
  struct LevelDef {
    int nfc = 0;
    int start = 1;
    QString text;
  };
  struct ListDef {
    int id = 0;
    std::vector<LevelDef> levels;
  };
  std::vector<ListDef> lists_;
  // The level being read; none when groups nest out of the usual order.
  LevelDef* currentLevel() {
    if (lists_.empty() || lists_.back().levels.empty()) return nullptr;
    return &lists_.back().levels.back();
  }
  // From the number a paragraph gives with \ls to the id of its list. Numbers without an entry get
  // no generated list label.
  std::unordered_map<int, int> lsToList_;
  // Last number used on each of the nine levels, by list id and not by \ls, so paragraphs that
  // reach the same list through different \ls numbers count on together. -1 means the level has
  // not started.
  std::unordered_map<int, std::array<int, 9>> listCounters_;
  // The id read in the override group being parsed. \listid has to come before \ls there, because
  // \ls stores whatever stands here at that moment.
  int overrideListId_ = 0;
  std::optional<QString> listLabel(int ls, int level);

  // table being built
  TableRow row_;
  // True while the last cell in row_ still takes paragraphs. It is false after \cell even though
  // the row goes on, so the next content opens a new cell.
  bool rowOpen_ = false;
  // Right edges from the \cellx words, matched to cells by position in endRow. They are cleared by
  // \trowd and not by \row, so a row without its own definition reuses the previous one.
  std::vector<int> cellEdges_;
  int trleft_ = 0;

  // picture being read
  Picture pict_;
  // First hex digit of a byte whose second digit has not come yet, or -1. It is kept between calls
  // because line breaks may split the pair.
  int pictNibble_ = -1;
  // Stack size at which \pict was read, or -1 outside a picture. Groups nested in the picture
  // inherit its destination, so the depth is what tells the picture's own closing brace from
  // theirs.
  int pictDepth_ = -1;

  State& top() { return stack_.back(); }
  // Paragraph properties in force: those of the innermost group, or, once
  // the document's group has closed, those it had at its end.
  ParaProps finalPp_;
  const ParaProps& currentPp() const { return stack_.empty() ? finalPp_ : stack_.back().pp; }

  // Looks up the font of the run, or the default font if it names none. A number the font table
  // does not have gives the document's code page.
  int codepageFor(const CharProps& cp) const {
    const int f = cp.font >= 0 ? cp.font : deff_;
    auto it = fonts_.find(f);
    if (it != fonts_.end()) return fontCodepage(it->second);
    return docCodepage_;
  }

  int fontCodepage(const FontInfo& f) const {
    // An explicit \cpg wins over the character set, and the character set over the document's
    // page.
    if (f.codepage > 0) return f.codepage;
    const int c = codepageOfCharset(f.charset);
    if (c == kSymbolCodepage && f.name.contains(u"Wingdings", Qt::CaseInsensitive)) return kWingdingsCodepage;
    return c > 0 ? c : docCodepage_;
  }

  void pushGroup();
  void popGroup();
  void controlWord(std::string_view word, bool hasParam, int param);
  void controlSymbol(unsigned char c);
  void skipGroup();
  // Used when a word shows that the group just entered is of no interest. Text gathered before it
  // is flushed first, while the old destination still holds. Beyond kMaxDepth the State belongs to
  // an enclosing group as well, so its destination is left alone.
  void skipThisGroup() {
    flushPending();
    if (extraDepth_ == 0) top().dest = Dest::Skip;
    skipGroup();
  }
  void text(const unsigned char* s, qsizetype n);
  void appendBytes(const char* s, qsizetype n);
  void appendUnicode(QStringView s);
  void flushPending();
  void addToParagraph(QStringView s);
  void endParagraph();
  void endCell();
  void endRow();
  void flushRowIfOpen();
  void finishPicture();
  void destinationText(QStringView s);
  void startFontEntry(int n);
  void endFontEntry();
  void endColor();
  void bulletPrefix();
  void finishLabel();
};

// Input that does not begin with {\rtf, after optional blanks, is taken as plain text. Otherwise
// the loop splits the input into braces, control words, symbols and byte runs, and what is still
// open at the end is delivered as if it had been closed.
void Parser::run() {
  // Plain text in place of RTF: one paragraph per line.
  {
    const unsigned char* q = p_;
    while (q < end_ && (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n')) ++q;
    if (end_ - q < 5 || std::string_view(reinterpret_cast<const char*>(q), 5) != "{\\rtf") {
      // appendBytes drops everything while the stack is empty, so plain text needs one State to
      // stand in for a group.
      stack_.push_back(State{});
      started_ = true;
      // With no font table, codepageFor falls through to this page for every byte of the plain
      // text.
      docCodepage_ = 936;
      const unsigned char* s = p_;
      while (s < end_) {
        const unsigned char* e = s;
        while (e < end_ && *e != '\n' && *e != '\r') ++e;
        if (e > s) appendBytes(reinterpret_cast<const char*>(s), e - s);
        if (e >= end_) break;
        // CR LF counts as one line end, while a single CR or LF counts as one by itself. The text
        // "a", CR LF, "b" gives the paragraph a with true and the paragraph b with false.
        if (*e == '\r' && e + 1 < end_ && e[1] == '\n') ++e;
        endParagraph();
        s = e + 1;
      }
      flushPending();
      // The false tells the sink that the input ended without a line end after this paragraph;
      // endParagraph passes true.
      if (!para_.empty()) sink_.paragraph(para_, false);
      sink_.finish();
      return;
    }
    p_ = q;
  }

  while (p_ < end_ && !done_) {
    const unsigned char c = *p_;
    if (c == '{') {
      ++p_;
      skipChars_ = 0;
      pushGroup();
      continue;
    }
    if (c == '}') {
      ++p_;
      skipChars_ = 0;
      popGroup();
      continue;
    }
    if (c == '\\') {
      ++p_;
      if (p_ >= end_) break;
      if (isLetter(*p_)) {
        const unsigned char* w = p_;
        while (p_ < end_ && isLetter(*p_)) ++p_;
        // The view is cut one letter past the limit on purpose. A longer word then has 33 letters
        // and fails the length test in controlWord, instead of being shortened into a word that
        // might be known.
        const std::string_view word(reinterpret_cast<const char*>(w), std::min<qsizetype>(p_ - w, kMaxWordLength + 1));
        bool hasParam = false;
        bool neg = false;
        long long value = 0;
        // A minus sign belongs to the word only if a digit follows; otherwise it stays in the
        // input and is read as text.
        if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && *(p_ + 1) >= '0' && *(p_ + 1) <= '9') {
          neg = true;
          ++p_;
        }
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
          hasParam = true;
          // Digits beyond this bound are consumed but no longer added, which keeps value within
          // range of long long. The clamp below then brings it into int.
          if (value < 10000000000LL) value = value * 10 + (*p_ - '0');
          ++p_;
        }
        // One blank after a control word is its delimiter and is dropped. A second blank is text.
        if (p_ < end_ && *p_ == ' ') ++p_;
        if (neg) value = -value;
        const int param = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
        // A whole control word, with number and delimiter, counts as one fallback character. \bin
        // is let through, because its data has to be stepped over or the raw bytes would be parsed
        // as RTF.
        if (skipChars_ > 0 && word != "bin") {
          --skipChars_;
          continue;
        }
        controlWord(word, hasParam, param);
      } else {
        const unsigned char s = *p_++;
        if (s == '\'') {
          // Stays -1 if two hex digits do not follow. Nothing more is consumed then, and the
          // characters after the quote are read as ordinary input.
          int v = -1;
          if (end_ - p_ >= 2) {
            const int h = hexValue(p_[0]), l = hexValue(p_[1]);
            if (h >= 0 && l >= 0) {
              v = h * 16 + l;
              p_ += 2;
            }
          }
          if (skipChars_ > 0) {
            --skipChars_;
            continue;
          }
          if (v >= 0) {
            const char b = static_cast<char>(v);
            groupStart_ = false;
            if (top().dest == Dest::Pict) continue;  // not picture data
            // Goes through the same buffer as plain bytes, since a double-byte character can be
            // written as two escapes: in code page 936, \'c4\'e3 is one character and has to be
            // decoded in one piece.
            appendBytes(&b, 1);
          }
          continue;
        }
        if (skipChars_ > 0) {
          --skipChars_;
          continue;
        }
        controlSymbol(s);
      }
      continue;
    }
    // Raw line breaks in RTF only fold the source and are not text; paragraphs end at \par. A zero
    // byte is dropped in the same way.
    if (c == '\r' || c == '\n' || c == 0) {
      ++p_;
      continue;
    }
    // A run of plain bytes.
    const unsigned char* s = p_;
    while (p_ < end_) {
      const unsigned char d = *p_;
      if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n' || d == 0) break;
      ++p_;
    }
    if (skipChars_ > 0) {
      const qsizetype n = std::min<qsizetype>(skipChars_, p_ - s);
      skipChars_ -= static_cast<int>(n);
      s += n;
    }
    if (p_ > s) text(s, p_ - s);
  }
  // End of input, or the outermost group closed: keep what was read.
  flushPending();
  // The stack is still filled here only if the input stopped early. A picture cut off in this way
  // is kept with the data read so far.
  if (pictDepth_ >= 0 && !stack_.empty()) finishPicture();
  const bool inTable = currentPp().inTable;
  if (!para_.empty() && inTable) {
    // Text after the last \cell becomes a cell of its own, or joins the cell still open, and the
    // row is sent even without a \row.
    endCell();
    endRow();
  } else {
    flushRowIfOpen();
    if (!para_.empty()) {
      // bulletPrefix reads its properties from para_.pp, so they must be set first. The outermost
      // group may be closed by now, in which case currentPp() returns finalPp_.
      para_.pp = currentPp();
      bulletPrefix();
      sink_.paragraph(para_, false);
    }
  }
  sink_.finish();
}

// Text gathered so far is flushed before the State is copied, so it keeps the format and
// destination of the enclosing group.
void Parser::pushGroup() {
  flushPending();
  if (stack_.empty()) {
    if (started_) {
      // Text after the outermost group is not part of the document.
      done_ = true;
      return;
    }
    started_ = true;
    stack_.push_back(State{});
    groupStart_ = true;
    return;
  }
  if (static_cast<int>(stack_.size()) >= kMaxDepth) {
    // No State is pushed, so formatting set in such a group stays in force after it. The count
    // lets popGroup pair the closing braces without popping a State too early.
    ++extraDepth_;
    groupStart_ = true;
    return;
  }
  State s = top();
  // Inside the font table each group is one font.
  if (s.dest == Dest::FontTable) s.dest = Dest::FontEntry;
  const bool inUpr = s.upr;
  s.upr = false;
  stack_.push_back(std::move(s));
  groupStart_ = true;
  starPending_ = false;
  if (inUpr) {
    // {\upr{ANSI text}{\*\ud{Unicode text}}}: read the Unicode part alone.
    const unsigned char* q = p_;
    while (q < end_ && (*q == ' ' || *q == '\r' || *q == '\n')) ++q;
    // The test for a following letter keeps a longer word that merely starts with ud from
    // matching.
    const bool ud = end_ - q >= 5 && std::memcmp(q, "\\*\\ud", 5) == 0 && (end_ - q == 5 || !isLetter(q[5]));
    if (ud) {
      p_ = q + 5;
      groupStart_ = false;
    } else {
      skipThisGroup();
    }
  }
}

void Parser::popGroup() {
  // Must come before the copy below: the last bytes of a bullet text are decoded here into the
  // closing State's properties, and the copy is what passes them to the parent.
  flushPending();
  starPending_ = false;
  groupStart_ = false;
  if (extraDepth_ > 0) {
    --extraDepth_;
    return;
  }
  if (stack_.empty()) return;
  const State closed = top();
  // Done before the pop, because finishPicture takes the format from the State below the top one.
  if (closed.dest == Dest::Pict && pictDepth_ == static_cast<int>(stack_.size())) finishPicture();
  if (closed.dest == Dest::FontEntry) endFontEntry();
  stack_.pop_back();
  if (stack_.empty()) {
    // The stack is gone after this, but run() still has to finish the last paragraph with the
    // properties the document ended on.
    finalPp_ = closed.pp;
    done_ = true;
    return;
  }
  State& parent = top();
  // Bullet properties set in a {\*\pn} group belong to the paragraph.
  if (closed.dest == Dest::Pn || closed.dest == Dest::PnTextBefore || closed.dest == Dest::PnTextAfter) {
    parent.pp.pn = closed.pp.pn;
    parent.pp.pnStart = closed.pp.pnStart;
    parent.pp.pnBefore = closed.pp.pnBefore;
    parent.pp.pnAfter = closed.pp.pnAfter;
  }
  // Nested groups carry the same destination, so comparing with the parent makes the table go out
  // once, at its own closing brace. endFontEntry completes an entry that no semicolon ended.
  if (closed.dest == Dest::FontTable && parent.dest != Dest::FontTable) {
    endFontEntry();
    sink_.fontTable(fontOrder_);
  }
  if (closed.dest == Dest::ColorTable && parent.dest != Dest::ColorTable) sink_.colorTable(colors_);
}

// Skips the rest of the group just opened, counting braces, escapes and
// \bin data, without parsing its content.
void Parser::skipGroup() {
  // The opening brace was consumed before the call, so counting starts at 1. If the input ends
  // first, p_ simply stops at end_.
  int depth = 1;
  while (p_ < end_) {
    const unsigned char c = *p_++;
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) {
        --p_;  // let the main loop close the group
        return;
      }
    } else if (c == '\\' && p_ < end_) {
      // Binary data may contain any byte, braces included, so it is jumped over by its length and
      // not scanned. The letter test keeps longer words that begin with bin out of this branch.
      if (*p_ == 'b' && end_ - p_ > 3 && p_[1] == 'i' && p_[2] == 'n' && !isLetter(p_[3])) {
        p_ += 3;
        long long n = 0;
        bool neg = false;
        if (p_ < end_ && *p_ == '-') {
          neg = true;
          ++p_;
        }
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
          if (n < 10000000000LL) n = n * 10 + (*p_ - '0');
          ++p_;
        }
        if (p_ < end_ && *p_ == ' ') ++p_;
        // The length is cut to what is left of the input, so p_ cannot pass end_. A negative
        // length skips nothing.
        if (!neg) p_ += std::min<long long>(n, end_ - p_);
      } else {
        ++p_;  // an escaped brace or backslash is not structure
      }
    }
  }
}

void Parser::controlSymbol(unsigned char s) {
  switch (s) {
    case '*':
      // groupStart_ is deliberately left as it is: the word after \* still counts as the first in
      // its group, which controlWord checks.
      starPending_ = true;
      return;
    case '\\':
    // These escapes stand for the character itself and are buffered as a byte, so they join the
    // surrounding run. In a picture they carry no data.
    case '{':
    case '}': {
      const char b = static_cast<char>(s);
      if (top().dest == Dest::Pict) return;
      groupStart_ = false;
      appendBytes(&b, 1);
      return;
    }
    case '~': appendUnicode(u"\u00A0"); return;
    case '_': appendUnicode(u"\u2011"); return;
    case '-': return;  // optional hyphen
    case '\r':
    case '\n':
      // A backslash at the end of a source line means the same as \par, so it takes the same path.
      controlWord("par", false, 0);
      return;
    case '\t':
      controlWord("tab", false, 0);
      return;
    default: return;  // \: \| and others have no text
  }
}

// Works in stages: unknown words, words that change the destination, words the current destination
// understands, characters, and last paragraph, table and formatting words for document text. A
// word that is out of place falls through without effect.
void Parser::controlWord(std::string_view word, bool hasParam, int param) {
  if (stack_.empty()) return;
  const bool star = starPending_;
  const bool first = groupStart_;
  starPending_ = false;
  groupStart_ = false;
  State& st = top();
  const auto& map = keywords();
  // Words longer than the limit, which run() has cut to 33 letters, are treated as unknown.
  auto it = word.size() <= kMaxWordLength ? map.find(word) : map.end();
  if (it == map.end()) {
    // An unknown destination marked with \* is skipped whole.
    if (star && stack_.size() >= 2) skipThisGroup();
    return;
  }
  const Kw k = it->second;
  // A toggle without a number switches on, and only an explicit 0 switches off: \b and \b1 are
  // bold, \b0 is not.
  const bool on = !hasParam || param != 0;

  if (st.dest == Dest::Skip) return;

  // Destinations.
  switch (k) {
    case Kw::SkipDest:
      // The document's own group is never skipped whole.
      if (stack_.size() < 2) return;
      skipThisGroup();
      return;
    case Kw::FontTable:
      flushPending();
      st.dest = Dest::FontTable;
      return;
    case Kw::ColorTable:
      flushPending();
      st.dest = Dest::ColorTable;
      // A second colour table replaces the first and does not add to it, since indexes count from
      // the start of the table.
      colors_.clear();
      red_ = green_ = blue_ = 0;
      colorGiven_ = false;
      return;
    case Kw::ListTableKw:
      flushPending();
      st.dest = Dest::ListTable;
      return;
    case Kw::ListOverrideTableKw:
      flushPending();
      st.dest = Dest::ListOverrideTable;
      return;
    case Kw::ListKw:
      if (st.dest == Dest::ListTable && lists_.size() < 4096) {
        st.dest = Dest::List;
        lists_.emplace_back();
      }
      return;
    case Kw::ListLevelKw:
      // Nine levels is also the size of the counter array in listCounters_, so a level index taken
      // from this vector stays within that array.
      if (st.dest == Dest::List && !lists_.empty() && lists_.back().levels.size() < 9) {
        st.dest = Dest::ListLevel;
        lists_.back().levels.emplace_back();
      }
      return;
    case Kw::LevelTextKw:
      if (st.dest == Dest::ListLevel) st.dest = Dest::LevelText;
      return;
    case Kw::ListOverrideKw:
      if (st.dest == Dest::ListOverrideTable) {
        st.dest = Dest::ListOverride;
        overrideListId_ = 0;
      }
      return;
    case Kw::Pict:
      flushPending();
      // A picture inside a picture would overwrite pict_, and one beyond kMaxDepth has no stack
      // size of its own by which its end could be recognised.
      if (pictDepth_ >= 0 || extraDepth_ > 0) {
        skipThisGroup();
        return;
      }
      st.dest = Dest::Pict;
      pict_ = Picture{};
      pictNibble_ = -1;
      pictDepth_ = static_cast<int>(stack_.size());
      return;
    case Kw::Pn:
      if (st.dest != Dest::Text) return;
      flushPending();
      st.dest = Dest::Pn;
      // A \pn group that names no kind counts as a bullet, and the texts of an outer group must
      // not carry over. popGroup hands the outcome to the paragraph's group.
      st.pp.pn = BulletKind::Bullet;
      st.pp.pnBefore.clear();
      st.pp.pnAfter.clear();
      st.pp.pnStart = 1;
      return;
    case Kw::PnTxtA:
    case Kw::PnTxtB:
      if (st.dest != Dest::Pn) return;
      st.dest = k == Kw::PnTxtA ? Dest::PnTextAfter : Dest::PnTextBefore;
      (k == Kw::PnTxtA ? st.pp.pnAfter : st.pp.pnBefore).clear();
      return;
    case Kw::PnText:
    case Kw::ListText:
      // The label as the writer showed it.
      if (st.dest != Dest::Text) return;
      flushPending();
      st.dest = Dest::Label;
      // Stays set even if the label turns out to be empty, so that bulletPrefix does not generate
      // a pn label for it.
      para_.hasListText = true;
      para_.label.clear();
      return;
    case Kw::Upr:
      st.upr = true;
      return;
    case Kw::Field:
    case Kw::FldRslt:
    case Kw::ShpPict:
    case Kw::Rtf:
      return;
    default: break;
  }
  if (star && first && stack_.size() >= 2) {
    // \* before a word we know but that is no destination: skip the group.
    skipThisGroup();
    return;
  }

  switch (st.dest) {
    case Dest::FontTable:
    case Dest::FontEntry:
      if (k == Kw::F) {
        // Fonts may stand in the table without groups of their own. The next \f is then what ends
        // an entry that had no semicolon; inside a group, the closing brace does it.
        if (st.dest == Dest::FontTable) endFontEntry();
        startFontEntry(param);
      } else if (k == Kw::FCharset && curFont_ != INT_MIN) {
        fonts_[curFont_].charset = param;
      } else if (k == Kw::Cpg && curFont_ != INT_MIN) {
        fonts_[curFont_].codepage = param > 0 && param < 100000 ? param : 0;
      } else if (k == Kw::U) {
        const QChar ch(static_cast<char16_t>(param < 0 ? param + 65536 : param));
        appendUnicode(QStringView(&ch, 1));
        skipChars_ = st.uc;
      } else if (k == Kw::Uc) {
        st.uc = std::clamp(param, 0, 16);
      }
      return;
    case Dest::ColorTable:
      if (k == Kw::Red) red_ = std::clamp(param, 0, 255), colorGiven_ = true;
      if (k == Kw::Green) green_ = std::clamp(param, 0, 255), colorGiven_ = true;
      if (k == Kw::Blue) blue_ = std::clamp(param, 0, 255), colorGiven_ = true;
      return;
    case Dest::Pict:
      switch (k) {
        case Kw::PngBlip: pict_.kind = Picture::Png, pict_.tag = "pngblip"; break;
        case Kw::JpegBlip: pict_.kind = Picture::Jpeg, pict_.tag = "jpegblip"; break;
        case Kw::WMetafile:
          pict_.kind = Picture::Other;
          // A \wmetafile without a number is tagged as type 8, the same tag finishPicture gives to
          // data that names no format.
          pict_.tag = "wmetafile" + QByteArray::number(hasParam ? std::clamp(param, 0, 99) : 8);
          break;
        case Kw::EmfBlip: pict_.kind = Picture::Other, pict_.tag = "emfblip"; break;
        case Kw::MacPict: pict_.kind = Picture::Other, pict_.tag = "macpict"; break;
        case Kw::PmmetaFile: pict_.kind = Picture::Other, pict_.tag = "pmmetafile" + QByteArray::number(std::clamp(param, 0, 99)); break;
        case Kw::DiBitmap: pict_.kind = Picture::Other, pict_.tag = "dibitmap" + QByteArray::number(std::clamp(param, 0, 99)); break;
        case Kw::WBitmap: pict_.kind = Picture::Other, pict_.tag = "wbitmap" + QByteArray::number(std::clamp(param, 0, 99)); break;
        case Kw::PicW: pict_.picw = std::clamp(param, 0, 1000000); break;
        case Kw::PicH: pict_.pich = std::clamp(param, 0, 1000000); break;
        case Kw::PicWGoal: pict_.goalw = std::clamp(param, 0, 1000000); break;
        case Kw::PicHGoal: pict_.goalh = std::clamp(param, 0, 1000000); break;
        case Kw::PicScaleX: pict_.scalex = std::clamp(param, 1, 1000); break;
        case Kw::PicScaleY: pict_.scaley = std::clamp(param, 1, 1000); break;
        case Kw::Bin: {
          // Takes the bytes as they are, without hex decoding, and no more than the input still
          // has. p_ moves past them, so they are not parsed afterwards.
          const qsizetype n = std::clamp<qsizetype>(param, 0, end_ - p_);
          pict_.data.append(reinterpret_cast<const char*>(p_), n);
          p_ += n;
          break;
        }
        default: break;
      }
      return;
    case Dest::ListTable:
    case Dest::List:
    case Dest::ListLevel:
    case Dest::LevelText:
    case Dest::ListOverrideTable:
    case Dest::ListOverride:
      switch (k) {
        case Kw::LevelNfc:
          if (LevelDef* l = currentLevel(); l && st.dest == Dest::ListLevel) l->nfc = param;
          break;
        case Kw::LevelStartAt:
          if (LevelDef* l = currentLevel(); l && st.dest == Dest::ListLevel) l->start = std::clamp(param, 0, 100000);
          break;
        case Kw::ListId:
          if (st.dest == Dest::List && !lists_.empty()) lists_.back().id = param;
          if (st.dest == Dest::ListOverride) overrideListId_ = param;
          break;
        case Kw::Ls:
          // For example, {\listoverride\listid5\ls1} makes paragraphs with \ls1 use the list whose
          // id is 5.
          if (st.dest == Dest::ListOverride && lsToList_.size() < 4096) lsToList_[param] = overrideListId_;
          break;
        case Kw::U:
          if (st.dest == Dest::LevelText) {
            const QChar ch(static_cast<char16_t>(param < 0 ? param + 65536 : param));
            appendUnicode(QStringView(&ch, 1));
            skipChars_ = st.uc;
          }
          break;
        case Kw::Uc: st.uc = std::clamp(param, 0, 16); break;
        default: break;
      }
      return;
    case Dest::Pn:
      switch (k) {
        case Kw::PnLvlBlt: st.pp.pn = BulletKind::Bullet; break;
        case Kw::PnLvlBody:
        case Kw::PnLvlCont:
        case Kw::PnDec:
          // The group starts out as Bullet, so a body level with no style of its own becomes
          // decimal. A style already chosen, such as upper roman, is kept, and \pnlvlcont leaves
          // the kind alone.
          if (k != Kw::PnLvlCont && st.pp.pn == BulletKind::Bullet) st.pp.pn = BulletKind::Decimal;
          if (k == Kw::PnDec) st.pp.pn = BulletKind::Decimal;
          break;
        case Kw::PnUcLtr: st.pp.pn = BulletKind::UpperLetter; break;
        case Kw::PnLcLtr: st.pp.pn = BulletKind::LowerLetter; break;
        case Kw::PnUcRm: st.pp.pn = BulletKind::UpperRoman; break;
        case Kw::PnLcRm: st.pp.pn = BulletKind::LowerRoman; break;
        case Kw::PnStart: st.pp.pnStart = std::clamp(param, 0, 100000); break;
        // The texts before and after the number sit in nested groups that inherit this font, and
        // their bytes are decoded with its code page.
        case Kw::F: st.cp.font = param; break;
        default: break;
      }
      return;
    default: break;
  }

  // Document text and the bullet texts.
  switch (k) {
    case Kw::Ansi: docCodepage_ = 1252; return;
    case Kw::Mac: docCodepage_ = 10000; return;
    case Kw::Pc: docCodepage_ = 437; return;
    case Kw::Pca: docCodepage_ = 850; return;
    case Kw::AnsiCpg:
      if (param > 0 && param < 100000) docCodepage_ = param;
      return;
    case Kw::Deff: deff_ = param; return;
    case Kw::Uc: st.uc = std::clamp(param, 0, 16); return;
    case Kw::U: {
      const QChar ch(static_cast<char16_t>(param < 0 ? param + 65536 : param));
      appendUnicode(QStringView(&ch, 1));
      skipChars_ = st.uc;
      return;
    }
    case Kw::Bin:
      // Binary data outside a picture has no text.
      p_ += std::clamp<qsizetype>(param, 0, end_ - p_);
      return;
    case Kw::Tab: appendUnicode(u"\t"); return;
    // A line break inside a paragraph is kept as the Unicode line separator, so it does not end
    // the paragraph.
    case Kw::Line: appendUnicode(u"\u2028"); return;
    case Kw::Lquote: appendUnicode(u"\u2018"); return;
    case Kw::Rquote: appendUnicode(u"\u2019"); return;
    case Kw::Ldblquote: appendUnicode(u"\u201C"); return;
    case Kw::Rdblquote: appendUnicode(u"\u201D"); return;
    case Kw::Bullet: appendUnicode(u"\u2022"); return;
    case Kw::Emdash: appendUnicode(u"\u2014"); return;
    case Kw::Endash: appendUnicode(u"\u2013"); return;
    case Kw::Emspace: appendUnicode(u"\u2003"); return;
    case Kw::Enspace: appendUnicode(u"\u2002"); return;
    case Kw::Qmspace: appendUnicode(u"\u2005"); return;
    case Kw::Zwj: appendUnicode(u"\u200D"); return;
    case Kw::Zwnj: appendUnicode(u"\u200C"); return;
    case Kw::Ltrmark: appendUnicode(u"\u200E"); return;
    case Kw::Rtlmark: appendUnicode(u"\u200F"); return;
    default: break;
  }
  // A label takes a small set of character formatting. Paragraph ends, cells and paragraph
  // formatting in its group must not touch the paragraph it belongs to.
  if (st.dest == Dest::Label) {
    if (k == Kw::F || k == Kw::Fs || k == Kw::Plain || k == Kw::B || k == Kw::I || k == Kw::Cf) {
      flushPending();
      if (k == Kw::F) st.cp.font = param;
      // Sizes are in half points: a missing number means 24, which is 12 points.
      if (k == Kw::Fs) st.cp.sizeHalf = hasParam ? std::clamp(param, 2, 3276) : 24;
      if (k == Kw::Plain) st.cp = CharProps{};
      if (k == Kw::B) st.cp.bold = on;
      if (k == Kw::I) st.cp.italic = on;
      if (k == Kw::Cf) st.cp.fg = std::max(param, 0);
    }
    return;
  }
  if (st.dest != Dest::Text) return;

  switch (k) {
    case Kw::Par:
    case Kw::Page:
    case Kw::Sect:
      endParagraph();
      return;
    case Kw::NestCell:
    case Kw::NestRow:
      // Nested tables are shown flat: each nested cell is a paragraph of its cell.
      endParagraph();
      return;
    case Kw::Cell: endCell(); return;
    case Kw::Row: endRow(); return;
    case Kw::Chpgn: return;
    default: break;
  }

  // Formatting changes: text read so far keeps the old format.
  flushPending();
  CharProps& cp = st.cp;
  ParaProps& pp = st.pp;
  switch (k) {
    case Kw::Plain: cp = CharProps{}; break;
    case Kw::F: cp.font = param; break;
    case Kw::Fs: cp.sizeHalf = hasParam ? std::clamp(param, 2, 3276) : 24; break;
    case Kw::B: cp.bold = on; break;
    case Kw::I: cp.italic = on; break;
    case Kw::Ul: cp.underline = on; break;
    case Kw::UlNone: cp.underline = false; break;
    case Kw::Strike:
    case Kw::Striked: cp.strike = on; break;
    case Kw::Cf: cp.fg = std::max(param, 0); break;
    case Kw::Highlight:
    case Kw::Cb: cp.bg = std::max(param, 0); break;
    case Kw::Super: cp.vert = 1; break;
    case Kw::Sub: cp.vert = -1; break;
    case Kw::NoSuperSub: cp.vert = 0; break;
    case Kw::Up: cp.vert = (hasParam && param == 0) ? 0 : 1; break;
    case Kw::Dn: cp.vert = (hasParam && param == 0) ? 0 : -1; break;
    case Kw::V: cp.hidden = on; break;
    case Kw::Pard: {
      // Resets everything about the paragraph, including table membership, bullet and list number,
      // so \intbl and \ls have to follow \pard to take effect.
      pp = ParaProps{};
      break;
    }
    case Kw::Ql: pp.align = Align::Left; break;
    case Kw::Qc: pp.align = Align::Center; break;
    case Kw::Qr: pp.align = Align::Right; break;
    case Kw::Qj:
    case Kw::Qd: pp.align = Align::Justify; break;
    case Kw::Li:
    case Kw::Lin: pp.li = std::clamp(param, -31680, 31680); break;
    case Kw::Ri:
    case Kw::Rin: pp.ri = std::clamp(param, -31680, 31680); break;
    case Kw::Fi: pp.fi = std::clamp(param, -31680, 31680); break;
    case Kw::Sb: pp.sb = std::clamp(param, 0, 31680); break;
    case Kw::Sa: pp.sa = std::clamp(param, 0, 31680); break;
    case Kw::Sl: pp.sl = std::clamp(param, -31680, 31680); break;
    case Kw::SlMult: pp.slmult = on; break;
    case Kw::InTbl: pp.inTable = on; break;
    case Kw::Trowd:
      // A new row definition starts from nothing, or its edges would be added behind those of the
      // row before.
      cellEdges_.clear();
      trleft_ = 0;
      break;
    case Kw::Cellx:
      if (cellEdges_.size() < 4096) cellEdges_.push_back(std::clamp(param, 0, 31680 * 4));
      break;
    case Kw::Trleft: trleft_ = std::clamp(param, -31680, 31680); break;
    case Kw::Ilvl:
    case Kw::PnLvl: pp.level = std::clamp(param, 0, 8); break;
    case Kw::Ls: pp.ls = param; break;
    default: break;
  }
}

void Parser::startFontEntry(int n) {
  curFont_ = n;
  fontNameBytes_.clear();
  fonts_[n];  // the entry exists from its number on
}

// Completes the current entry, if there is one, and leaves none current, so calling it twice in a
// row does no harm. Number -1 is not listed.
void Parser::endFontEntry() {
  if (curFont_ == INT_MIN || curFont_ == -1) {
    curFont_ = INT_MIN;
    return;
  }
  // Has to happen while curFont_ is still set, because destinationText drops a name when no entry
  // is current.
  flushPending();
  FontInfo& f = fonts_[curFont_];
  QString name = f.name.trimmed();
  if (name.endsWith(u';')) name.chop(1);
  f.name = name.trimmed();
  bool seen = false;
  for (auto& e : fontOrder_) {
    if (e.first == curFont_) {
      // A number defined again replaces the earlier entry at its old position, so each number
      // occurs once in the list.
      e.second = f;
      seen = true;
    }
  }
  if (!seen && fontOrder_.size() < 65536) fontOrder_.emplace_back(curFont_, f);
  curFont_ = INT_MIN;
}

void Parser::endColor() {
  // 255, 0, 0 gives 0xFFFF0000. An entry with no component gives 0, whose empty alpha part sets it
  // apart from black, 0xFF000000.
  colors_.push_back(colorGiven_ ? (0xFF000000u | (uint32_t(red_) << 16) | (uint32_t(green_) << 8) | uint32_t(blue_))
                                : 0u);
  // Components left out of the next entry then count as 0 instead of keeping this entry's values.
  red_ = green_ = blue_ = 0;
  colorGiven_ = false;
}

// Takes a run of plain bytes and reads it as the destination requires: hex digits, colour
// separators, a font name, or text to be decoded later.
void Parser::text(const unsigned char* s, qsizetype n) {
  if (stack_.empty()) return;
  groupStart_ = false;
  State& st = top();
  switch (st.dest) {
    case Dest::Skip: return;
    case Dest::Pict:
      for (qsizetype i = 0; i < n; ++i) {
        const int v = hexValue(s[i]);
        if (v < 0) continue;
        if (pictNibble_ < 0) {
          pictNibble_ = v;
        } else {
          // The first digit is the high half, so 8 followed by 9 makes the byte 0x89.
          pict_.data.append(static_cast<char>(pictNibble_ * 16 + v));
          pictNibble_ = -1;
        }
      }
      return;
    case Dest::ColorTable:
      for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == ';' && colors_.size() < 65536) endColor();
      }
      return;
    case Dest::FontTable:
    case Dest::FontEntry: {
      // The name runs to the ';'.
      const unsigned char* semi = static_cast<const unsigned char*>(memchr(s, ';', n));
      const qsizetype len = semi ? semi - s : n;
      if (curFont_ != INT_MIN && len > 0) appendBytes(reinterpret_cast<const char*>(s), len);
      if (semi && curFont_ != INT_MIN) {
        flushPending();
        if (st.dest == Dest::FontTable) endFontEntry();
        else fonts_[curFont_].name = fonts_[curFont_].name.trimmed();
      }
      return;
    }
    default:
      appendBytes(reinterpret_cast<const char*>(s), n);
  }
}

// Collects bytes without decoding them, since a double-byte character may be split over several
// calls. The code page is settled now, while the State that applies to the bytes is on top.
void Parser::appendBytes(const char* s, qsizetype n) {
  if (stack_.empty()) return;
  const State& st = top();
  if (st.dest == Dest::Skip || st.dest == Dest::Pict || st.dest == Dest::ColorTable) return;
  int cp;
  if (st.dest == Dest::FontEntry || st.dest == Dest::FontTable) {
    if (curFont_ == INT_MIN) return;
    const FontInfo& f = fonts_[curFont_];
    cp = f.codepage > 0 ? f.codepage : codepageOfCharset(f.charset);
    // The name of a symbol font is written in ordinary letters, so it is read with the document's
    // page and not as symbols.
    if (cp == 0 || cp == kSymbolCodepage) cp = docCodepage_;
  } else {
    if (st.dest == Dest::Text && st.cp.hidden) return;
    cp = codepageFor(st.cp);
  }
  if (!pending_.isEmpty() && pendingCp_ != cp) flushPending();
  pendingCp_ = cp;
  pending_.append(s, n);
}

// Has to run before anything that changes the top State's format or destination, because the text
// goes wherever the State points at this moment. An empty buffer makes it a no-op.
void Parser::flushPending() {
  if (pending_.isEmpty()) return;
  QString s;
  decoders_.append(s, pendingCp_, pending_.constData(), pending_.size());
  pending_.clear();
  destinationText(s);
}

void Parser::appendUnicode(QStringView s) {
  if (stack_.empty()) return;
  // Bytes still waiting were read earlier, so they have to be placed before this text to keep the
  // order.
  flushPending();
  groupStart_ = false;
  if (top().dest == Dest::Text && top().cp.hidden) return;
  destinationText(s);
}

void Parser::destinationText(QStringView s) {
  if (stack_.empty()) return;
  State& st = top();
  switch (st.dest) {
    case Dest::Text: addToParagraph(s); return;
    case Dest::FontTable:
    case Dest::FontEntry:
      // The limit is tested before adding, so a name can pass 256 characters by its last piece but
      // then stops growing.
      if (curFont_ != INT_MIN && fonts_[curFont_].name.size() < 256) {
        QString piece = s.toString();
        const qsizetype semi = piece.indexOf(u';');
        fonts_[curFont_].name += semi >= 0 ? piece.left(semi) : piece;
      }
      return;
    case Dest::LevelText:
      if (LevelDef* l = currentLevel(); l && l->text.size() < 64) l->text += s;
      return;
    case Dest::Label:
      // The label takes the format in force at its first text; later changes inside the label do
      // not alter it.
      if (para_.label.isEmpty()) para_.labelCp = st.cp;
      if (para_.label.size() < kMaxLabel) para_.label += s;
      return;
    case Dest::PnTextBefore: st.pp.pnBefore += s; return;
    case Dest::PnTextAfter: st.pp.pnAfter += s; return;
    default: return;
  }
}

// Characters that are no text of a paragraph: C0 controls other than the
// tab, and the marks QTextDocument keeps for its own structure.
bool isStrayChar(char16_t c) {
  return (c < 0x20 && c != u'\t') || c == 0xFDD0 || c == 0xFDD1 || c == 0x2029 || c == 0xFFFC;
}

void Parser::addToParagraph(QStringView in) {
  // Declared outside the loop because s may become a view of it and is used until the end of the
  // method.
  QString cleaned;
  QStringView s = in;
  for (QChar c : in) {
    if (isStrayChar(c.unicode())) {
      cleaned.reserve(in.size());
      for (QChar d : in) {
        // The paragraph separator has to be tested first, since isStrayChar also reports it and
        // the next branch would drop it.
        if (d.unicode() == 0x2029) cleaned += QChar::LineSeparator;  // a paragraph separator inside text breaks the line
        else if (!isStrayChar(d.unicode())) cleaned += d;
      }
      s = cleaned;
      break;
    }
  }
  if (s.isEmpty()) return;
  CharProps cp = top().cp;
  // The default font is put in at this point, so the items a sink receives carry a definite font
  // number.
  if (cp.font < 0) cp.font = deff_;
  // Braces and repeated control words split the input into many pieces. Joining neighbours of
  // equal format keeps one item per visible run; a picture item stays separate.
  if (!para_.items.empty() && para_.items.back().picture < 0 && para_.items.back().cp == cp) {
    para_.items.back().text += s;
  } else {
    para_.items.push_back(Item{cp, s.toString(), -1});
  }
}

// A generated label for a paragraph that has bullet properties but no label
// text of its own.
void Parser::bulletPrefix() {
  const ParaProps& pp = para_.pp;
  if (pp.pn == BulletKind::None) {
    pnCounter_ = 0;
    lastPnProps_ = ParaProps{};
  } else {
    const bool sameList = lastPnProps_.pn == pp.pn && lastPnProps_.pnBefore == pp.pnBefore &&
                          lastPnProps_.pnAfter == pp.pnAfter;
    // With a start of 3, three such paragraphs get 3, 4 and 5. A paragraph without a bullet resets
    // the memory, so the next list begins at its own start again. This counts even when the label
    // is taken from elsewhere.
    pnCounter_ = sameList ? pnCounter_ + 1 : pp.pnStart;
    lastPnProps_ = pp;
  }
  if (pp.ls != 0) {
    const std::optional<QString> label = listLabel(pp.ls, pp.level);
    if (label) {
      // A label written out in the document keeps its own format though its text is replaced;
      // otherwise the label looks like the paragraph's first item.
      if (!para_.hasListText) para_.labelCp = para_.items.empty() ? CharProps{} : para_.items.front().cp;
      para_.label = *label;
      finishLabel();
      return;
    }
  }
  if (para_.hasListText || pp.pn == BulletKind::None) {
    finishLabel();
    return;
  }
  QString label;
  switch (pp.pn) {
    case BulletKind::Bullet: label = QStringLiteral("\u2022"); break;
    case BulletKind::Decimal: label = QString::number(pnCounter_); break;
    case BulletKind::UpperLetter: label = letterNumber(pnCounter_).toUpper(); break;
    case BulletKind::LowerLetter: label = letterNumber(pnCounter_); break;
    case BulletKind::UpperRoman: label = romanNumeral(pnCounter_).toUpper(); break;
    case BulletKind::LowerRoman: label = romanNumeral(pnCounter_); break;
    case BulletKind::None: break;
  }
  // A bullet's own text is usually a symbol-font byte; the bullet sign stands for it.
  if (pp.pn != BulletKind::Bullet) label = pp.pnBefore + label + pp.pnAfter;
  para_.label = label;
  para_.labelCp = para_.items.empty() ? CharProps{} : para_.items.front().cp;
  finishLabel();
}

// The label of a paragraph of list ls at level, from the list table's level
// text: characters below 9 stand for the numbers of the levels they name.
std::optional<QString> Parser::listLabel(int ls, int level) {
  auto o = lsToList_.find(ls);
  if (o == lsToList_.end()) return std::nullopt;
  const ListDef* list = nullptr;
  for (const ListDef& l : lists_) {
    // The search runs to the end, so of several lists with the same id the last one counts.
    if (l.id == o->second) list = &l;
  }
  if (!list || list->levels.empty()) return std::nullopt;
  level = std::clamp(level, 0, int(list->levels.size()) - 1);
  auto [it, fresh] = listCounters_.try_emplace(o->second);
  std::array<int, 9>& counters = it->second;
  if (fresh) counters.fill(-1);
  for (int l = 0; l < 9; ++l) {
    // Outer levels that were skipped begin at their start number, so a list that opens on its
    // second level shows 1.1 and not a gap.
    if (l < level && counters[l] < 0 && l < int(list->levels.size())) counters[l] = list->levels[l].start;
  }
  counters[level] = counters[level] < 0 ? list->levels[level].start : counters[level] + 1;
  // Deeper levels start again under a new number. With starts of 1, the levels 0, 1, 1, 0, 1 count
  // 1, 1, 2, 2, 1.
  for (int l = level + 1; l < 9; ++l) counters[l] = -1;
  auto number = [&](int l) -> QString {
    const int n = std::max(counters[l], 0);
    switch (list->levels[l].nfc) {
      case 1: return romanNumeral(n).toUpper();
      case 2: return romanNumeral(n);
      case 3: return letterNumber(n).toUpper();
      case 4: return letterNumber(n);
      case 23:
      case 255: return QString();
      default: return QString::number(n);
    }
  };
  const QString& text = list->levels[level].text;
  QString label;
  // The first character is the length of the rest; the text ends at ';'.
  for (qsizetype i = 1; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u';') break;
    if (c < 9) {
      if (c < list->levels.size()) label += number(c);
    } else if (c >= 0xF000 && c <= 0xF0FF) {
      // A symbol font's character written as U+F0xx.
      const char16_t m = symbolChar(kSymbolCodepage, static_cast<unsigned char>(c - 0xF000));
      // U+F0B7 is known to the symbol page and becomes a bullet. U+F0D8 comes back unchanged
      // there, so the Wingdings page is asked and gives U+27A2. A byte neither page knows is kept
      // as its own value.
      label += QChar(m == c - 0xF000 ? symbolChar(kWingdingsCodepage, static_cast<unsigned char>(c - 0xF000)) : m);
    } else {
      label += QChar(c);
    }
  }
  // A bullet level whose sign was lost (written as U+FFFD) or has no
  // character of its own still shows a bullet.
  if (list->levels[level].nfc == 23) {
    const QString t = label.trimmed();
    if (t.isEmpty() || t == QStringView(u"\uFFFD") || (t.size() == 1 && t[0].unicode() >= 0xE000 && t[0].unicode() < 0xF900))
      label = QStringLiteral("\u2022");
  }
  return label;
}

// The last step for every label. Trimming removes the tab that often ends a written label, so 1.
// followed by a tab becomes 1. alone.
void Parser::finishLabel() {
  para_.label.removeIf([](QChar c) { return isStrayChar(c.unicode()); });
  para_.label = para_.label.trimmed();
  // However it was made, a label keeps no more than its first characters.
  if (para_.label.size() > kMaxLabel) para_.label = para_.label.left(kMaxLabel).trimmed();
  // As for items, the default font stands in when the label names none.
  if (para_.labelCp.font < 0) para_.labelCp.font = deff_;
}

// Ends the paragraph at \par and similar words. Inside a table it joins the open cell and waits
// for the row; outside, it goes to the sink at once, after any row still unsent.
void Parser::endParagraph() {
  flushPending();
  para_.pp = currentPp();
  if (para_.pp.inTable) {
    // A paragraph of the cell being read.
    if (row_.cells.empty() || rowOpen_ == false) {
      row_.cells.emplace_back();
      rowOpen_ = true;
    }
    bulletPrefix();
    if (row_.cells.back().paras.size() < 100000) row_.cells.back().paras.push_back(std::move(para_));
    // The paragraph was moved from or dropped; either way the next one must begin from a fresh
    // object.
    para_ = Paragraph{};
    return;
  }
  // Must come before the sink call, or the text after a table would reach the sink ahead of the
  // table's last row.
  flushRowIfOpen();
  bulletPrefix();
  sink_.paragraph(para_, true);
  para_ = Paragraph{};
}

void Parser::endCell() {
  flushPending();
  para_.pp = currentPp();
  // A \cell proves the paragraph is in a table, even if \intbl was not given.
  para_.pp.inTable = true;
  if (!rowOpen_) {
    row_.cells.emplace_back();
    rowOpen_ = true;
  }
  bulletPrefix();
  TableCell& cell = row_.cells.back();
  // Added even when it has no content, so an empty cell still holds one paragraph and the cells
  // after it keep their column.
  cell.paras.push_back(std::move(para_));
  para_ = Paragraph{};
  rowOpen_ = false;  // the next content starts a new cell
}

void Parser::endRow() {
  flushPending();
  // Text after the last \cell is made a cell of its own, or the end of the open one, so it is not
  // lost.
  if (!para_.empty()) endCell();
  if (row_.cells.empty()) return;
  if (rowOpen_) rowOpen_ = false;
  // Cells beyond the column limit join the last column.
  if (row_.cells.size() > static_cast<size_t>(kMaxColumns)) {
    TableCell& last = row_.cells[kMaxColumns - 1];
    for (size_t i = kMaxColumns; i < row_.cells.size(); ++i)
      for (auto& p : row_.cells[i].paras) last.paras.push_back(std::move(p));
    row_.cells.resize(kMaxColumns);
  }
  // Edges and cells are paired by position. With three cells and two edges the third gets 0, and
  // surplus edges are ignored.
  for (size_t i = 0; i < row_.cells.size(); ++i) row_.cells[i].right = i < cellEdges_.size() ? cellEdges_[i] : 0;
  row_.left = trleft_;
  sink_.row(row_);
  row_ = TableRow{};
}

// Cells read but never closed by \row (a truncated table) make a row before
// the text that follows them.
void Parser::flushRowIfOpen() {
  if (!row_.cells.empty()) endRow();
}

// Called while the picture's group is still on the stack, so the enclosing group is the second
// State from the top. A picture with neither format nor data is dropped.
void Parser::finishPicture() {
  pictDepth_ = -1;
  if (!pict_.tag.isEmpty() || !pict_.data.isEmpty()) {
    if (pict_.tag.isEmpty()) pict_.tag = "wmetafile8";
    // The picture is an item of the paragraph in the enclosing group's format.
    CharProps cp = stack_.size() >= 2 ? stack_[stack_.size() - 2].cp : CharProps{};
    if (cp.font < 0) cp.font = deff_;
    const Dest parentDest = stack_.size() >= 2 ? stack_[stack_.size() - 2].dest : Dest::Text;
    // Pictures count as document text: one inside a label, a bullet text or a hidden run is not
    // kept.
    if (parentDest == Dest::Text && !cp.hidden && para_.pictures.size() < 100000) {
      para_.pictures.push_back(std::move(pict_));
      // The item refers to the picture by its index, so the picture has to be stored first. An
      // index of 0 or more marks the item as a picture; text items have -1.
      para_.items.push_back(Item{cp, QString(), static_cast<int>(para_.pictures.size()) - 1});
    }
  }
  pict_ = Picture{};
}

}  // namespace

// Runs to the end before returning, calling the sink from within, so rtf and sink need to last
// just for this call. Damaged or cut-off input raises no error here; the sink gets what could be
// read.
void Parse(const QByteArray& rtf, Sink& sink) {
  Parser p(rtf, sink);
  p.run();
}

}  // namespace rtf
