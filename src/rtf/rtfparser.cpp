// The parser's main loop: groups, control words and symbols, text, and the
// collection of text bytes until a change of format or destination decodes
// them.
#include <algorithm>
#include <cstring>

#include "rtf/rtfparser.h"
#include "rtf/rtfscan.h"

namespace rtf::detail {

int Parser::codepageFor(const CharProps& cp) const {
  const int f = cp.font >= 0 ? cp.font : m_deff;
  // Text comes in many short runs of a few fonts: each font's answer is kept
  // until the font table or the document's code page changes.
  CodepageCache* cached = f >= 0 && f < int(m_cpCache.size()) ? &m_cpCache[size_t(f)] : nullptr;
  if (cached && cached->valid && cached->version == m_fontsVersion && cached->doc == m_docCodepage)
    return cached->value;
  auto it = m_fonts.find(f);
  const int value = it != m_fonts.end() ? fontCodepage(it->second) : m_docCodepage;
  if (cached) *cached = CodepageCache{true, m_fontsVersion, m_docCodepage, value};
  return value;
}

int Parser::fontCodepage(const FontInfo& f) const {
  // The Symbol font draws its own signs, whatever character set a writer gave it.
  if (f.name.compare(u"Symbol", Qt::CaseInsensitive) == 0) return kSymbolCodepage;
  if (f.codepage > 0) return f.codepage;
  const int c = CodepageOfCharset(f.charset);
  if (c == kSymbolCodepage && f.name.contains(u"Wingdings", Qt::CaseInsensitive)) return kWingdingsCodepage;
  return c > 0 ? c : m_docCodepage;
}

int Parser::fontCodepageOf(int font) const {
  auto it = m_fonts.find(font);
  return it != m_fonts.end() ? fontCodepage(it->second) : 0;
}

// Plain text in place of RTF: one paragraph per line. False when the input is RTF.
bool Parser::runPlainText() {
  const unsigned char* q = m_p;
  while (q < m_end && (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n')) ++q;
  if (m_end - q >= 5 && std::string_view(reinterpret_cast<const char*>(q), 5) == "{\\rtf") {
    m_p = q;
    return false;
  }
  m_stack.push_back(State{});
  m_started = true;
  m_docCodepage = 936;
  const unsigned char* s = m_p;
  while (s < m_end) {
    const unsigned char* e = s;
    while (e < m_end && *e != '\n' && *e != '\r') ++e;
    if (e > s) appendBytes(reinterpret_cast<const char*>(s), e - s);
    if (e >= m_end) break;
    if (*e == '\r' && e + 1 < m_end && e[1] == '\n') ++e;
    endParagraph();
    s = e + 1;
  }
  flushPending();
  if (!m_para.empty()) m_sink.paragraph(m_para, false);
  m_sink.finish();
  return true;
}

void Parser::run() {
  if (runPlainText()) return;
  while (m_p < m_end && !m_done) {
    const unsigned char c = *m_p;
    if (c == '{' || c == '}') {
      ++m_p;
      m_skipChars = 0;
      if (c == '{') pushGroup();
      else popGroup();
    } else if (c == '\\') {
      ++m_p;
      if (m_p >= m_end) break;
      readControl();
    } else if (c == '\r' || c == '\n' || c == 0) {
      ++m_p;
    } else {
      readText();
    }
  }
  finishInput();
}

// After the backslash: a control word, a hex byte or a control symbol.
void Parser::readControl() {
  if (IsLetter(*m_p)) {
    readControlWord();
    return;
  }
  const unsigned char s = *m_p++;
  if (s == '\'') {
    readHexByte();
    return;
  }
  if (m_skipChars > 0) {
    --m_skipChars;
    return;
  }
  controlSymbol(s);
}

void Parser::readControlWord() {
  const unsigned char* p = m_p;
  const unsigned char* const end = m_end;
  const unsigned char* const w = p;
  while (p < end && IsLetter(*p)) ++p;
  const std::string_view word(reinterpret_cast<const char*>(w),
                              std::min<qsizetype>(p - w, kMaxWordLength + 1));
  bool hasParam = false;
  bool neg = false;
  long long value = 0;
  if (p < end && *p == '-' && p + 1 < end && p[1] >= '0' && p[1] <= '9') {
    neg = true;
    ++p;
  }
  while (p < end && *p >= '0' && *p <= '9') {
    hasParam = true;
    if (value < 10000000000LL) value = value * 10 + (*p - '0');
    ++p;
  }
  if (p < end && *p == ' ') ++p;
  m_p = p;
  if (neg) value = -value;
  const int param = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  if (m_skipChars > 0 && word != "bin") {
    --m_skipChars;
    return;
  }
  controlWord(word, hasParam, param);
}

// \'hh: one byte of text.
void Parser::readHexByte() {
  int v = -1;
  if (m_end - m_p >= 2) {
    const int h = HexValue(m_p[0]), l = HexValue(m_p[1]);
    if (h >= 0 && l >= 0) {
      v = h * 16 + l;
      m_p += 2;
    }
  }
  if (m_skipChars > 0) {
    --m_skipChars;
    return;
  }
  if (v < 0) return;
  m_groupStart = false;
  if (top().dest == Dest::Pict) return;  // not picture data
  // Text in a code page comes as runs of \'hh: read the run at once.
  char run[256];
  int n = 0;
  run[n++] = static_cast<char>(v);
  const unsigned char* p = m_p;
  const unsigned char* const end = m_end;
  // Each \'hh takes four bytes; the run holds sizeof run of them.
  const unsigned char* const stop = p + 4 * std::min<qsizetype>((end - p) / 4, qsizetype(sizeof run) - 1);
  n += ReadHexRun(p, stop, run + n);
  while (p < stop && p[0] == '\\' && p[1] == '\'') {
    const int h = HexValue(p[2]), l = HexValue(p[3]);
    if ((h | l) < 0) break;
    run[n++] = static_cast<char>(h * 16 + l);
    p += 4;
  }
  m_p = p;
  appendBytes(run, n);
}

// A run of plain bytes.
void Parser::readText() {
  const unsigned char* s = m_p;
  m_p = FindTextEnd(m_p, m_end);
  if (m_skipChars > 0) {
    const qsizetype n = std::min<qsizetype>(m_skipChars, m_p - s);
    m_skipChars -= static_cast<int>(n);
    s += n;
  }
  if (m_p > s) text(s, m_p - s);
}

// End of input, or the outermost group closed: keep what was read.
void Parser::finishInput() {
  flushPending();
  if (m_pictDepth >= 0 && !m_stack.empty()) finishPicture();
  if (m_note.open) closeNote();  // a file that ends inside a note
  const bool notes = !m_footnotes.empty() || !m_endnotes.empty();
  const bool inTable = currentPp().inTable;
  if (!m_para.empty() && inTable) {
    endCell();
    endRow();
  } else {
    flushRowIfOpen();
    if (!m_para.empty()) {
      m_para.pp = currentPp();
      bulletPrefix();
      m_sink.paragraph(m_para, notes);
    }
  }
  emitNotes();
  m_sink.finish();
}

void Parser::pushGroup() {
  flushPending();
  if (m_stack.empty()) {
    if (m_started) {
      // Text after the outermost group is not part of the document.
      m_done = true;
      return;
    }
    m_started = true;
    m_stack.push_back(State{});
    m_groupStart = true;
    return;
  }
  if (static_cast<int>(m_stack.size()) >= kMaxDepth) {
    ++m_extraDepth;
    m_groupStart = true;
    return;
  }
  m_stack.push_back(top());
  State& s = top();
  s.open = m_p - 1;
  // Inside the font table each group is one font.
  if (s.dest == Dest::FontTable) s.dest = Dest::FontEntry;
  const bool inUpr = s.upr;
  s.upr = false;
  m_groupStart = true;
  m_starPending = false;
  if (inUpr) {
    // {\upr{ANSI text}{\*\ud{Unicode text}}}: read the Unicode part alone.
    const unsigned char* q = m_p;
    while (q < m_end && (*q == ' ' || *q == '\r' || *q == '\n')) ++q;
    const bool ud =
        m_end - q >= 5 && std::memcmp(q, "\\*\\ud", 5) == 0 && (m_end - q == 5 || !IsLetter(q[5]));
    if (ud) {
      m_p = q + 5;
      m_groupStart = false;
    } else {
      skipThisGroup();
    }
  }
}

void Parser::popGroup() {
  flushPending();
  m_starPending = false;
  m_groupStart = false;
  if (m_extraDepth > 0) {
    --m_extraDepth;
    return;
  }
  if (m_stack.empty()) return;
  const Dest closing = top().dest;
  if (closing == Dest::Pict && m_pictDepth == static_cast<int>(m_stack.size())) finishPicture();
  if (closing == Dest::FontEntry) endFontEntry();
  if (m_note.open && m_stack.size() == m_note.depth) closeNote();
  if (m_stack.size() == 1) {
    m_finalPp = std::move(top().pp);
    m_stack.pop_back();
    m_done = true;
    return;
  }
  // The closed group's state is looked at where it is, then dropped.
  State& closed = top();
  State& parent = m_stack[m_stack.size() - 2];
  // Bullet properties set in a {\*\pn} group belong to the paragraph.
  if (closing == Dest::Pn || closing == Dest::PnTextBefore || closing == Dest::PnTextAfter) {
    parent.pp.pn = closed.pp.pn;
    parent.pp.pnStart = closed.pp.pnStart;
    parent.pp.pnCont = closed.pp.pnCont;
    parent.pp.pnBefore = std::move(closed.pp.pnBefore);
    parent.pp.pnAfter = std::move(closed.pp.pnAfter);
  }
  const Dest parentDest = parent.dest;
  m_stack.pop_back();
  if (closing == Dest::FontTable && parentDest != Dest::FontTable) {
    endFontEntry();
    m_sink.fontTable(m_fontOrder);
  }
  if (closing == Dest::ColorTable && parentDest != Dest::ColorTable) m_sink.colorTable(m_colors);
}

// Skips the rest of the group just opened, counting braces, escapes and
// \bin data, without parsing its content.
void Parser::skipGroup() {
  int depth = 1;
  while (m_p < m_end) {
    const unsigned char c = *m_p++;
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) {
        --m_p;  // let the main loop close the group
        return;
      }
    } else if (c == '\\' && m_p < m_end) {
      if (*m_p == 'b' && m_end - m_p > 3 && m_p[1] == 'i' && m_p[2] == 'n' && !IsLetter(m_p[3])) {
        m_p += 3;
        long long n = 0;
        bool neg = false;
        if (m_p < m_end && *m_p == '-') {
          neg = true;
          ++m_p;
        }
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
          if (n < 10000000000LL) n = n * 10 + (*m_p - '0');
          ++m_p;
        }
        if (m_p < m_end && *m_p == ' ') ++m_p;
        if (!neg) m_p += std::min<long long>(n, m_end - m_p);
      } else {
        ++m_p;  // an escaped brace or backslash is not structure
      }
    }
  }
}

