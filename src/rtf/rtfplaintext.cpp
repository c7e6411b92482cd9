// The plain-text sink of the reader: the text of a document as lines, by
// the block rules of the document sink (see rtfdocument.cpp), so that the
// plain text of a file is the text of the document it loads into.
#include <algorithm>
#include <functional>

#include "rtf/rtfreader.h"
#include "rtf/rtfscan.h"

namespace rtf {
namespace {

// The text of the paragraphs and rows in lines, made as they come: a line
// for each block the document sink would make, the lines of a table's cells
// in its place. The line of a paragraph is its label line, then its text
// with line breaks as line ends and without pictures, as DocumentText()
// gives the line of a block.
class PlainSink : public Sink {
 public:
  // write, when given, takes the text as UTF-8 a block at a time; false
  // from it ends the writing.
  explicit PlainSink(const std::function<bool(QByteArrayView)>* write = nullptr) : m_write(write) {}

  bool textOnly() const override { return true; }

  void paragraph(const Paragraph& p, bool ended) override {
    m_tableOpen = false;
    if (m_breakPending) m_out += u'\n';
    m_breakPending = false;
    if (m_needNew) m_out += u'\n';
    appendLine(p);
    m_needNew = ended;
    spill(false);
  }

  void row(const TableRow& r) override {
    // The empty block after the table is the line the next paragraph fills;
    // another row of the same table takes its place.
    m_tableOpen = true;
    m_breakPending = false;
    for (const TableCell& cell : r.cells) {
      if (cell.paras.empty()) m_out += u'\n';
      for (const Paragraph& p : cell.paras) {
        m_out += u'\n';
        appendLine(p);
      }
    }
    if (r.cells.empty()) m_out += u'\n';
    m_breakPending = true;
    m_needNew = false;
    spill(false);
  }

  void finish() override {
    if (m_breakPending) m_out += u'\n';
    m_breakPending = false;
    spill(true);
  }

  QString text() { return std::move(m_out); }
  bool written() const { return m_ok; }

 private:
  void appendLine(const Paragraph& p) {
    if (!p.label.isEmpty()) m_out += LabelLine(p.label, p.pp.level);
    const qsizetype base = m_out.size();
    for (const Item& it : p.items) {
      if (it.picture < 0) m_out += it.text;
    }
    // Line breaks become line ends, and pictures' marks go.
    if (!detail::HoldsEither(reinterpret_cast<const char16_t*>(m_out.constData()) + base, m_out.size() - base,
                             QChar::LineSeparator, QChar::ObjectReplacementCharacter))
      return;
    QChar* w = m_out.data();
    qsizetype k = base;
    for (qsizetype i = base; i < m_out.size(); ++i) {
      if (w[i] == QChar::LineSeparator) w[k++] = u'\n';
      else if (w[i] != QChar::ObjectReplacementCharacter) w[k++] = w[i];
    }
    m_out.truncate(k);
  }

  // Hands the text so far to m_write in blocks of at least kBlock
  // characters (all of it at the end), keeping a lone high surrogate back
  // for the character it begins.
  void spill(bool end) {
    constexpr qsizetype kBlock = 1 << 16;
    if (!m_write || !m_ok || (!end && m_out.size() < kBlock)) return;
    qsizetype n = m_out.size();
    if (!end && n > 0 && m_out.at(n - 1).isHighSurrogate()) --n;
    if (n == 0) return;
    const QByteArray utf8 = QStringView(m_out).first(n).toUtf8();
    m_ok = (*m_write)(utf8);
    m_out.remove(0, n);
  }

  const std::function<bool(QByteArrayView)>* m_write;
  QString m_out;
  bool m_ok = true;
  bool m_needNew = false;
  bool m_tableOpen = false;
  bool m_breakPending = false;  // an empty line ends the text so far (after a table)
};

}  // namespace

QString LabelLine(const QString& label, int level) {
  return QString(4 * (std::clamp(level, 0, 8) + 1), u' ') + label + u' ';
}

QString PlainText(const QByteArray& rtf) {
  PlainSink sink;
  Parse(rtf, sink);
  return sink.text();
}

bool WritePlainText(const QByteArray& rtf, const std::function<bool(QByteArrayView)>& write) {
  PlainSink sink(&write);
  Parse(rtf, sink);
  return sink.written();
}

}  // namespace rtf
