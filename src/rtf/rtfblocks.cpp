// Paragraphs, table cells and rows as they end, with the label of a list
// paragraph, and pictures as they close: what goes to the sink.
#include <algorithm>

#include "rtf/rtfparser.h"

namespace rtf::detail {
namespace {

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

// A generated label for a paragraph that has bullet properties but no label
// text of its own.
void Parser::bulletPrefix() {
  const ParaProps& pp = para_.pp;
  if (pp.pnCont && pp.pn == BulletKind::None) {
    // A continuation keeps the numbering of its list going and has no label.
    finishLabel();
    return;
  }
  if (pp.pn == BulletKind::None) {
    pnCounter_ = 0;
    lastPnProps_ = ParaProps{};
  } else {
    const bool sameList = lastPnProps_.pn == pp.pn && lastPnProps_.pnBefore == pp.pnBefore &&
                          lastPnProps_.pnAfter == pp.pnAfter;
    pnCounter_ = sameList ? pnCounter_ + 1 : pp.pnStart;
    lastPnProps_ = pp;
  }
  if (pp.ls != 0) {
    const std::optional<QString> label = listLabel(pp.ls, pp.level);
    if (label) {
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
// text (or the override's): characters below 9 stand for the numbers of the
// levels they name. Numbering runs on through every \ls of one list; an
// override's new start restarts its level at its first paragraph.
std::optional<QString> Parser::listLabel(int ls, int level) {
  auto o = lsToOverride_.find(ls);
  if (o == lsToOverride_.end()) return std::nullopt;
  OverrideDef& ov = overrides_[o->second];
  const ListDef* list = nullptr;
  for (const ListDef& l : lists_) {
    if (l.id == ov.listId) list = &l;
  }
  if (!list || list->levels.empty()) return std::nullopt;
  const int nLevels = int(list->levels.size());
  level = std::clamp(level, 0, nLevels - 1);
  auto def = [&](int l) -> const LevelDef& {
    if (l < int(ov.levels.size()) && ov.levels[l].format) return ov.levels[l].def;
    return list->levels[l];
  };
  auto [it, fresh] = listCounters_.try_emplace(ov.listId);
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
    if (t.isEmpty() || t == QStringView(u"\uFFFD") || (t.size() == 1 && t[0].unicode() >= 0xE000 && t[0].unicode() < 0xF900))
      label = QStringLiteral("\u2022");
  }
  return label;
}

void Parser::finishLabel() {
  para_.label.removeIf([](QChar c) { return IsStrayChar(c.unicode()); });
  para_.label = para_.label.trimmed();
  // However it was made, a label keeps no more than its first characters.
  if (para_.label.size() > kMaxLabel) para_.label = para_.label.left(kMaxLabel).trimmed();
  if (para_.labelCp.font < 0) para_.labelCp.font = deff_;
}

void Parser::endParagraph() {
  flushPending();
  if (note_.open) {
    addNoteParagraph();
    return;
  }
  para_.pp = currentPp();
  if (para_.pp.inTable) {
    // A paragraph of the cell being read.
    if (row_.cells.empty() || rowOpen_ == false) {
      row_.cells.emplace_back();
      rowOpen_ = true;
    }
    bulletPrefix();
    if (row_.cells.back().paras.size() < 100000) row_.cells.back().paras.push_back(std::move(para_));
    para_ = Paragraph{};
    return;
  }
  flushRowIfOpen();
  bulletPrefix();
  sink_.paragraph(para_, true);
  para_ = Paragraph{};
}

void Parser::endCell() {
  flushPending();
  para_.pp = currentPp();
  para_.pp.inTable = true;
  if (!rowOpen_) {
    row_.cells.emplace_back();
    rowOpen_ = true;
  }
  bulletPrefix();
  TableCell& cell = row_.cells.back();
  cell.paras.push_back(std::move(para_));
  para_ = Paragraph{};
  rowOpen_ = false;  // the next content starts a new cell
}

void Parser::endRow() {
  flushPending();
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

void Parser::finishPicture() {
  pictDepth_ = -1;
  if (!pict_.tag.isEmpty() || !pict_.data.isEmpty()) {
    if (pict_.tag.isEmpty()) pict_.tag = "wmetafile8";
    // The picture is an item of the paragraph in the enclosing group's format.
    CharProps cp = stack_.size() >= 2 ? stack_[stack_.size() - 2].cp : CharProps{};
    if (cp.font < 0) cp.font = deff_;
    const Dest parentDest = stack_.size() >= 2 ? stack_[stack_.size() - 2].dest : Dest::Text;
    if (parentDest == Dest::Text && !cp.hidden && para_.pictures.size() < 100000) {
      para_.pictures.push_back(std::move(pict_));
      para_.items.push_back(Item{cp, QString(), static_cast<int>(para_.pictures.size()) - 1});
    }
  }
  pict_ = Picture{};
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
      if (note_.open) note_.endnote = true;
      return;
    case Kw::Chftn: {
      const bool endnote = note_.open ? note_.endnote : endnoteAhead();
      const int n = endnote ? endnoteStart_ + endnotesRead_ : footnoteStart_ + footnotesRead_;
      appendUnicode(noteNumber(endnote, n));
      return;
    }
    case Kw::NoteStart:
      (word.front() == 'a' ? endnoteStart_ : footnoteStart_) = std::clamp(c.param, 0, 100000);
      return;
    case Kw::NoteFormat: {
      // \ftnnar, \ftnnalc, \ftnnauc, \ftnnrlc, \ftnnruc and the same with \aftn.
      const std::string_view kind = word.substr(word.size() - 3);
      const char f = kind == "alc" ? 'l' : kind == "auc" ? 'u' : kind == "rlc" ? 'r' : kind == "ruc" ? 'R' : 'a';
      (word.front() == 'a' ? endnoteFormat_ : footnoteFormat_) = f;
      return;
    }
    default: return;
  }
}

void Parser::openNote() {
  // A note inside a note, or outside the text, is not read.
  if (note_.open || stack_.size() < 2 || top().dest != Dest::Text) {
    if (stack_.size() >= 2) skipThisGroup();
    return;
  }
  flushPending();
  note_.open = true;
  note_.endnote = false;
  note_.depth = stack_.size();
  note_.body = std::move(para_);
  para_ = Paragraph{};
}

void Parser::addNoteParagraph() {
  para_.pp = currentPp();
  para_.pp.inTable = false;
  finishLabel();
  std::vector<Paragraph>& notes = note_.endnote ? endnotes_ : footnotes_;
  if (notes.size() < 100000) notes.push_back(std::move(para_));
  para_ = Paragraph{};
}

void Parser::closeNote() {
  flushPending();
  if (!para_.empty()) addNoteParagraph();
  ++(note_.endnote ? endnotesRead_ : footnotesRead_);
  para_ = std::move(note_.body);
  note_ = NoteState{};
}

// Whether the note after a \chftn of the body is an endnote: {\footnote\ftnalt.
bool Parser::endnoteAhead() const {
  const std::string_view rest(reinterpret_cast<const char*>(p_), std::min<qsizetype>(end_ - p_, 256));
  const size_t at = rest.find("\\footnote");
  if (at == std::string_view::npos) return false;
  size_t i = at + 9;
  while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\r' || rest[i] == '\n')) ++i;
  const std::string_view alt = rest.substr(i);
  return alt.substr(0, 7) == "\\ftnalt" && (alt.size() == 7 || !IsLetter(static_cast<unsigned char>(alt[7])));
}

QString Parser::noteNumber(bool endnote, int n) const {
  switch (endnote ? endnoteFormat_ : footnoteFormat_) {
    case 'l': return letterNumber(n);
    case 'u': return letterNumber(n).toUpper();
    case 'r': return romanNumeral(n);
    case 'R': return romanNumeral(n).toUpper();
    default: return QString::number(n);
  }
}

void Parser::emitNotes() {
  const size_t total = footnotes_.size() + endnotes_.size();
  size_t i = 0;
  for (auto* notes : {&footnotes_, &endnotes_}) {
    for (const Paragraph& p : *notes) sink_.paragraph(p, ++i < total);
  }
}

}  // namespace rtf::detail
