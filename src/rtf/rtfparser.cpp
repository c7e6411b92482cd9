// The parser's main loop: groups, control words and symbols, text, and the
// collection of text bytes until a change of format or destination decodes
// them.
#include <algorithm>
#include <cstring>

#include "rtf/rtfparser.h"

namespace rtf::detail {

namespace {

// Bytes that end a run of plain text: '\\', '{', '}', CR, LF and NUL.
constexpr std::array<bool, 256> kEndsText = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'\\', '{', '}', '\r', '\n', '\0'}) t[c] = true;
  return t;
}();

}  // namespace

int Parser::codepageFor(const CharProps& cp) const {
  const int f = cp.font >= 0 ? cp.font : deff_;
  // Text comes in many short runs of one font: the last answer is kept
  // until the font table or the document's code page changes.
  if (f == cpCacheFont_ && docCodepage_ == cpCacheDoc_ && fontsVersion_ == cpCacheVersion_) return cpCacheValue_;
  auto it = fonts_.find(f);
  const int value = it != fonts_.end() ? fontCodepage(it->second) : docCodepage_;
  cpCacheFont_ = f;
  cpCacheDoc_ = docCodepage_;
  cpCacheVersion_ = fontsVersion_;
  cpCacheValue_ = value;
  return value;
}

int Parser::fontCodepage(const FontInfo& f) const {
  // The Symbol font draws its own signs, whatever character set a writer gave it.
  if (f.name.compare(u"Symbol", Qt::CaseInsensitive) == 0) return kSymbolCodepage;
  if (f.codepage > 0) return f.codepage;
  const int c = CodepageOfCharset(f.charset);
  if (c == kSymbolCodepage && f.name.contains(u"Wingdings", Qt::CaseInsensitive)) return kWingdingsCodepage;
  return c > 0 ? c : docCodepage_;
}

int Parser::fontCodepageOf(int font) const {
  auto it = fonts_.find(font);
  return it != fonts_.end() ? fontCodepage(it->second) : 0;
}

// Plain text in place of RTF: one paragraph per line. False when the input is RTF.
bool Parser::runPlainText() {
  const unsigned char* q = p_;
  while (q < end_ && (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n')) ++q;
  if (end_ - q >= 5 && std::string_view(reinterpret_cast<const char*>(q), 5) == "{\\rtf") {
    p_ = q;
    return false;
  }
  stack_.push_back(State{});
  started_ = true;
  docCodepage_ = 936;
  const unsigned char* s = p_;
  while (s < end_) {
    const unsigned char* e = s;
    while (e < end_ && *e != '\n' && *e != '\r') ++e;
    if (e > s) appendBytes(reinterpret_cast<const char*>(s), e - s);
    if (e >= end_) break;
    if (*e == '\r' && e + 1 < end_ && e[1] == '\n') ++e;
    endParagraph();
    s = e + 1;
  }
  flushPending();
  if (!para_.empty()) sink_.paragraph(para_, false);
  sink_.finish();
  return true;
}

void Parser::run() {
  if (runPlainText()) return;
  while (p_ < end_ && !done_) {
    const unsigned char c = *p_;
    if (c == '{' || c == '}') {
      ++p_;
      skipChars_ = 0;
      if (c == '{') pushGroup();
      else popGroup();
    } else if (c == '\\') {
      ++p_;
      if (p_ >= end_) break;
      readControl();
    } else if (c == '\r' || c == '\n' || c == 0) {
      ++p_;
    } else {
      readText();
    }
  }
  finishInput();
}

// After the backslash: a control word, a hex byte or a control symbol.
void Parser::readControl() {
  if (IsLetter(*p_)) {
    readControlWord();
    return;
  }
  const unsigned char s = *p_++;
  if (s == '\'') {
    readHexByte();
    return;
  }
  if (skipChars_ > 0) {
    --skipChars_;
    return;
  }
  controlSymbol(s);
}

void Parser::readControlWord() {
  const unsigned char* w = p_;
  while (p_ < end_ && IsLetter(*p_)) ++p_;
  const std::string_view word(reinterpret_cast<const char*>(w), std::min<qsizetype>(p_ - w, kMaxWordLength + 1));
  bool hasParam = false;
  bool neg = false;
  long long value = 0;
  if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && *(p_ + 1) >= '0' && *(p_ + 1) <= '9') {
    neg = true;
    ++p_;
  }
  while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
    hasParam = true;
    if (value < 10000000000LL) value = value * 10 + (*p_ - '0');
    ++p_;
  }
  if (p_ < end_ && *p_ == ' ') ++p_;
  if (neg) value = -value;
  const int param = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  if (skipChars_ > 0 && word != "bin") {
    --skipChars_;
    return;
  }
  controlWord(word, hasParam, param);
}