void Parser::skipThisGroup() {
  flushPending();
  if (m_extraDepth == 0) top().dest = Dest::Skip;
  skipGroup();
}

void Parser::controlSymbol(unsigned char s) {
  switch (s) {
    case '*': m_starPending = true; return;
    case '\\':
    case '{':
    case '}': {
      const char b = static_cast<char>(s);
      if (top().dest == Dest::Pict) return;
      m_groupStart = false;
      appendBytes(&b, 1);
      return;
    }
    case '~': appendUnicode(u"\u00A0"); return;
    case '_': appendUnicode(u"\u2011"); return;
    case '-': return;  // optional hyphen
    case '\r':
    case '\n': controlWord("par", false, 0); return;
    case '\t': controlWord("tab", false, 0); return;
    default: return;  // \: \| and others have no text
  }
}

// Hands a control word to the handler of the destination being read, or in
// text to the handler of its group.
void Parser::controlWord(std::string_view word, bool hasParam, int param) {
  if (m_stack.empty()) return;
  const bool star = m_starPending;
  const bool first = m_groupStart;
  m_starPending = false;
  m_groupStart = false;
  const Keyword* kw = FindKeyword(word);
  if (!kw) {
    // An unknown destination marked with \* is skipped whole.
    if (star && m_stack.size() >= 2) skipThisGroup();
    return;
  }
  State& st = top();
  if (st.dest == Dest::Skip) return;
  if (kw->opens) {
    m_wordFirst = first;
    openDestination(*kw);
    return;
  }
  if (star && first && m_stack.size() >= 2) {
    // \* before a word we know but that is no destination: skip the group.
    skipThisGroup();
    return;
  }
  const Control c{kw->kw, hasParam, param};
  switch (st.dest) {
    case Dest::FontTable:
    case Dest::FontEntry: fontTableWord(c); return;
    case Dest::ColorTable: colorTableWord(c); return;
    case Dest::Pict: pictureWord(c); return;
    case Dest::ListTable:
    case Dest::List:
    case Dest::ListLevel:
    case Dest::LevelText:
    case Dest::ListOverrideTable:
    case Dest::ListOverride:
    case Dest::LfoLevel: listTableWord(c); return;
    case Dest::Pn: bulletWord(c); return;
    default: break;
  }
  // Document text, the label and the bullet texts.
  if (kw->group == Group::Font && codepageWord(c)) return;
  if (kw->group == Group::Character && characterWord(c)) return;
  if (st.dest == Dest::Label) {
    labelFormatWord(c);
    return;
  }
  if (st.dest != Dest::Text) return;
  // Formatting changes: text read so far keeps the old format.
  flushPending();
  switch (kw->group) {
    case Group::CharFormat: charFormatWord(c); return;
    case Group::Paragraph: paragraphWord(c); return;
    case Group::Table: tableWord(c); return;
    case Group::List:
    case Group::Bullet: listWord(c); return;
    case Group::Note: noteWord(c, kw->name); return;
    default: return;
  }
}

