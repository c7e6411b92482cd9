// Paragraphs, table cells and rows as they end, with the label of a list
// paragraph, and pictures as they close: what goes to the sink.
#include <algorithm>

#include "rtf/rtfparser.h"
#include "rtf/rtfscan.h"

namespace rtf::detail {
namespace {

QString romanNumeral(int n) {
  static const std::pair<int, const char*> table[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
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

}  // namespace

// The item of the paragraph that text in the current format joins: the last
// one when it has that format (for a sink of text alone, when it is text),
// or a new one.
QString& Parser::textItem(bool& made) {
  CharProps cp = top().cp;
  if (cp.font < 0) cp.font = m_deff;
  made = m_para.items.empty() || m_para.items.back().picture >= 0 ||
         (!m_textOnly && !(m_para.items.back().cp == cp));
  if (made) {
    m_para.items.push_back(Item{cp, std::move(m_spareText), -1});
    m_spareText = QString();
  }
  return m_para.items.back().text;
}

// Text appended to t from base on: the characters that are no text of a
// paragraph are taken out (a paragraph separator breaks the line instead);
// a new item that ends up empty is taken back. mayHoldStray false: the text
// is known to hold none.
void Parser::endText(QString& t, qsizetype base, bool made, bool mayHoldStray) {
  const qsizetype n = t.size();
  // Most text has none of them: one quick pass tells, and only text that
  // has one is looked at closely.
  if (mayHoldStray && MayHoldStrayChar(reinterpret_cast<const char16_t*>(t.constData()) + base, n - base)) {
    QChar* w = t.data();
    qsizetype k = base;
    for (qsizetype i = base; i < n; ++i) {
      const char16_t c = w[i].unicode();
      if (c == 0x2029) w[k++] = QChar::LineSeparator;
      else if (!IsStrayChar(c)) w[k++] = w[i];
    }
    t.truncate(k);
  }
  if (made && t.isEmpty()) {
    m_spareText = std::move(t);
    m_para.items.pop_back();
  }
}

// A new paragraph after the one that went to the sink or its cell, keeping
// the memory of its items and text for the next.
void Parser::resetParagraph() {
  if (!m_para.items.empty() && m_para.items.front().picture < 0 &&
      m_para.items.front().text.capacity() < 65536) {
    m_spareText = std::move(m_para.items.front().text);
    m_spareText.truncate(0);
  }
  m_para = Paragraph{};
}

// A generated label for a paragraph that has bullet properties but no label
// text of its own.
void Parser::bulletPrefix() {
  const ParaProps& pp = m_para.pp;
  if (pp.pnCont && pp.pn == BulletKind::None) {
    // A continuation keeps the numbering of its list going and has no label.
    finishLabel();
    return;
  }
  if (pp.pn == BulletKind::None) {
    m_pnCounter = 0;
    m_lastPnProps = ParaProps{};
  } else {
    const bool sameList = m_lastPnProps.pn == pp.pn && m_lastPnProps.pnBefore == pp.pnBefore &&
                          m_lastPnProps.pnAfter == pp.pnAfter;
    m_pnCounter = sameList ? m_pnCounter + 1 : pp.pnStart;
    m_lastPnProps = pp;
  }
  if (pp.ls != 0) {
    const std::optional<QString> label = listLabel(pp.ls, pp.level);
    if (label) {
      if (!m_para.hasListText) m_para.labelCp = m_para.items.empty() ? CharProps{} : m_para.items.front().cp;
      m_para.label = *label;
      finishLabel();
      return;
    }
  }
  if (m_para.hasListText || pp.pn == BulletKind::None) {
    finishLabel();
    return;
  }
  QString label;
  switch (pp.pn) {
    case BulletKind::Bullet: label = QStringLiteral("\u2022"); break;
    case BulletKind::Decimal: label = QString::number(m_pnCounter); break;
    case BulletKind::UpperLetter: label = letterNumber(m_pnCounter).toUpper(); break;
    case BulletKind::LowerLetter: label = letterNumber(m_pnCounter); break;
    case BulletKind::UpperRoman: label = romanNumeral(m_pnCounter).toUpper(); break;
    case BulletKind::LowerRoman: label = romanNumeral(m_pnCounter); break;
    case BulletKind::None: break;
  }
  // A bullet's own text is usually a symbol-font byte; the bullet sign stands for it.
  if (pp.pn != BulletKind::Bullet) label = pp.pnBefore + label + pp.pnAfter;
  m_para.label = label;
  m_para.labelCp = m_para.items.empty() ? CharProps{} : m_para.items.front().cp;
  finishLabel();
}

// The label of a paragraph of list ls at level, from the list table's level
// text (or the override's): characters below 9 stand for the numbers of the
// levels they name. Numbering runs on through every \ls of one list; an
// override's new start restarts its level at its first paragraph.
std::optional<QString> Parser::listLabel(int ls, int level) {
  auto o = m_lsToOverride.find(ls);
  if (o == m_lsToOverride.end()) return std::nullopt;
  OverrideDef& ov = m_overrides[o->second];
  const ListDef* list = nullptr;
  for (const ListDef& l : m_lists) {
    if (l.id == ov.listId) list = &l;
  }
  if (!list || list->levels.empty()) return std::nullopt;
  const int nLevels = int(list->levels.size());
  level = std::clamp(level, 0, nLevels - 1);
  auto def = [&](int l) -> const LevelDef& {
    if (l < int(ov.levels.size()) && ov.levels[l].format) return ov.levels[l].def;
    return list->levels[l];
  };
  auto [it, fresh] = m_listCounters.try_emplace(ov.listId);
  std::array<int, 9>& counters = it->second;
  if (fresh) counters.fill(-1);
  for (int l = 0; l < level; ++l) {
    if (counters[l] < 0) counters[l] = def(l).start;
  }
  if (level < int(ov.levels.size()) && ov.levels[level].startAt && !ov.restarted[level]) {
    ov.restarted[level] = true;
    counters[level] = ov.levels[level].def.start;
  } else {
    counters[level] = counters[level] < 0 ? def(level).start : counters[level] + 1;
  }
  for (int l = level + 1; l < 9; ++l) counters[l] = -1;
  auto number = [&](int l) -> QString {
    const int n = std::max(counters[l], 0);
    switch (def(l).nfc) {
      case 1: return romanNumeral(n).toUpper();
      case 2: return romanNumeral(n);
      case 3: return letterNumber(n).toUpper();
      case 4: return letterNumber(n);
      case 23:
      case 255: return QString();
      default: return QString::number(n);
    }
  };
  const QString& text = def(level).text;
  QString label;
  // The first character is the length of the rest; the text ends at ';'.
  for (qsizetype i = 1; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u';') break;
    if (c < 9) {
      if (c < nLevels) label += number(c);
    } else if (c >= 0xF000 && c <= 0xF0FF) {
      // A symbol font's character written as U+F0xx: the sign of the
      // level's font, or, without one, the usual bullet of that byte.
      const auto b = static_cast<unsigned char>(c - 0xF000);
      const int cp = fontCodepageOf(def(level).font);
      if (cp == kSymbolCodepage || cp == kWingdingsCodepage) {
        label += QChar(SymbolChar(cp, b));
      } else {
        const char16_t m = b == 0xB7 ? u'\u2022' : b;
        label += QChar(m == b ? SymbolChar(kWingdingsCodepage, b) : m);
      }
    } else {
      label += QChar(c);
    }
  }
  // A bullet level whose sign was lost (written as U+FFFD) or has no
  // character of its own still shows a bullet.
  if (def(level).nfc == 23) {
    const QString t = label.trimmed();
    if (t.isEmpty() || t == QStringView(u"\uFFFD") ||
        (t.size() == 1 && t[0].unicode() >= 0xE000 && t[0].unicode() < 0xF900))
      label = QStringLiteral("\u2022");
  }
  return label;
}

void Parser::finishLabel() {
  m_para.label.removeIf([](QChar c) { return IsStrayChar(c.unicode()); });
  m_para.label = m_para.label.trimmed();
  // However it was made, a label keeps no more than its first characters.
  if (m_para.label.size() > kMaxLabel) m_para.label = m_para.label.left(kMaxLabel).trimmed();
  if (m_para.labelCp.font < 0) m_para.labelCp.font = m_deff;
}

void Parser::endParagraph() {
  flushPending();
  if (m_note.open) {
    addNoteParagraph();
    return;
  }
  m_para.pp = currentPp();
  if (m_para.pp.inTable) {
    // A paragraph of the cell being read.
    if (m_row.cells.empty() || m_rowOpen == false) {
      m_row.cells.emplace_back();
      m_rowOpen = true;
    }
    bulletPrefix();
    if (m_row.cells.back().paras.size() < 100000) m_row.cells.back().paras.push_back(std::move(m_para));
    resetParagraph();
    return;
  }
  flushRowIfOpen();
  bulletPrefix();
  m_sink.paragraph(m_para, true);
  resetParagraph();
}

void Parser::endCell() {
  flushPending();
  m_para.pp = currentPp();
  m_para.pp.inTable = true;
  if (!m_rowOpen) {
    m_row.cells.emplace_back();
    m_rowOpen = true;
  }
  bulletPrefix();
  TableCell& cell = m_row.cells.back();
  cell.paras.push_back(std::move(m_para));
  resetParagraph();
  m_rowOpen = false;  // the next content starts a new cell
}

void Parser::endRow() {
  flushPending();
  if (!m_para.empty()) endCell();
  if (m_row.cells.empty()) return;
  if (m_rowOpen) m_rowOpen = false;
  // Cells beyond the column limit join the last column.
  if (m_row.cells.size() > static_cast<size_t>(kMaxColumns)) {
    TableCell& last = m_row.cells[kMaxColumns - 1];
    for (size_t i = kMaxColumns; i < m_row.cells.size(); ++i)
      for (auto& p : m_row.cells[i].paras) last.paras.push_back(std::move(p));
    m_row.cells.resize(kMaxColumns);
  }
  for (size_t i = 0; i < m_row.cells.size(); ++i)
    m_row.cells[i].right = i < m_cellEdges.size() ? m_cellEdges[i] : 0;
  m_row.left = m_trleft;
  m_sink.row(m_row);
  m_row = TableRow{};
}

// Cells read but never closed by \row (a truncated table) make a row before
// the text that follows them.
void Parser::flushRowIfOpen() {
  if (!m_row.cells.empty()) endRow();
}

void Parser::finishPicture() {
  m_pictDepth = -1;
  if (!m_pict.tag.isEmpty() || !m_pict.data.isEmpty()) {
    if (m_pict.tag.isEmpty()) m_pict.tag = "wmetafile8";
    // The picture is an item of the paragraph in the enclosing group's format.
    CharProps cp = m_stack.size() >= 2 ? m_stack[m_stack.size() - 2].cp : CharProps{};
    if (cp.font < 0) cp.font = m_deff;
    const Dest parentDest = m_stack.size() >= 2 ? m_stack[m_stack.size() - 2].dest : Dest::Text;
    if (parentDest == Dest::Text && !cp.hidden && m_para.pictures.size() < 100000) {
      m_para.pictures.push_back(std::move(m_pict));
      m_para.items.push_back(Item{cp, QString(), static_cast<int>(m_para.pictures.size()) - 1});
    }
  }
  m_pict = Picture{};
}

// ---- footnotes and endnotes
//
// A note's paragraphs are kept aside while its group is read and follow the
// body, footnotes first, then endnotes, each starting with its number as the
// note's own \chftn gives it. In the body, \chftn shows the number of the
// note that follows it.

void Parser::noteWord(const Control& c, std::string_view word) {
  switch (c.k) {
    case Kw::FtnAlt:
      if (m_note.open) m_note.endnote = true;
      return;
    case Kw::Chftn: {
      const bool endnote = m_note.open ? m_note.endnote : endnoteAhead();
      const int n = endnote ? m_endnoteStart + m_endnotesRead : m_footnoteStart + m_footnotesRead;
      appendUnicode(noteNumber(endnote, n));
      return;
    }
    case Kw::NoteStart:
      (word.front() == 'a' ? m_endnoteStart : m_footnoteStart) = std::clamp(c.param, 0, 100000);
      return;
    case Kw::NoteFormat: {
      // \ftnnar, \ftnnalc, \ftnnauc, \ftnnrlc, \ftnnruc and the same with \aftn.
      const std::string_view kind = word.substr(word.size() - 3);
      const char f = kind == "alc"   ? 'l'
                     : kind == "auc" ? 'u'
                     : kind == "rlc" ? 'r'
                     : kind == "ruc" ? 'R'
                                     : 'a';
      (word.front() == 'a' ? m_endnoteFormat : m_footnoteFormat) = f;
      return;
    }
    default: return;
  }
}

void Parser::openNote() {
  // A note inside a note, or outside the text, is not read.
  if (m_note.open || m_stack.size() < 2 || top().dest != Dest::Text) {
    if (m_stack.size() >= 2) skipThisGroup();
    return;
  }
  flushPending();
  m_note.open = true;
  m_note.endnote = false;
  m_note.depth = m_stack.size();
  m_note.body = std::move(m_para);
  resetParagraph();
}

void Parser::addNoteParagraph() {
  m_para.pp = currentPp();
  m_para.pp.inTable = false;
  finishLabel();
  std::vector<Paragraph>& notes = m_note.endnote ? m_endnotes : m_footnotes;
  if (notes.size() < 100000) notes.push_back(std::move(m_para));
  resetParagraph();
}

void Parser::closeNote() {
  flushPending();
  if (!m_para.empty()) addNoteParagraph();
  ++(m_note.endnote ? m_endnotesRead : m_footnotesRead);
  m_para = std::move(m_note.body);
  m_note = NoteState{};
}

// Whether the note after a \chftn of the body is an endnote: {\footnote\ftnalt.
bool Parser::endnoteAhead() const {
  const std::string_view rest(reinterpret_cast<const char*>(m_p), std::min<qsizetype>(m_end - m_p, 256));
  const size_t at = rest.find("\\footnote");
  if (at == std::string_view::npos) return false;
  size_t i = at + 9;
  while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\r' || rest[i] == '\n')) ++i;
  const std::string_view alt = rest.substr(i);
  return alt.substr(0, 7) == "\\ftnalt" && (alt.size() == 7 || !IsLetter(static_cast<unsigned char>(alt[7])));
}

QString Parser::noteNumber(bool endnote, int n) const {
  switch (endnote ? m_endnoteFormat : m_footnoteFormat) {
    case 'l': return letterNumber(n);
    case 'u': return letterNumber(n).toUpper();
    case 'r': return romanNumeral(n);
    case 'R': return romanNumeral(n).toUpper();
    default: return QString::number(n);
  }
}

void Parser::emitNotes() {
  const size_t total = m_footnotes.size() + m_endnotes.size();
  size_t i = 0;
  for (auto* notes : {&m_footnotes, &m_endnotes}) {
    for (const Paragraph& p : *notes) m_sink.paragraph(p, ++i < total);
  }
}

}  // namespace rtf::detail