// \'hh: one byte of text.
void Parser::readHexByte() {
  int v = -1;
  if (end_ - p_ >= 2) {
    const int h = HexValue(p_[0]), l = HexValue(p_[1]);
    if (h >= 0 && l >= 0) {
      v = h * 16 + l;
      p_ += 2;
    }
  }
  if (skipChars_ > 0) {
    --skipChars_;
    return;
  }
  if (v < 0) return;
  groupStart_ = false;
  if (top().dest == Dest::Pict) return;  // not picture data
  // Text in a code page comes as runs of \'hh: read the run at once.
  char run[64];
  int n = 0;
  run[n++] = static_cast<char>(v);
  while (n < int(sizeof run) && end_ - p_ >= 4 && p_[0] == '\\' && p_[1] == '\'') {
    const int h = HexValue(p_[2]), l = HexValue(p_[3]);
    if (h < 0 || l < 0) break;
    run[n++] = static_cast<char>(h * 16 + l);
    p_ += 4;
  }
  appendBytes(run, n);
}

// A run of plain bytes.
void Parser::readText() {
  const unsigned char* s = p_;
  while (p_ < end_ && !kEndsText[*p_]) ++p_;
  if (skipChars_ > 0) {
    const qsizetype n = std::min<qsizetype>(skipChars_, p_ - s);
    skipChars_ -= static_cast<int>(n);
    s += n;
  }
  if (p_ > s) text(s, p_ - s);
}

// End of input, or the outermost group closed: keep what was read.
void Parser::finishInput() {
  flushPending();
  if (pictDepth_ >= 0 && !stack_.empty()) finishPicture();
  if (note_.open) closeNote();  // a file that ends inside a note
  const bool notes = !footnotes_.empty() || !endnotes_.empty();
  const bool inTable = currentPp().inTable;
  if (!para_.empty() && inTable) {
    endCell();
    endRow();
  } else {
    flushRowIfOpen();
    if (!para_.empty()) {
      para_.pp = currentPp();
      bulletPrefix();
      sink_.paragraph(para_, notes);
    }
  }
  emitNotes();
  sink_.finish();
}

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
    ++extraDepth_;
    groupStart_ = true;
    return;
  }
  State s = top();
  s.open = p_ - 1;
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
    const bool ud = end_ - q >= 5 && std::memcmp(q, "\\*\\ud", 5) == 0 && (end_ - q == 5 || !IsLetter(q[5]));
    if (ud) {
      p_ = q + 5;
      groupStart_ = false;
    } else {
      skipThisGroup();
    }
  }
}

void Parser::popGroup() {
  flushPending();
  starPending_ = false;
  groupStart_ = false;
  if (extraDepth_ > 0) {
    --extraDepth_;
    return;
  }
  if (stack_.empty()) return;
  const State closed = top();
  if (closed.dest == Dest::Pict && pictDepth_ == static_cast<int>(stack_.size())) finishPicture();
  if (closed.dest == Dest::FontEntry) endFontEntry();
  if (note_.open && stack_.size() == note_.depth) closeNote();
  stack_.pop_back();
  if (stack_.empty()) {
    finalPp_ = closed.pp;
    done_ = true;
    return;
  }
  State& parent = top();
  // Bullet properties set in a {\*\pn} group belong to the paragraph.
  if (closed.dest == Dest::Pn || closed.dest == Dest::PnTextBefore || closed.dest == Dest::PnTextAfter) {
    parent.pp.pn = closed.pp.pn;
    parent.pp.pnStart = closed.pp.pnStart;
    parent.pp.pnCont = closed.pp.pnCont;
    parent.pp.pnBefore = closed.pp.pnBefore;
    parent.pp.pnAfter = closed.pp.pnAfter;
  }
  if (closed.dest == Dest::FontTable && parent.dest != Dest::FontTable) {
    endFontEntry();
    sink_.fontTable(fontOrder_);
  }
  if (closed.dest == Dest::ColorTable && parent.dest != Dest::ColorTable) sink_.colorTable(colors_);
}

// Skips the rest of the group just opened, counting braces, escapes and
// \bin data, without parsing its content.
void Parser::skipGroup() {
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
      if (*p_ == 'b' && end_ - p_ > 3 && p_[1] == 'i' && p_[2] == 'n' && !IsLetter(p_[3])) {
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
        if (!neg) p_ += std::min<long long>(n, end_ - p_);
      } else {
        ++p_;  // an escaped brace or backslash is not structure
      }
    }
  }
}

void Parser::skipThisGroup() {
  flushPending();
  if (extraDepth_ == 0) top().dest = Dest::Skip;
  skipGroup();
}

void Parser::controlSymbol(unsigned char s) {
  switch (s) {
    case '*':
      starPending_ = true;
      return;
    case '\\':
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
      controlWord("par", false, 0);
      return;
    case '\t':
      controlWord("tab", false, 0);
      return;
    default: return;  // \: \| and others have no text
  }
}