void Parser::text(const unsigned char* s, qsizetype n) {
  if (m_stack.empty()) return;
  m_groupStart = false;
  State& st = top();
  switch (st.dest) {
    case Dest::Skip: return;
    case Dest::Pict:
      // Of a picture's bytes, the text alone needs only whether there are any.
      if (m_textOnly && !m_pict.data.isEmpty()) return;
      for (qsizetype i = 0; i < n; ++i) {
        const int v = HexValue(s[i]);
        if (v < 0) continue;
        if (m_pictNibble < 0) {
          m_pictNibble = v;
        } else {
          m_pict.data.append(static_cast<char>(m_pictNibble * 16 + v));
          m_pictNibble = -1;
        }
      }
      return;
    case Dest::ColorTable:
      for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == ';' && m_colors.size() < 65536) endColor();
      }
      return;
    case Dest::FontTable:
    case Dest::FontEntry: {
      // The name runs to the ';'.
      const unsigned char* semi = static_cast<const unsigned char*>(memchr(s, ';', n));
      const qsizetype len = semi ? semi - s : n;
      if (m_curFont != INT_MIN && len > 0) appendBytes(reinterpret_cast<const char*>(s), len);
      if (semi && m_curFont != INT_MIN) {
        flushPending();
        if (st.dest == Dest::FontTable) endFontEntry();
        else m_fonts[m_curFont].name = m_fonts[m_curFont].name.trimmed();
        ++m_fontsVersion;
      }
      return;
    }
    default: appendBytes(reinterpret_cast<const char*>(s), n);
  }
}

