// The handlers of control words: one for each destination with words of its
// own (font table, colour table, picture, list table, bullet properties), and
// one for each group of words in document text (code pages, characters,
// character format, paragraphs, tables, lists).
#include <algorithm>

#include "rtf/rtfparser.h"

namespace rtf::detail {

namespace {

// Carries out control words by changing the state on top of the group stack or the tables the
// parser gathers. A word that opens a destination sets the state's dest, and the later handlers
// test dest to decide where, or whether, a word counts. Fonts, colours, lists and overrides are
// gathered entry by entry: an entry has to be opened before its words can fill it, and
// endFontEntry and endColor close the first two kinds. Text read so far is flushed before a
// destination or label format changes. Many numbers are clamped on the way in, so the sinks can
// calculate with them.
int clampTwips(int v) { return std::clamp(v, -31680, 31680); }

}  // namespace

// Words that start a destination, or that decide how the group is read.
void Parser::openDestination(const Keyword& kw) {
  State& st = top();
  switch (kw.group) {
    case Group::Font:  // \fonttbl
      // Pending text is flushed while st.dest still names the old destination; the other way round
      // it would count as part of the font table.
      flushPending();
      st.dest = Dest::FontTable;
      return;
    case Group::Color:  // \colortbl
      flushPending();
      st.dest = Dest::ColorTable;
      // A second colour table replaces the first. The half-built colour is reset too, so that no
      // component given before leaks into the first entry.
      m_colors.clear();
      m_red = m_green = m_blue = 0;
      m_colorGiven = false;
      return;
    case Group::List: openListDestination(kw.kw); return;
    case Group::Bullet: openBulletDestination(kw.kw); return;
    case Group::Picture:  // \pict
      flushPending();
      // m_pict holds one picture at a time, so a picture inside another is skipped instead of
      // overwriting it.
      if (m_pictDepth >= 0 || m_extraDepth > 0) {
        skipThisGroup();
        return;
      }
      st.dest = Dest::Pict;
      m_pict = Picture{};
      m_pictNibble = -1;
      // The stack holds at least one state here, so the stored depth is above 0 and the test above
      // sees that a picture is open.
      m_pictDepth = static_cast<int>(m_stack.size());
      return;
    case Group::Table:  // \nesttableprops: the properties of a nested row, where some writers put its text
      // The mark makes tableWord ignore row definitions in this group. The document's own group is
      // never marked, or the tables of the whole document would be lost.
      if (m_stack.size() >= 2) st.nestProps = true;
      return;
    case Group::Note: openNote(); return;
    case Group::Field:
      // The field's result is read as text; its instruction is not text.
      if (kw.kw == Kw::FldInst && m_stack.size() >= 2) skipThisGroup();
      return;
    default: break;
  }
  switch (kw.kw) {
    case Kw::SkipDest:
      // The document's own group is never skipped whole.
      if (m_stack.size() >= 2) skipThisGroup();
      return;
    case Kw::KeptDest:
      // Headers, footers, list pictures and shapes are not shown, but kept
      // as they stand, so that writing the document again keeps them.
      // Only a group that the word opens is kept: one it ends midway holds other text.
      if (m_stack.size() >= 2 && m_extraDepth == 0 && st.open && m_wordFirst) {
        // The start is taken before the skip moves m_p, since the kept bytes run from here to the
        // end of the group.
        const unsigned char* start = st.open;
        skipThisGroup();
        // After the skip m_p stands on the last byte of the group, and the + 1 takes it in: from
        // offset 100 to a last byte at 149 makes 50 bytes. If the input ended first, the group is
        // incomplete and nothing is kept. The QByteArray is a copy, independent of the input
        // buffer.
        if (m_p < m_end) m_sink.keptGroup(QByteArray(reinterpret_cast<const char*>(start), m_p + 1 - start));
      } else if (m_stack.size() >= 2) {
        skipThisGroup();
      }
      return;
    case Kw::Upr: st.upr = true; return;
    default: return;  // \rtf, \shppict, \ud: the content is read as it stands
  }
}

// Each word counts only inside its proper parent: table, list, level, level text on one side, and
// override table, override, override level, level on the other. A word met elsewhere leaves dest
// as it is, so the words after it find no entry of theirs to fill.
void Parser::openListDestination(Kw k) {
  State& st = top();
  switch (k) {
    case Kw::ListTableKw:
      flushPending();
      st.dest = Dest::ListTable;
      return;
    case Kw::ListOverrideTableKw:
      flushPending();
      st.dest = Dest::ListOverrideTable;
      return;
    case Kw::ListKw:
      // Past 4096 lists dest stays ListTable, and a following \listid is dropped instead of
      // renaming the last list.
      if (st.dest == Dest::ListTable && m_lists.size() < 4096) {
        st.dest = Dest::List;
        m_lists.emplace_back();
      }
      return;
    case Kw::ListLevelKw:
      // A list has at most nine levels. A tenth leaves dest at List, so its format words are
      // ignored and the ninth level stays intact.
      if (st.dest == Dest::List && !m_lists.empty() && m_lists.back().levels.size() < 9) {
        st.dest = Dest::ListLevel;
        m_lists.back().levels.emplace_back();
        m_levelInOverride = false;
      } else if (st.dest == Dest::LfoLevel && !m_overrides.empty() && !m_overrides.back().levels.empty()) {
        st.dest = Dest::ListLevel;
        // A full level inside an override starts from defaults, which also discards a start number
        // given earlier in the same override level.
        m_overrides.back().levels.back().def = LevelDef{};
        m_levelInOverride = true;
      }
      return;
    case Kw::LevelTextKw:
      if (st.dest == Dest::ListLevel) st.dest = Dest::LevelText;
      return;
    case Kw::ListOverrideKw:
      if (st.dest == Dest::ListOverrideTable && m_overrides.size() < 4096) {
        st.dest = Dest::ListOverride;
        m_overrides.emplace_back();
      }
      return;
    case Kw::LfoLevelKw:
      // The last override exists here, because dest becomes ListOverride in the same step that
      // appends one.
      if (st.dest == Dest::ListOverride && m_overrides.back().levels.size() < 9) {
        st.dest = Dest::LfoLevel;
        m_overrides.back().levels.emplace_back();
      }
      return;
    default: return;
  }
}

void Parser::openBulletDestination(Kw k) {
  State& st = top();
  switch (k) {
    case Kw::Pn:
      // A \pn group counts only in document text; in any other destination the bullet properties
      // stay untouched.
      if (st.dest != Dest::Text) return;
      flushPending();
      st.dest = Dest::Pn;
      // The group starts as a plain bullet counting from 1, with nothing left from an earlier \pn;
      // bulletWord then refines it.
      st.pp.pn = BulletKind::Bullet;
      st.pp.pnBefore.clear();
      st.pp.pnAfter.clear();
      st.pp.pnStart = 1;
      st.pp.pnCont = false;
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
      // The label goes to the paragraph being read, not to the group's state. The flag is set even
      // if the label turns out empty, and a second label group in the same paragraph replaces the
      // first.
      m_para.hasListText = true;
      m_para.label.clear();
      return;
    default: return;
  }
}

void Parser::fontTableWord(const Control& c) {
  State& st = top();
  ++m_fontsVersion;
  switch (c.k) {
    case Kw::F:
      // Entries may follow each other in the table without groups of their own, so the next \f
      // closes the one before it. With no entry open, endFontEntry does nothing of note.
      if (st.dest == Dest::FontTable) endFontEntry();
      startFontEntry(c.param);
      return;
    case Kw::FCharset:
      // INT_MIN means that no entry is open. Without the test, operator[] would create a font
      // under that number.
      if (m_curFont != INT_MIN) m_fonts[m_curFont].charset = c.param;
      return;
    case Kw::Cpg:
      // A number outside 1 to 99999 is stored as 0, so \cpg1252 is kept and \cpg-1 becomes 0.
      if (m_curFont != INT_MIN) m_fonts[m_curFont].codepage = c.param > 0 && c.param < 100000 ? c.param : 0;
      return;
    case Kw::U: appendUnicodeParam(c.param); return;
    case Kw::Uc: st.uc = std::clamp(c.param, 0, 16); return;
    default: return;
  }
}

void Parser::colorTableWord(const Control& c) {
  // endColor shifts each component into a byte of its own. A red of 300 would spill into the bits
  // above it; here it becomes 255.
  const int v = std::clamp(c.param, 0, 255);
  switch (c.k) {
    case Kw::Red: m_red = v; break;
    case Kw::Green: m_green = v; break;
    case Kw::Blue: m_blue = v; break;
    default: return;
  }
  // Even \red0 counts as given, which tells black apart from an entry with no components. Other
  // words return before this line.
  m_colorGiven = true;
}

void Parser::pictureWord(const Control& c) {
  const int param = c.param;
  auto numbered = [&](const char* tag) {
    return QByteArray(tag) + QByteArray::number(std::clamp(param, 0, 99));
  };
  switch (c.k) {
    case Kw::PngBlip: m_pict.kind = Picture::Png, m_pict.tag = "pngblip"; break;
    case Kw::JpegBlip: m_pict.kind = Picture::Jpeg, m_pict.tag = "jpegblip"; break;
    case Kw::WMetafile:
      m_pict.kind = Picture::Other;
      m_pict.tag = c.hasParam ? numbered("wmetafile") : QByteArray("wmetafile8");
      break;
    case Kw::EmfBlip: m_pict.kind = Picture::Other, m_pict.tag = "emfblip"; break;
    case Kw::MacPict: m_pict.kind = Picture::Other, m_pict.tag = "macpict"; break;
    case Kw::PmmetaFile: m_pict.kind = Picture::Other, m_pict.tag = numbered("pmmetafile"); break;
    case Kw::DiBitmap: m_pict.kind = Picture::Other, m_pict.tag = numbered("dibitmap"); break;
    case Kw::WBitmap: m_pict.kind = Picture::Other, m_pict.tag = numbered("wbitmap"); break;
    case Kw::PicW: m_pict.picw = std::clamp(param, 0, 1000000); break;
    case Kw::PicH: m_pict.pich = std::clamp(param, 0, 1000000); break;
    // The goal sizes are in twips and, when above 0, take precedence over picw and pich in the
    // document sink: 1440 / 15 gives 96 pixels.
    case Kw::PicWGoal: m_pict.goalw = std::clamp(param, 0, 1000000); break;
    case Kw::PicHGoal: m_pict.goalh = std::clamp(param, 0, 1000000); break;
    // A percentage: the document sink multiplies the side by it and divides by 100, so 50 turns 96
    // pixels into 48.
    case Kw::PicScaleX: m_pict.scalex = std::clamp(param, 1, 1000); break;
    case Kw::PicScaleY: m_pict.scaley = std::clamp(param, 1, 1000); break;
    case Kw::Bin: {
      // The count is held to the bytes left: with 10 left, \bin500 takes 10, and a negative count
      // takes none. m_p then moves past exactly those bytes, so that braces or backslashes among
      // them are not read as RTF.
      const qsizetype n = std::clamp<qsizetype>(param, 0, m_end - m_p);
      m_pict.data.append(reinterpret_cast<const char*>(m_p), n);
      m_p += n;
      break;
    }
    default: break;
  }
}

void Parser::listTableWord(const Control& c) {
  State& st = top();
  switch (c.k) {
    case Kw::LevelNfc:
      if (LevelDef* l = currentLevel(); l && st.dest == Dest::ListLevel) l->nfc = c.param;
      break;
    case Kw::LevelStartAt:
      if (LevelDef* l = currentLevel(); l && st.dest == Dest::ListLevel)
        l->start = std::clamp(c.param, 0, 100000);
      // The same word may stand directly in an override level, without a full level around it. The
      // two tests ask for different destinations, so at most one of them stores the number.
      if (LevelOverride* o = currentLfo(); o && st.dest == Dest::LfoLevel)
        o->def.start = std::clamp(c.param, 0, 100000);
      break;
    case Kw::ListOverrideFormat:
      if (LevelOverride* o = currentLfo(); o && st.dest == Dest::LfoLevel) o->format = true;
      break;
    case Kw::ListOverrideStartAt:
      if (LevelOverride* o = currentLfo(); o && st.dest == Dest::LfoLevel) o->startAt = true;
      break;
    case Kw::ListId:
      // In a list the number is the list's own; in an override it names the list that the override
      // refers to.
      if (st.dest == Dest::List && !m_lists.empty()) m_lists.back().id = c.param;
      if (st.dest == Dest::ListOverride) m_overrides.back().listId = c.param;
      break;
    case Kw::Ls:
      // The map holds an index, which stays right while m_overrides grows. If two overrides give
      // the same number, the later one wins.
      if (st.dest == Dest::ListOverride) m_lsToOverride[c.param] = m_overrides.size() - 1;
      break;
    case Kw::U:
      if (st.dest == Dest::LevelText) appendUnicodeParam(c.param);
      break;
    case Kw::Uc: st.uc = std::clamp(c.param, 0, 16); break;
    case Kw::F:
      if (LevelDef* l = currentLevel(); l && st.dest == Dest::ListLevel) l->font = c.param;
      break;
    default: break;
  }
}

// Words of a {\*\pn} group: the kind of bullet or number.
void Parser::bulletWord(const Control& c) {
  ParaProps& pp = top().pp;
  switch (c.k) {
    case Kw::PnLvlBlt: pp.pn = BulletKind::Bullet; break;
    case Kw::PnLvlCont:
      pp.pn = BulletKind::None;
      pp.pnCont = true;
      break;
    case Kw::PnLvlBody:
      // Only the default bullet turns into a decimal number, so the order of words does not matter
      // for the other kinds: \pnucltr before \pnlvlbody stays an upper-case letter.
      if (pp.pn == BulletKind::Bullet) pp.pn = BulletKind::Decimal;
      break;
    case Kw::PnDec: pp.pn = BulletKind::Decimal; break;
    case Kw::PnUcLtr: pp.pn = BulletKind::UpperLetter; break;
    case Kw::PnLcLtr: pp.pn = BulletKind::LowerLetter; break;
    case Kw::PnUcRm: pp.pn = BulletKind::UpperRoman; break;
    case Kw::PnLcRm: pp.pn = BulletKind::LowerRoman; break;
    case Kw::PnStart: pp.pnStart = std::clamp(c.param, 0, 100000); break;
    case Kw::F: top().cp.font = c.param; break;
    default: break;
  }
}

// The document's code page and default font.
bool Parser::codepageWord(const Control& c) {
  switch (c.k) {
    case Kw::Ansi: m_docCodepage = 1252; return true;
    case Kw::Mac: m_docCodepage = 10000; return true;
    case Kw::Pc: m_docCodepage = 437; return true;
    case Kw::Pca: m_docCodepage = 850; return true;
    case Kw::AnsiCpg:
      // The last valid word wins, so \ansi\ansicpg1250 ends at 1250. A number out of range leaves
      // the code page as it was.
      if (c.param > 0 && c.param < 100000) m_docCodepage = c.param;
      return true;
    case Kw::Deff: m_deff = c.param; return true;
    default: return false;
  }
}

// Words that stand for characters, and the Unicode words.
bool Parser::characterWord(const Control& c) {
  switch (c.k) {
    case Kw::Uc: top().uc = std::clamp(c.param, 0, 16); return true;
    case Kw::U: appendUnicodeParam(c.param); return true;
    case Kw::Bin:
      // Binary data outside a picture has no text.
      m_p += std::clamp<qsizetype>(c.param, 0, m_end - m_p);
      return true;
    // In document text the word is taken but adds nothing, as there is no page number to show;
    // elsewhere it is reported as not handled.
    case Kw::Chpgn: return top().dest == Dest::Text;
    case Kw::Tab: appendUnicode(u"\t"); return true;
    // U+2028 breaks the line without ending the paragraph; the plain text of a block later turns
    // it into a line end.
    case Kw::Line: appendUnicode(u"\u2028"); return true;
    case Kw::Lquote: appendUnicode(u"\u2018"); return true;
    case Kw::Rquote: appendUnicode(u"\u2019"); return true;
    case Kw::Ldblquote: appendUnicode(u"\u201C"); return true;
    case Kw::Rdblquote: appendUnicode(u"\u201D"); return true;
    case Kw::Bullet: appendUnicode(u"\u2022"); return true;
    case Kw::Emdash: appendUnicode(u"\u2014"); return true;
    case Kw::Endash: appendUnicode(u"\u2013"); return true;
    case Kw::Emspace: appendUnicode(u"\u2003"); return true;
    case Kw::Enspace: appendUnicode(u"\u2002"); return true;
    case Kw::Qmspace: appendUnicode(u"\u2005"); return true;
    case Kw::Zwj: appendUnicode(u"\u200D"); return true;
    case Kw::Zwnj: appendUnicode(u"\u200C"); return true;
    case Kw::Ltrmark: appendUnicode(u"\u200E"); return true;
    case Kw::Rtlmark: appendUnicode(u"\u200F"); return true;
    default: return false;
  }
}

// In a \pntext or \listtext group only the label's font, size, weight,
// slant and colour count.
void Parser::labelFormatWord(const Control& c) {
  switch (c.k) {
    case Kw::F:
    case Kw::Fs:
    case Kw::Plain:
    case Kw::B:
    case Kw::I:
    case Kw::Cf:
      // The label text read so far belongs to the old format and is flushed first; charFormatWord
      // does not do it itself.
      flushPending();
      charFormatWord(c);
      return;
    default: return;
  }
}

void Parser::charFormatWord(const Control& c) {
  CharProps& cp = top().cp;
  const int param = c.param;
  const bool on = c.on();
  switch (c.k) {
    case Kw::Plain: cp = CharProps{}; break;
    case Kw::F: cp.font = param; break;
    // Sizes are in half points, so \fs24 is 12 points, which is also the size when the number is
    // absent.
    case Kw::Fs: cp.sizeHalf = c.hasParam ? std::clamp(param, 2, 3276) : 24; break;
    case Kw::B: cp.bold = on; break;
    case Kw::I: cp.italic = on; break;
    case Kw::Ul: cp.underline = on; break;
    case Kw::UlNone: cp.underline = false; break;
    case Kw::Strike:
    case Kw::Striked: cp.strike = on; break;
    // An index into the colour table. Negative values become 0, and the document sink sets a
    // colour only for an index above 0.
    case Kw::Cf: cp.fg = std::max(param, 0); break;
    case Kw::Highlight:
    case Kw::Cb: cp.bg = std::max(param, 0); break;
    case Kw::Super: cp.vert = 1; break;
    case Kw::Sub: cp.vert = -1; break;
    case Kw::NoSuperSub: cp.vert = 0; break;
    case Kw::Up: cp.vert = (c.hasParam && param == 0) ? 0 : 1; break;
    case Kw::Dn: cp.vert = (c.hasParam && param == 0) ? 0 : -1; break;
    case Kw::V: cp.hidden = on; break;
    default: break;
  }
}

void Parser::paragraphWord(const Control& c) {
  ParaProps& pp = top().pp;
  const int param = c.param;
  switch (c.k) {
    case Kw::Par:
    case Kw::Page:
    case Kw::Sect: endParagraph(); break;
    // Everything about the paragraph is reset, including its place in a table and its list, so
    // \intbl and \ls must be given again after it.
    case Kw::Pard: pp = ParaProps{}; break;
    case Kw::Ql: pp.align = Align::Left; break;
    case Kw::Qc: pp.align = Align::Center; break;
    case Kw::Qr: pp.align = Align::Right; break;
    case Kw::Qj:
    case Kw::Qd: pp.align = Align::Justify; break;
    case Kw::Li:
    case Kw::Lin: pp.li = clampTwips(param); break;
    case Kw::Ri:
    case Kw::Rin: pp.ri = clampTwips(param); break;
    case Kw::Fi: pp.fi = clampTwips(param); break;
    case Kw::Sb: pp.sb = std::clamp(param, 0, 31680); break;
    case Kw::Sa: pp.sa = std::clamp(param, 0, 31680); break;
    // The sign is kept because the document sink reads meaning in it: negative is a fixed height
    // and positive a minimum one. With \slmult1 a positive value is a proportion of 240, so 360
    // means 150 percent.
    case Kw::Sl: pp.sl = clampTwips(param); break;
    case Kw::SlMult: pp.slmult = c.on(); break;
    default: break;
  }
}

void Parser::tableWord(const Control& c) {
  // These marks must not reach endCell or endRow, which would act on the table around the note.
  if (m_note.open && (c.k == Kw::Cell || c.k == Kw::Row || c.k == Kw::NestCell || c.k == Kw::NestRow)) {
    // A note's table is shown flat, a paragraph per cell.
    if (!m_para.empty()) endParagraph();
    return;
  }
  if (top().nestProps) {
    // Text here ends at the nested cell and row marks; the nested row's
    // properties are not those of the row it sits in.
    if ((c.k == Kw::NestCell || c.k == Kw::NestRow) && !m_para.empty()) endParagraph();
    return;
  }
  switch (c.k) {
    case Kw::Cell: endCell(); break;
    case Kw::Row: endRow(); break;
    case Kw::NestCell:
    case Kw::NestRow:
      // Nested tables are shown flat: each nested cell is a paragraph of its cell.
      endParagraph();
      break;
    case Kw::InTbl: top().pp.inTable = c.on(); break;
    case Kw::Trowd:
      // A new row definition starts with no edges; otherwise the \cellx words after it would add
      // cells to the row defined before.
      m_cellEdges.clear();
      m_trleft = 0;
      break;
    case Kw::Cellx:
      // Right edges, not widths: the document sink subtracts neighbours, so a left of 0 with edges
      // 1440 and 4320 gives columns of 96 and 192 pixels.
      if (m_cellEdges.size() < 4096) m_cellEdges.push_back(std::clamp(c.param, 0, 31680 * 4));
      break;
    case Kw::Trleft: m_trleft = clampTwips(c.param); break;
    default: break;
  }
}

// The list and level of a paragraph.
void Parser::listWord(const Control& c) {
  ParaProps& pp = top().pp;
  switch (c.k) {
    case Kw::Ilvl:
    // Levels run from 0 to 8, matching the nine levels a list can hold; \ilvl12 becomes 8.
    case Kw::PnLvl: pp.level = std::clamp(c.param, 0, 8); break;
    case Kw::Ls: pp.ls = c.param; break;
    default: break;
  }
}

void Parser::startFontEntry(int n) {
  ++m_fontsVersion;
  // From here until endFontEntry, \fcharset and \cpg apply to this number.
  m_curFont = n;
  m_fonts[n];  // the entry exists from its number on
}

void Parser::endFontEntry() {
  // With no entry open, or for the number -1, nothing is added to the font order.
  if (m_curFont == INT_MIN || m_curFont == -1) {
    m_curFont = INT_MIN;
    return;
  }
  // The end of the name may still be pending, so it is flushed while m_curFont still names the
  // entry and before the name is cleaned.
  flushPending();
  ++m_fontsVersion;
  FontInfo& f = m_fonts[m_curFont];
  // Control characters are no part of a name (and the writer leaves them out).
  f.name.removeIf([](QChar c) { return c.unicode() < 0x20; });
  QString name = f.name.trimmed();
  // The semicolon ends the entry and is not part of the name. Spaces may stand on both sides of
  // it, hence the second trim: "Arial ; " becomes "Arial ;", then "Arial ", then "Arial".
  if (name.endsWith(u';')) name.chop(1);
  f.name = name.trimmed();
  // An entry given again replaces the first one of its number.
  auto [slot, fresh] = m_fontSlot.try_emplace(m_curFont, m_fontOrder.size());
  // The slot holds the font's index in m_fontOrder, which for a new number is the size before
  // appending. Numbers 0, 5, 5 give two entries, the second 5 overwriting index 1. When the order
  // is full, the new slot is erased, so that no slot points past the end.
  if (!fresh) m_fontOrder[slot->second].second = f;
  else if (m_fontOrder.size() < 65536) m_fontOrder.emplace_back(m_curFont, f);
  else m_fontSlot.erase(slot);
  m_curFont = INT_MIN;
}

void Parser::endColor() {
  // Colours are stored as opaque ARGB: red 255, green 128, blue 0 gives 0xFFFF8000. An entry
  // without components becomes 0, which the document sink takes as no colour, unlike black,
  // 0xFF000000. It is still appended, because colours are found by position.
  m_colors.push_back(
      m_colorGiven ? (0xFF000000u | (uint32_t(m_red) << 16) | (uint32_t(m_green) << 8) | uint32_t(m_blue))
                   : 0u);
  // The components are cleared so that an entry giving only \red does not inherit green and blue
  // from the one before.
  m_red = m_green = m_blue = 0;
  m_colorGiven = false;
}

}  // namespace rtf::detail
