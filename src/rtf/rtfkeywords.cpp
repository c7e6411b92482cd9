// The control words the reader knows: one constant table, sorted by name
// (so that a name is given once), found through a hash table made from it at
// compile time. A word not in the table is ignored (or, after \*,
// skipped with its group).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "rtf/rtfparser.h"

namespace rtf::detail {
namespace {

// Turns the text of an RTF control word into its record, which holds a Kw code, a Group and, for
// many words, kOpens. The records sit in this array in name order; makeSlots enters their
// positions in a second array, and FindKeyword goes through that one to get from a word's letters
// to a record here. Both sides have to pack, hash and probe a name in the same way, or a listed
// word would not be found. Several names may share one Kw, as cb and chcbpat do, so a Kw does not
// lead back to a single name. All the data is constant, so nothing has to be set up before the
// first call.
constexpr Keyword kKeywords[] = {
    {"aftncn", Kw::SkipDest, Group::Destination, kOpens},
    {"aftnnalc", Kw::NoteFormat, Group::Note},
    {"aftnnar", Kw::NoteFormat, Group::Note},
    {"aftnnauc", Kw::NoteFormat, Group::Note},
    {"aftnnrlc", Kw::NoteFormat, Group::Note},
    {"aftnnruc", Kw::NoteFormat, Group::Note},
    {"aftnsep", Kw::SkipDest, Group::Destination, kOpens},
    {"aftnsepc", Kw::SkipDest, Group::Destination, kOpens},
    {"aftnstart", Kw::NoteStart, Group::Note},
    {"annotation", Kw::SkipDest, Group::Destination, kOpens},
    {"ansi", Kw::Ansi, Group::Font},
    {"ansicpg", Kw::AnsiCpg, Group::Font},
    {"atnauthor", Kw::SkipDest, Group::Destination, kOpens},
    {"atndate", Kw::SkipDest, Group::Destination, kOpens},
    {"atnicn", Kw::SkipDest, Group::Destination, kOpens},
    {"atnid", Kw::SkipDest, Group::Destination, kOpens},
    {"atnparent", Kw::SkipDest, Group::Destination, kOpens},
    {"atnref", Kw::SkipDest, Group::Destination, kOpens},
    {"atrfend", Kw::SkipDest, Group::Destination, kOpens},
    {"atrfstart", Kw::SkipDest, Group::Destination, kOpens},
    {"author", Kw::SkipDest, Group::Destination, kOpens},
    {"b", Kw::B, Group::CharFormat},
    {"background", Kw::SkipDest, Group::Destination, kOpens},
    {"bin", Kw::Bin, Group::Character},
    {"bkmkcolf", Kw::SkipDest, Group::Destination, kOpens},
    {"bkmkcoll", Kw::SkipDest, Group::Destination, kOpens},
    {"bkmkend", Kw::SkipDest, Group::Destination, kOpens},
    {"bkmkstart", Kw::SkipDest, Group::Destination, kOpens},
    {"blipuid", Kw::SkipDest, Group::Destination, kOpens},
    {"blue", Kw::Blue, Group::Color},
    {"bookmarkstart", Kw::SkipDest, Group::Destination, kOpens},
    {"bullet", Kw::Bullet, Group::Character},
    {"buptim", Kw::SkipDest, Group::Destination, kOpens},
    {"category", Kw::SkipDest, Group::Destination, kOpens},
    {"cb", Kw::Cb, Group::CharFormat},
    {"cell", Kw::Cell, Group::Table},
    {"cellx", Kw::Cellx, Group::Table},
    {"cf", Kw::Cf, Group::CharFormat},
    {"chcbpat", Kw::Cb, Group::CharFormat},
    {"chftn", Kw::Chftn, Group::Note},
    {"chpgn", Kw::Chpgn, Group::Character},
    {"colorschememapping", Kw::SkipDest, Group::Destination, kOpens},
    {"colortbl", Kw::ColorTable, Group::Color, kOpens},
    {"comment", Kw::SkipDest, Group::Destination, kOpens},
    {"company", Kw::SkipDest, Group::Destination, kOpens},
    {"cpg", Kw::Cpg, Group::Font},
    {"creatim", Kw::SkipDest, Group::Destination, kOpens},
    {"datafield", Kw::SkipDest, Group::Destination, kOpens},
    {"datastore", Kw::SkipDest, Group::Destination, kOpens},
    {"defchp", Kw::SkipDest, Group::Destination, kOpens},
    {"deff", Kw::Deff, Group::Font},
    {"defpap", Kw::SkipDest, Group::Destination, kOpens},
    {"dibitmap", Kw::DiBitmap, Group::Picture},
    {"dn", Kw::Dn, Group::CharFormat},
    {"do", Kw::SkipDest, Group::Destination, kOpens},
    {"doccomm", Kw::SkipDest, Group::Destination, kOpens},
    {"docvar", Kw::SkipDest, Group::Destination, kOpens},
    {"dptxbx", Kw::SkipDest, Group::Destination, kOpens},
    {"dptxbxtext", Kw::SkipDest, Group::Destination, kOpens},
    {"ebcend", Kw::SkipDest, Group::Destination, kOpens},
    {"ebcstart", Kw::SkipDest, Group::Destination, kOpens},
    {"emdash", Kw::Emdash, Group::Character},
    {"emfblip", Kw::EmfBlip, Group::Picture},
    {"emspace", Kw::Emspace, Group::Character},
    {"endash", Kw::Endash, Group::Character},
    {"enspace", Kw::Enspace, Group::Character},
    {"f", Kw::F, Group::CharFormat},
    {"factoidname", Kw::SkipDest, Group::Destination, kOpens},
    {"falt", Kw::SkipDest, Group::Destination, kOpens},
    {"fchars", Kw::SkipDest, Group::Destination, kOpens},
    {"fcharset", Kw::FCharset, Group::Font},
    {"ffdeftext", Kw::SkipDest, Group::Destination, kOpens},
    {"fi", Kw::Fi, Group::Paragraph},
    {"field", Kw::Field, Group::Field, kOpens},
    {"filetbl", Kw::SkipDest, Group::Destination, kOpens},
    {"fldinst", Kw::FldInst, Group::Field, kOpens},
    {"fldrslt", Kw::FldRslt, Group::Field, kOpens},
    {"fname", Kw::SkipDest, Group::Destination, kOpens},
    {"fonttbl", Kw::FontTable, Group::Font, kOpens},
    {"footer", Kw::KeptDest, Group::Destination, kOpens},
    {"footerf", Kw::KeptDest, Group::Destination, kOpens},
    {"footerl", Kw::KeptDest, Group::Destination, kOpens},
    {"footerr", Kw::KeptDest, Group::Destination, kOpens},
    {"footnote", Kw::Footnote, Group::Note, kOpens},
    {"formfield", Kw::SkipDest, Group::Destination, kOpens},
    {"fs", Kw::Fs, Group::CharFormat},
    {"ftnalt", Kw::FtnAlt, Group::Note},
    {"ftncn", Kw::SkipDest, Group::Destination, kOpens},
    {"ftnnalc", Kw::NoteFormat, Group::Note},
    {"ftnnar", Kw::NoteFormat, Group::Note},
    {"ftnnauc", Kw::NoteFormat, Group::Note},
    {"ftnnrlc", Kw::NoteFormat, Group::Note},
    {"ftnnruc", Kw::NoteFormat, Group::Note},
    {"ftnsep", Kw::SkipDest, Group::Destination, kOpens},
    {"ftnsepc", Kw::SkipDest, Group::Destination, kOpens},
    {"ftnstart", Kw::NoteStart, Group::Note},
    {"generator", Kw::SkipDest, Group::Destination, kOpens},
    {"green", Kw::Green, Group::Color},
    {"gridtbl", Kw::SkipDest, Group::Destination, kOpens},
    {"header", Kw::KeptDest, Group::Destination, kOpens},
    {"headerf", Kw::KeptDest, Group::Destination, kOpens},
    {"headerl", Kw::KeptDest, Group::Destination, kOpens},
    {"headerr", Kw::KeptDest, Group::Destination, kOpens},
    {"highlight", Kw::Highlight, Group::CharFormat},
    {"hlinkbase", Kw::SkipDest, Group::Destination, kOpens},
    {"htmlbase", Kw::SkipDest, Group::Destination, kOpens},
    {"htmltag", Kw::SkipDest, Group::Destination, kOpens},
    {"i", Kw::I, Group::CharFormat},
    {"ilvl", Kw::Ilvl, Group::List},
    {"info", Kw::SkipDest, Group::Destination, kOpens},
    {"intbl", Kw::InTbl, Group::Table},
    {"jpegblip", Kw::JpegBlip, Group::Picture},
    {"keycode", Kw::SkipDest, Group::Destination, kOpens},
    {"keywords", Kw::SkipDest, Group::Destination, kOpens},
    {"latentstyles", Kw::SkipDest, Group::Destination, kOpens},
    {"lchars", Kw::SkipDest, Group::Destination, kOpens},
    {"ldblquote", Kw::Ldblquote, Group::Character},
    {"levelnfc", Kw::LevelNfc, Group::List},
    {"levelnfcn", Kw::LevelNfc, Group::List},
    {"levelnumbers", Kw::SkipDest, Group::Destination, kOpens},
    {"levelstartat", Kw::LevelStartAt, Group::List},
    {"leveltext", Kw::LevelTextKw, Group::List, kOpens},
    {"lfolevel", Kw::LfoLevelKw, Group::List, kOpens},
    {"li", Kw::Li, Group::Paragraph},
    {"lin", Kw::Lin, Group::Paragraph},
    {"line", Kw::Line, Group::Character},
    {"list", Kw::ListKw, Group::List, kOpens},
    {"listid", Kw::ListId, Group::List},
    {"listlevel", Kw::ListLevelKw, Group::List, kOpens},
    {"listname", Kw::SkipDest, Group::Destination, kOpens},
    {"listoverride", Kw::ListOverrideKw, Group::List, kOpens},
    {"listoverrideformat", Kw::ListOverrideFormat, Group::List},
    {"listoverridestartat", Kw::ListOverrideStartAt, Group::List},
    {"listoverridetable", Kw::ListOverrideTableKw, Group::List, kOpens},
    {"listpicture", Kw::KeptDest, Group::Destination, kOpens},
    {"liststylename", Kw::SkipDest, Group::Destination, kOpens},
    {"listtable", Kw::ListTableKw, Group::List, kOpens},
    {"listtext", Kw::ListText, Group::Bullet, kOpens},
    {"lquote", Kw::Lquote, Group::Character},
    {"ls", Kw::Ls, Group::List},
    {"ltrmark", Kw::Ltrmark, Group::Character},
    {"mac", Kw::Mac, Group::Font},
    {"macpict", Kw::MacPict, Group::Picture},
    {"macpict_dummy", Kw::SkipDest, Group::Destination, kOpens},
    {"manager", Kw::SkipDest, Group::Destination, kOpens},
    {"mergefield", Kw::SkipDest, Group::Destination, kOpens},
    {"mhtmltag", Kw::SkipDest, Group::Destination, kOpens},
    {"mmathPr", Kw::SkipDest, Group::Destination, kOpens},
    {"nestcell", Kw::NestCell, Group::Table},
    {"nestrow", Kw::NestRow, Group::Table},
    {"nesttableprops", Kw::NestTableProps, Group::Table, kOpens},
    {"nonesttables", Kw::SkipDest, Group::Destination, kOpens},
    {"nonshppict", Kw::SkipDest, Group::Destination, kOpens},
    {"nosupersub", Kw::NoSuperSub, Group::CharFormat},
    {"objalias", Kw::SkipDest, Group::Destination, kOpens},
    {"objclass", Kw::SkipDest, Group::Destination, kOpens},
    {"objdata", Kw::SkipDest, Group::Destination, kOpens},
    {"objitem", Kw::SkipDest, Group::Destination, kOpens},
    {"objname", Kw::SkipDest, Group::Destination, kOpens},
    {"objsect", Kw::SkipDest, Group::Destination, kOpens},
    {"objtime", Kw::SkipDest, Group::Destination, kOpens},
    {"objtopic", Kw::SkipDest, Group::Destination, kOpens},
    {"oldcprops", Kw::SkipDest, Group::Destination, kOpens},
    {"oldpprops", Kw::SkipDest, Group::Destination, kOpens},
    {"oldsprops", Kw::SkipDest, Group::Destination, kOpens},
    {"oldtprops", Kw::SkipDest, Group::Destination, kOpens},
    {"operator", Kw::SkipDest, Group::Destination, kOpens},
    {"page", Kw::Page, Group::Paragraph},
    {"panose", Kw::SkipDest, Group::Destination, kOpens},
    {"par", Kw::Par, Group::Paragraph},
    {"pard", Kw::Pard, Group::Paragraph},
    {"password", Kw::SkipDest, Group::Destination, kOpens},
    {"passwordhash", Kw::SkipDest, Group::Destination, kOpens},
    {"pc", Kw::Pc, Group::Font},
    {"pca", Kw::Pca, Group::Font},
    {"pgdsctbl", Kw::SkipDest, Group::Destination, kOpens},
    {"pich", Kw::PicH, Group::Picture},
    {"pichgoal", Kw::PicHGoal, Group::Picture},
    {"picprop", Kw::SkipDest, Group::Destination, kOpens},
    {"picscalex", Kw::PicScaleX, Group::Picture},
    {"picscaley", Kw::PicScaleY, Group::Picture},
    {"pict", Kw::Pict, Group::Picture, kOpens},
    {"picw", Kw::PicW, Group::Picture},
    {"picwgoal", Kw::PicWGoal, Group::Picture},
    {"plain", Kw::Plain, Group::CharFormat},
    {"pmmetafile", Kw::PmmetaFile, Group::Picture},
    {"pn", Kw::Pn, Group::Bullet, kOpens},
    {"pndec", Kw::PnDec, Group::Bullet},
    {"pngblip", Kw::PngBlip, Group::Picture},
    {"pnlcltr", Kw::PnLcLtr, Group::Bullet},
    {"pnlcrm", Kw::PnLcRm, Group::Bullet},
    {"pnlvl", Kw::PnLvl, Group::Bullet},
    {"pnlvlblt", Kw::PnLvlBlt, Group::Bullet},
    {"pnlvlbody", Kw::PnLvlBody, Group::Bullet},
    {"pnlvlcont", Kw::PnLvlCont, Group::Bullet},
    {"pnprev", Kw::SkipDest, Group::Destination, kOpens},
    {"pnseclvl", Kw::SkipDest, Group::Destination, kOpens},
    {"pnstart", Kw::PnStart, Group::Bullet},
    {"pntext", Kw::PnText, Group::Bullet, kOpens},
    {"pntxta", Kw::PnTxtA, Group::Bullet, kOpens},
    {"pntxtb", Kw::PnTxtB, Group::Bullet, kOpens},
    {"pnucltr", Kw::PnUcLtr, Group::Bullet},
    {"pnucrm", Kw::PnUcRm, Group::Bullet},
    {"printim", Kw::SkipDest, Group::Destination, kOpens},
    {"private", Kw::SkipDest, Group::Destination, kOpens},
    {"protusertbl", Kw::SkipDest, Group::Destination, kOpens},
    {"pxe", Kw::SkipDest, Group::Destination, kOpens},
    {"qc", Kw::Qc, Group::Paragraph},
    {"qd", Kw::Qd, Group::Paragraph},
    {"qj", Kw::Qj, Group::Paragraph},
    {"ql", Kw::Ql, Group::Paragraph},
    {"qmspace", Kw::Qmspace, Group::Character},
    {"qr", Kw::Qr, Group::Paragraph},
    {"rdblquote", Kw::Rdblquote, Group::Character},
    {"red", Kw::Red, Group::Color},
    {"revtbl", Kw::SkipDest, Group::Destination, kOpens},
    {"revtim", Kw::SkipDest, Group::Destination, kOpens},
    {"ri", Kw::Ri, Group::Paragraph},
    {"rin", Kw::Rin, Group::Paragraph},
    {"row", Kw::Row, Group::Table},
    {"rquote", Kw::Rquote, Group::Character},
    {"rsid", Kw::SkipDest, Group::Destination, kOpens},
    {"rsidtbl", Kw::SkipDest, Group::Destination, kOpens},
    {"rtf", Kw::Rtf, Group::Destination, kOpens},
    {"rtlmark", Kw::Rtlmark, Group::Character},
    {"rxe", Kw::SkipDest, Group::Destination, kOpens},
    {"sa", Kw::Sa, Group::Paragraph},
    {"sb", Kw::Sb, Group::Paragraph},
    {"sect", Kw::Sect, Group::Paragraph},
    {"shp", Kw::KeptDest, Group::Destination, kOpens},
    {"shpdo", Kw::SkipDest, Group::Destination, kOpens},
    {"shpgrp", Kw::KeptDest, Group::Destination, kOpens},
    {"shpinst", Kw::SkipDest, Group::Destination, kOpens},
    {"shppict", Kw::ShpPict, Group::Destination, kOpens},
    {"shprslt", Kw::SkipDest, Group::Destination, kOpens},
    {"sl", Kw::Sl, Group::Paragraph},
    {"slmult", Kw::SlMult, Group::Paragraph},
    {"sn", Kw::SkipDest, Group::Destination, kOpens},
    {"sp", Kw::SkipDest, Group::Destination, kOpens},
    {"strike", Kw::Strike, Group::CharFormat},
    {"striked", Kw::Striked, Group::CharFormat},
    {"stylerestrictions", Kw::SkipDest, Group::Destination, kOpens},
    {"stylesheet", Kw::SkipDest, Group::Destination, kOpens},
    {"sub", Kw::Sub, Group::CharFormat},
    {"subject", Kw::SkipDest, Group::Destination, kOpens},
    {"super", Kw::Super, Group::CharFormat},
    {"sv", Kw::SkipDest, Group::Destination, kOpens},
    {"tab", Kw::Tab, Group::Character},
    {"tc", Kw::SkipDest, Group::Destination, kOpens},
    {"tcn", Kw::SkipDest, Group::Destination, kOpens},
    {"template", Kw::SkipDest, Group::Destination, kOpens},
    {"themedata", Kw::SkipDest, Group::Destination, kOpens},
    {"title", Kw::SkipDest, Group::Destination, kOpens},
    {"trleft", Kw::Trleft, Group::Table},
    {"trowd", Kw::Trowd, Group::Table},
    {"txe", Kw::SkipDest, Group::Destination, kOpens},
    {"u", Kw::U, Group::Character},
    {"uc", Kw::Uc, Group::Character},
    {"ud", Kw::ShpPict, Group::Destination, kOpens},
    {"ul", Kw::Ul, Group::CharFormat},
    {"uld", Kw::Ul, Group::CharFormat},
    {"uldash", Kw::Ul, Group::CharFormat},
    {"uldashd", Kw::Ul, Group::CharFormat},
    {"uldashdd", Kw::Ul, Group::CharFormat},
    {"uldb", Kw::Ul, Group::CharFormat},
    {"ulhwave", Kw::Ul, Group::CharFormat},
    {"ulldash", Kw::Ul, Group::CharFormat},
    {"ulnone", Kw::UlNone, Group::CharFormat},
    {"ulth", Kw::Ul, Group::CharFormat},
    {"ulthd", Kw::Ul, Group::CharFormat},
    {"ulthdash", Kw::Ul, Group::CharFormat},
    {"ulthdashd", Kw::Ul, Group::CharFormat},
    {"ulthdashdd", Kw::Ul, Group::CharFormat},
    {"ulthldash", Kw::Ul, Group::CharFormat},
    {"ululdbwave", Kw::Ul, Group::CharFormat},
    {"ulw", Kw::Ul, Group::CharFormat},
    {"ulwave", Kw::Ul, Group::CharFormat},
    {"up", Kw::Up, Group::CharFormat},
    {"upr", Kw::Upr, Group::Destination, kOpens},
    {"userprops", Kw::SkipDest, Group::Destination, kOpens},
    {"v", Kw::V, Group::CharFormat},
    {"wbitmap", Kw::WBitmap, Group::Picture},
    {"wgrffmtfilter", Kw::SkipDest, Group::Destination, kOpens},
    {"wmetafile", Kw::WMetafile, Group::Picture},
    {"xe", Kw::SkipDest, Group::Destination, kOpens},
    {"xmlattrname", Kw::SkipDest, Group::Destination, kOpens},
    {"xmlattrvalue", Kw::SkipDest, Group::Destination, kOpens},
    {"xmlclose", Kw::SkipDest, Group::Destination, kOpens},
    {"xmlnstbl", Kw::SkipDest, Group::Destination, kOpens},
    {"xmlopen", Kw::SkipDest, Group::Destination, kOpens},
    {"zwj", Kw::Zwj, Group::Character},
    {"zwnj", Kw::Zwnj, Group::Character},
};

// Compares each name with the one before it. The test is a strict "less than", so two equal names
// fail it just as two names in the wrong order do. A name that is the start of another comes
// first: footer, then footerf.
constexpr bool sortedByName() {
  for (size_t i = 1; i < std::size(kKeywords); ++i) {
    if (!(kKeywords[i - 1].name < kKeywords[i].name)) return false;
  }
  return true;
}
// The hash table does not need the order, but it relies on there being no duplicates: a second
// entry of the same name would land further along the probe path, and FindKeyword would stop at
// the first and never return it.
static_assert(sortedByName(), "the keyword table must be sorted by name, each name once");

// An open-addressing hash table over the names, made at compile time. A
// name is taken as its length and its first sixteen letters packed in two
// 64-bit numbers (byte i at bits 8i, zeros after the end): a word costs a
// few loads and one multiplication to hash, and, for a known word, two
// number comparisons (and a memcmp of the rest for the few names longer than
// sixteen letters).
constexpr size_t kSlots = 1024;  // a power of two, about four times the words
// Allows at most 511 names (511 * 2 = 1022). Probing depends on this: the loops in makeSlots and
// FindKeyword have no counter and end only because free slots are left. It also keeps the runs of
// taken slots short.
static_assert(std::size(kKeywords) * 2 < kSlots, "the table needs room to spare");

// The part of a name that is hashed and compared as numbers. Letters past the sixteenth are not in
// it, so two long names can have equal Packed values and still differ.
struct Packed {
  uint64_t lo = 0, hi = 0;  // letters 0..7 and 8..15
};

// Packs letter by letter, which a constant expression allows, where FindKeyword uses wide loads at
// run time. The two must give the same numbers for the same letters. For example, par (bytes 70,
// 61, 72 hex) gives lo = 0x726170 and hi = 0.
constexpr Packed packName(std::string_view w) {
  Packed k;
  for (size_t i = 0; i < w.size() && i < 16; ++i) {
    // The cast through unsigned char matters where char is signed: a byte of 0x80 or more would
    // otherwise be extended with one bits and overwrite the places of the letters after it.
    const uint64_t c = static_cast<unsigned char>(w[i]);
    // c is already 64 bits wide, so a shift of up to 56 loses nothing. Letters from the eighth
    // index on start again at bit 0 of hi, since a shift of 64 or more would be undefined.
    if (i < 8) k.lo |= c << (8 * i);
    else k.hi |= c << (8 * (i - 8));
  }
  return k;
}

// Gives the slot where the search for a name starts. n is the full length of the name, so long
// names that agree in their first sixteen letters but differ in length usually start at different
// slots.
constexpr size_t slotOf(const Packed& k, size_t n) {
  // hi is multiplied before it is mixed in, so that equal letters in both halves do not simply
  // cancel out. The second product carries the low bits upwards, and overflow just wraps, as the
  // type is unsigned. The top bits are the ones to take: the low ten bits of the product depend
  // only on the low ten bits of the mixed value, which for a short word is little more than its
  // first letter.
  const uint64_t h = (k.lo ^ (k.hi * 0x9E3779B97F4A7C15ULL) ^ n) * 0xFF51AFD7ED558CCDULL;
  return size_t(h >> 54);  // the top ten bits: kSlots
}
// The shift by 54 in slotOf is written for this size (64 - 54 = 10 bits, slots 0 to 1023). With
// fewer slots it would index past the end of the table, so a change of kSlots needs a new shift,
// such as 53 for 2048. The size must stay a power of two for the mask used in probing.
static_assert(kSlots == 1024, "slotOf takes ten bits");

// One slot of the hash table. It repeats the packed name and its length, so that most slots can be
// accepted or rejected without going to kKeywords.
struct Entry {
  Packed key;
  int16_t index = -1;  // into kKeywords; -1: empty
  // The full length of the name, not cut at sixteen. One byte is enough for lengths up to 255.
  uint8_t size = 0;
};

// Enters each name at its slot from slotOf or, if that is taken, at the next free one, going round
// from slot 1023 to slot 0. Nothing is removed afterwards, so there is no gap between a name's
// first slot and the slot it ends up in; FindKeyword counts on that.
constexpr std::array<Entry, kSlots> makeSlots() {
  // Starts with every slot empty, through the default index of -1 in Entry.
  std::array<Entry, kSlots> table{};
  for (size_t i = 0; i < std::size(kKeywords); ++i) {
    const std::string_view name = kKeywords[i].name;
    const Packed k = packName(name);
    // The slot is free when its index is negative. The mask does the wrap: (1023 + 1) & 1023 is 0.
    size_t at = slotOf(k, name.size());
    while (table[at].index >= 0) at = (at + 1) & (kSlots - 1);
    // The index fits in 16 bits because the check on the table size keeps it below 511.
    table[at] = Entry{k, int16_t(i), uint8_t(name.size())};
  }
  return table;
}
// Being constexpr, the table is ready before any code runs, including the constructors of static
// objects, and can be read from several threads without a lock.
constexpr std::array<Entry, kSlots> kSlotsOfNames = makeSlots();

// n bytes from p (n from 1 to 8) as a number, byte i at bits 8i, reading no
// byte outside them.
inline uint64_t loadLittle(const char* p, size_t n) {
  uint64_t v = 0;
  // A full eight bytes take one load. memcpy is used because p may have any alignment.
  if (n == 8) {
    std::memcpy(&v, p, 8);
  } else if (n >= 4) {
    // Two four-byte loads that overlap: the bytes they share are the same.
    uint32_t first, last;
    // For n = 6 and the word footer, first holds "foot" and last holds "oter", the letters 2 to 5.
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    // The swap has to come before the two parts are joined: the shift and the overlap below only
    // fit if the first letter is in the lowest byte.
    if constexpr (std::endian::native == std::endian::big) {
      first = __builtin_bswap32(first);
      last = __builtin_bswap32(last);
    }
    // last begins at letter n - 4, so it moves up by that many bytes; for n = 6 that is 16 bits.
    // Letters 2 and 3 then fall on the copies from first, and the OR leaves them as they are. The
    // cast comes before the shift so that the upper letters are not pushed out of 32 bits.
    return first | (uint64_t(last) << (8 * (n - 4)));
  } else {
    // Puts letter i in its place by a shift, so this branch needs no byte swap on a big-endian
    // machine.
    const auto b = [&](size_t i) { return uint64_t(static_cast<unsigned char>(p[i])) << (8 * i); };
    // Covers lengths 1 to 3 without a loop or a further branch. The indexes are 0, 0, 0 for n = 1,
    // then 0, 1, 1 for n = 2 and 0, 1, 2 for n = 3; a letter taken twice does no harm in an OR.
    // With n = 0 the last index would wrap round, which is why the caller must rule it out.
    return b(0) | b(n / 2) | b(n - 1);
  }
  // Only the eight-byte case gets here, as the other two have returned.
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

}  // namespace

// Gives the whole table in name order. The span points at constant static data, so it stays valid
// for the whole run.
std::span<const Keyword> Keywords() { return kKeywords; }

// Finds the record of a word, or gives nullptr if the word is not in the table. The match is exact
// to the byte, so case counts: mmathPr is found only with its capital P. The record belongs to the
// constant table; the caller may keep the pointer and must not free it.
const Keyword* FindKeyword(std::string_view word) {
  const size_t n = word.size();
  // An empty word has to stop here because loadLittle needs at least one byte. A name in the table
  // longer than kMaxWordLength could never be found.
  if (n == 0 || n > size_t(kMaxWordLength)) return nullptr;
  const char* w = word.data();
  Packed k;
  // Builds the same key as packName does, with loads that stay inside the word, since word need
  // not have a zero or any other byte after it. hi stays 0 for words of up to eight letters.
  if (n <= 8) {
    k.lo = loadLittle(w, n);
  } else {
    k.lo = loadLittle(w, 8);
    // With background, n is 10: the last eight bytes are "ckground", and a shift by 8 * 6 = 48
    // bits drops the first six, leaving "nd", the letters 8 and 9, at the bottom of hi with zeros
    // above. The load starts at n - 8, which is at least 1 here, so it does not begin before the
    // word.
    if (n < 16) {
      // Letters 8..n-1: the last eight bytes, shifted past the ones that
      // belong to lo.
      k.hi = loadLittle(w + n - 8, 8) >> (8 * (16 - n));
    } else {
      // From sixteen letters on, hi is full and needs no shift. Letters past the sixteenth are
      // left for the memcmp in the loop.
      k.hi = loadLittle(w + 8, 8);
    }
  }
  // Follows the same path as makeSlots: same first slot, same step, same wrap. It ends at a match
  // or at an empty slot, and the table has empty slots.
  for (size_t at = slotOf(k, n);; at = (at + 1) & (kSlots - 1)) {
    const Entry& e = kSlotsOfNames[at];
    // An empty slot proves that the word is not listed, for makeSlots would have put it here at
    // the latest.
    if (e.index < 0) return nullptr;
    // The order of the tests matters. Equal sizes are settled before the memcmp, so both names
    // have n - 16 more bytes to read, and the test n <= 16 keeps that subtraction from wrapping.
    // The names listoverridetable and listoverrideformat already differ within sixteen letters;
    // the memcmp is still needed to reject an unknown word that differs from a long name only
    // after them.
    if (e.key.lo == k.lo && e.key.hi == k.hi && e.size == n &&
        (n <= 16 || std::memcmp(kKeywords[e.index].name.data() + 16, w + 16, n - 16) == 0))
      return &kKeywords[e.index];
  }
}

}  // namespace rtf::detail