void Parser::appendBytes(const char* s, qsizetype n) {
  if (m_stack.empty()) return;
  const State& st = top();
  if (st.dest == Dest::Skip || st.dest == Dest::Pict || st.dest == Dest::ColorTable) return;
  int cp;
  if (st.dest == Dest::FontEntry || st.dest == Dest::FontTable) {
    if (m_curFont == INT_MIN) return;
    const FontInfo& f = m_fonts[m_curFont];
    cp = f.codepage > 0 ? f.codepage : CodepageOfCharset(f.charset);
    if (cp == 0 || cp == kSymbolCodepage) cp = m_docCodepage;
  } else {
    if (st.dest == Dest::Text && st.cp.hidden) return;
    cp = codepageFor(st.cp);
  }
  if (!m_pending.empty() && m_pendingCp != cp) flushPending();
  m_pendingCp = cp;
  m_pending.append(s, size_t(n));
}

void Parser::flushPending() {
  if (m_pending.empty()) return;
  if (!m_stack.empty() && top().dest == Dest::Text) {
    // Document text is decoded straight into its paragraph.
    bool made = false;
    QString& t = textItem(made);
    const qsizetype base = t.size();
    const bool mayHoldStray =
        m_decoders.append(t, m_pendingCp, m_pending.data(), qsizetype(m_pending.size()));
    endText(t, base, made, mayHoldStray);
  } else {
    // The buffers keep their memory from one run to the next.
    m_decoded.truncate(0);
    m_decoders.append(m_decoded, m_pendingCp, m_pending.data(), qsizetype(m_pending.size()));
    destinationText(m_decoded);
  }
  m_pending.clear();
}