// Hands a control word to the handler of the destination being read, or in
// text to the handler of its group.
void Parser::controlWord(std::string_view word, bool hasParam, int param) {
  if (stack_.empty()) return;
  const bool star = starPending_;
  const bool first = groupStart_;
  starPending_ = false;
  groupStart_ = false;
  const Keyword* kw = FindKeyword(word);
  if (!kw) {
    // An unknown destination marked with \* is skipped whole.
    if (star && stack_.size() >= 2) skipThisGroup();
    return;
  }
  State& st = top();
  if (st.dest == Dest::Skip) return;
  if (kw->opens) {
    wordFirst_ = first;
    openDestination(*kw);
    return;
  }
  if (star && first && stack_.size() >= 2) {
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
  if (stack_.empty()) return;
  groupStart_ = false;
  State& st = top();
  switch (st.dest) {
    case Dest::Skip: return;
    case Dest::Pict:
      for (qsizetype i = 0; i < n; ++i) {
        const int v = HexValue(s[i]);
        if (v < 0) continue;
        if (pictNibble_ < 0) {
          pictNibble_ = v;
        } else {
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
        ++fontsVersion_;
      }
      return;
    }
    default:
      appendBytes(reinterpret_cast<const char*>(s), n);
  }
}

void Parser::appendBytes(const char* s, qsizetype n) {
  if (stack_.empty()) return;
  const State& st = top();
  if (st.dest == Dest::Skip || st.dest == Dest::Pict || st.dest == Dest::ColorTable) return;
  int cp;
  if (st.dest == Dest::FontEntry || st.dest == Dest::FontTable) {
    if (curFont_ == INT_MIN) return;
    const FontInfo& f = fonts_[curFont_];
    cp = f.codepage > 0 ? f.codepage : CodepageOfCharset(f.charset);
    if (cp == 0 || cp == kSymbolCodepage) cp = docCodepage_;
  } else {
    if (st.dest == Dest::Text && st.cp.hidden) return;
    cp = codepageFor(st.cp);
  }
  if (!pending_.isEmpty() && pendingCp_ != cp) flushPending();
  pendingCp_ = cp;
  pending_.append(s, n);
}

void Parser::flushPending() {
  if (pending_.isEmpty()) return;
  // The buffers keep their memory from one run to the next.
  decoded_.truncate(0);
  decoders_.append(decoded_, pendingCp_, pending_.constData(), pending_.size());
  pending_.truncate(0);
  destinationText(decoded_);
}

void Parser::appendUnicode(QStringView s) {
  if (stack_.empty()) return;
  flushPending();
  groupStart_ = false;
  if (top().dest == Dest::Text && top().cp.hidden) return;
  destinationText(s);
}

// \uN: one UTF-16 unit, then the group's \uc fallback characters are skipped.
void Parser::appendUnicodeParam(int param) {
  char16_t u = static_cast<char16_t>(param < 0 ? param + 65536 : param);
  // A symbol font's sign written as U+F020..U+F0FF, its byte in the private use area.
  if (u >= 0xF020 && u <= 0xF0FF && (top().dest == Dest::Text || top().dest == Dest::Label)) {
    const int cp = codepageFor(top().cp);
    if (cp == kSymbolCodepage || cp == kWingdingsCodepage) u = SymbolChar(cp, static_cast<unsigned char>(u - 0xF000));
  }
  const QChar ch(u);
  appendUnicode(QStringView(&ch, 1));
  skipChars_ = top().uc;
}

void Parser::destinationText(QStringView s) {
  if (stack_.empty()) return;
  State& st = top();
  switch (st.dest) {
    case Dest::Text: addToParagraph(s); return;
    case Dest::FontTable:
    case Dest::FontEntry:
      ++fontsVersion_;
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
      if (para_.label.isEmpty()) para_.labelCp = st.cp;
      if (para_.label.size() < kMaxLabel) para_.label += s;
      return;
    case Dest::PnTextBefore: st.pp.pnBefore += s; return;
    case Dest::PnTextAfter: st.pp.pnAfter += s; return;
    default: return;
  }
}

void Parser::addToParagraph(QStringView in) {
  QString cleaned;
  QStringView s = in;
  // Most text has no character below U+0020 or above U+2028: one pass
  // without branches tells, and only text that has one is looked at closely.
  bool suspect = false;
  for (QChar c : in) suspect |= char16_t(c.unicode() - 0x20) > char16_t(0x2028 - 0x20);
  for (QChar c : suspect ? in : QStringView()) {
    if (IsStrayChar(c.unicode())) {
      cleaned.reserve(in.size());
      for (QChar d : in) {
        if (d.unicode() == 0x2029) cleaned += QChar::LineSeparator;  // a paragraph separator inside text breaks the line
        else if (!IsStrayChar(d.unicode())) cleaned += d;
      }
      s = cleaned;
      break;
    }
  }
  if (s.isEmpty()) return;
  CharProps cp = top().cp;
  if (cp.font < 0) cp.font = deff_;
  if (!para_.items.empty() && para_.items.back().picture < 0 && para_.items.back().cp == cp) {
    para_.items.back().text += s;
  } else {
    para_.items.push_back(Item{cp, s.toString(), -1});
  }
}

}  // namespace rtf::detail

namespace rtf {

void Parse(const QByteArray& rtf, Sink& sink) {
  detail::Parser p(rtf, sink);
  p.run();
}

}  // namespace rtf