void Parser::appendUnicode(QStringView s) {
  if (m_stack.empty()) return;
  flushPending();
  m_groupStart = false;
  if (top().dest == Dest::Text && top().cp.hidden) return;
  destinationText(s);
}

// \uN: one UTF-16 unit, then the group's \uc fallback characters are skipped.
void Parser::appendUnicodeParam(int param) {
  char16_t u = static_cast<char16_t>(param < 0 ? param + 65536 : param);
  // A symbol font's sign written as U+F020..U+F0FF, its byte in the private use area.
  if (u >= 0xF020 && u <= 0xF0FF && (top().dest == Dest::Text || top().dest == Dest::Label)) {
    const int cp = codepageFor(top().cp);
    if (cp == kSymbolCodepage || cp == kWingdingsCodepage)
      u = SymbolChar(cp, static_cast<unsigned char>(u - 0xF000));
  }
  const QChar ch(u);
  appendUnicode(QStringView(&ch, 1));
  m_skipChars = top().uc;
}

void Parser::destinationText(QStringView s) {
  if (m_stack.empty()) return;
  State& st = top();
  switch (st.dest) {
    case Dest::Text: addToParagraph(s); return;
    case Dest::FontTable:
    case Dest::FontEntry:
      ++m_fontsVersion;
      if (m_curFont != INT_MIN && m_fonts[m_curFont].name.size() < 256) {
        QString piece = s.toString();
        const qsizetype semi = piece.indexOf(u';');
        m_fonts[m_curFont].name += semi >= 0 ? piece.left(semi) : piece;
      }
      return;
    case Dest::LevelText:
      if (LevelDef* l = currentLevel(); l && l->text.size() < 64) l->text += s;
      return;
    case Dest::Label:
      if (m_para.label.isEmpty()) m_para.labelCp = st.cp;
      if (m_para.label.size() < kMaxLabel) m_para.label += s;
      return;
    case Dest::PnTextBefore: st.pp.pnBefore += s; return;
    case Dest::PnTextAfter: st.pp.pnAfter += s; return;
    default: return;
  }
}

void Parser::addToParagraph(QStringView in) {
  bool made = false;
  QString& t = textItem(made);
  const qsizetype base = t.size();
  t += in;
  endText(t, base, made);
}

}  // namespace rtf::detail

namespace rtf {

void Parse(const QByteArray& rtf, Sink& sink) {
  detail::Parser p(rtf, sink);
  p.run();
}

}  // namespace rtf
