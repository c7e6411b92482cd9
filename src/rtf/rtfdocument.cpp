// The two sinks of the RTF reader: QTextDocument and plain text. They follow
// the same block rules, which are QTextDocument's own:
// - the document starts with one empty block;
// - a paragraph fills the current block; after a \par the next paragraph gets
//   a new block;
// - a table follows the block of the paragraph before it; at the start of the
//   document that first empty block stays before it;
// - a table is followed by an empty block, which the next paragraph fills.
#include <QAtomicInt>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "rtf/rtfbuilder.h"
#include "rtf/rtfreader.h"

namespace rtf {
namespace {

constexpr double kTwipsPerPixel = 15.0;  // 1440 twips per inch, 96 pixels per inch
constexpr double kMaxPictureSide = 8000.0;
constexpr qint64 kMaxDecodedPixels = 16 * 1024 * 1024;   // one picture
constexpr qint64 kMaxDocumentPixels = 64 * 1024 * 1024;  // all pictures of a document

QAtomicInt pictureCounter;

// Text of a block as a line: line breaks become line ends, pictures vanish.
QString lineText(QString s) {
  s.replace(QChar::LineSeparator, u'\n');
  s.remove(QChar::ObjectReplacementCharacter);
  return s;
}

// One small picture stands for every picture that is not shown, drawn at
// each one's size: a file full of metafiles costs no memory per picture.
QImage placeholderImage() {
  QImage img(64, 64, QImage::Format_RGB32);
  img.fill(QColor(224, 224, 224));
  QPainter painter(&img);
  painter.setPen(QColor(128, 128, 128));
  painter.drawRect(0, 0, img.width() - 1, img.height() - 1);
  painter.drawLine(0, 0, img.width() - 1, img.height() - 1);
  painter.drawLine(0, img.height() - 1, img.width() - 1, 0);
  return img;
}

QImage decodePicture(const Picture& pic, qint64 pixelBudget) {
  if (pic.kind == Picture::Other || pic.data.isEmpty()) return {};
  QBuffer buf;
  buf.setData(pic.data);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf, pic.kind == Picture::Png ? "png" : "jpeg");
  const QSize size = reader.size();
  const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
  if (pixels > kMaxDecodedPixels || pixels > pixelBudget) return {};
  QImage img;
  if (!reader.read(&img)) return {};
  if (qint64(img.width()) * img.height() > pixelBudget) return {};
  return img;
}

// The pictures of a document, drawn from their bytes: each is decoded when
// the document is read, to know that it can be, and again when it is first
// shown. A document full of pictures keeps their bytes, not their pixels,
// until they are shown.
struct PictureStore {
  QHash<QUrl, Picture> pictures;
  QHash<QUrl, QImage> shown;

  QVariant image(const QUrl& name) {
    auto seen = shown.constFind(name);
    if (seen != shown.constEnd()) return *seen;
    auto pic = pictures.constFind(name);
    if (pic == pictures.constEnd()) return {};
    const QImage img = decodePicture(*pic, kMaxDecodedPixels);
    shown.insert(name, img);
    return img;
  }
};

class DocumentSink : public Sink {
 public:
  DocumentSink(QTextDocument& doc, bool showOnly)
      : m_doc(doc), m_cur(&doc), m_showOnly(showOnly), m_pictures(std::make_shared<PictureStore>()) {
    doc.setResourceProvider([store = m_pictures](const QUrl& name) { return store->image(name); });
  }

  void fontTable(const std::vector<std::pair<int, FontInfo>>& fonts) override {
    for (const auto& [n, f] : fonts) m_fontNames[n] = f.name;
  }
  void colorTable(const std::vector<uint32_t>& colors) override { m_colors = colors; }
  void keptGroup(const QByteArray& group) override { m_kept.append(group); }

  void paragraph(const Paragraph& p, bool ended) override {
    buildTable();
    const QTextBlockFormat bf = blockFormat(p);
    const QTextCharFormat cf = p.items.empty() ? charFormat(CharProps{}) : charFormat(p.items.front().cp);
    if (m_needNew) {
      m_cur.insertBlock(bf, cf);
    } else {
      m_cur.setBlockFormat(bf);
      setBlockCharFormat(m_cur, cf, m_afterTable);
    }
    writeItems(m_cur, p);
    m_needNew = ended;
    m_afterTable = false;
  }

  void row(const TableRow& r) override { m_rows.push_back(r); }

  void finish() override {
    buildTable();
    m_doc.setProperty(kKeptGroupsProperty, m_kept.isEmpty() ? QVariant() : QVariant::fromValue(m_kept));
  }

 private:
  QTextDocument& m_doc;
  QTextCursor m_cur;
  const bool m_showOnly;
  bool m_needNew = false;
  bool m_afterTable = false;  // the cursor's block is the one after a table
  std::unordered_map<int, QString> m_fontNames;
  std::vector<uint32_t> m_colors;
  std::vector<TableRow> m_rows;  // rows of the table being read
  QByteArrayList m_kept;
  CharProps m_lastProps;
  QTextCharFormat m_lastFormat;
  qint64 m_decodedPixels = 0;
  QString m_placeholderName;
  std::shared_ptr<PictureStore> m_pictures;
  struct SeenPicture {
    QString name;
    QSize size;
    Picture::Kind kind;
  };
  QHash<QByteArray, SeenPicture> m_seenPictures;  // the pictures shown, by their bytes (kept as the key)
  bool m_haveLast = false;

  QTextCharFormat charFormat(const CharProps& cp) {
    if (m_haveLast && cp == m_lastProps) return m_lastFormat;
    QTextCharFormat f;
    auto font = m_fontNames.find(cp.font);
    if (font != m_fontNames.end() && !font->second.isEmpty()) f.setFontFamilies(QStringList{font->second});
    if (cp.sizeHalf > 0) f.setFontPointSize(cp.sizeHalf / 2.0);
    if (cp.bold) f.setFontWeight(QFont::Bold);
    if (cp.italic) f.setFontItalic(true);
    if (cp.underline) f.setFontUnderline(true);
    if (cp.strike) f.setFontStrikeOut(true);
    if (cp.vert > 0) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (cp.vert < 0) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (cp.fg > 0 && size_t(cp.fg) < m_colors.size() && m_colors[cp.fg] != 0)
      f.setForeground(QColor::fromRgb(m_colors[cp.fg]));
    if (cp.bg > 0 && size_t(cp.bg) < m_colors.size() && m_colors[cp.bg] != 0)
      f.setBackground(QColor::fromRgb(m_colors[cp.bg]));
    m_lastProps = cp;
    m_lastFormat = f;
    m_haveLast = true;
    return f;
  }

  // A block's character format is kept in the character before it. Before
  // the first block of a table cell, and before the block after a table,
  // that character marks the table, and the format it takes is one of the
  // table alone: a lesson of thousands of tables would hold thousands of
  // formats, each with a font of its own. In a document that is only shown,
  // the format of a block with text shows nowhere but in a cell's background
  // (which the cell takes from it), and an empty paragraph's is the default
  // one, which the mark's own format shows alike: there the mark keeps its
  // format. Where the text may be edited, the format is what the user types
  // with once the block is emptied, and it is set.
  void setBlockCharFormat(QTextCursor& c, const QTextCharFormat& cf, bool atTableMark) const {
    if (atTableMark && m_showOnly && !cf.hasProperty(QTextFormat::BackgroundBrush)) return;
    c.setBlockCharFormat(cf);
  }

  // A label before a hanging indent is followed by a tab to the indent, as
  // word processors place the text of a list item.
  static QTextBlockFormat blockFormat(const Paragraph& p) {
    QTextBlockFormat f = blockFormat(p.pp);
    if (!p.label.isEmpty() && p.pp.fi < 0)
      f.setTabPositions({QTextOption::Tab(-p.pp.fi / kTwipsPerPixel, QTextOption::LeftTab)});
    return f;
  }

  static QTextBlockFormat blockFormat(const ParaProps& pp) {
    QTextBlockFormat f;
    switch (pp.align) {
      case Align::Left: break;
      case Align::Center: f.setAlignment(Qt::AlignHCenter); break;
      case Align::Right: f.setAlignment(Qt::AlignRight); break;
      case Align::Justify: f.setAlignment(Qt::AlignJustify); break;
    }
    if (pp.li) f.setLeftMargin(pp.li / kTwipsPerPixel);
    if (pp.ri) f.setRightMargin(pp.ri / kTwipsPerPixel);
    if (pp.fi) f.setTextIndent(pp.fi / kTwipsPerPixel);
    if (pp.sb) f.setTopMargin(pp.sb / kTwipsPerPixel);
    if (pp.sa) f.setBottomMargin(pp.sa / kTwipsPerPixel);
    if (pp.sl != 0) {
      if (pp.slmult && pp.sl > 0)
        f.setLineHeight(pp.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
      else if (pp.sl < 0) f.setLineHeight(-pp.sl / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
      else f.setLineHeight(pp.sl / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
    }
    return f;
  }

  // A picture whose bytes came before in the document is that picture
  // again: it shares the bytes and the name of the first one (so one image
  // when shown, and one format where the sizes agree), and it counts against
  // the pixels of the document as the first one did.
  QTextImageFormat imageFormat(const Picture& pic, const QTextCharFormat& cf) {
    const qint64 budget = kMaxDocumentPixels - m_decodedPixels;
    QSize size;
    QString name;
    QByteArray data = pic.data;
    auto seen = m_seenPictures.constFind(pic.data);
    if (seen != m_seenPictures.constEnd() && seen->kind == pic.kind) {
      if (qint64(seen->size.width()) * seen->size.height() <= budget) {
        size = seen->size;
        name = seen->name;
        data = seen.key();
      }
    } else {
      size = decodePicture(pic, budget).size();
    }
    const bool real = !size.isEmpty();
    if (real) m_decodedPixels += qint64(size.width()) * size.height();
    const bool metafile =
        pic.tag.startsWith("wmetafile") || pic.tag == "emfblip" || pic.tag.startsWith("pmmetafile");
    auto side = [&](int goal, int picSize, int imgSize, int scale) {
      double v;
      if (goal > 0) v = goal / kTwipsPerPixel;
      else if (real) v = imgSize;
      else if (picSize > 0) v = metafile ? picSize * 96.0 / 2540.0 : picSize;  // metafiles: 0.01 mm
      else v = 96;
      return std::clamp(v * scale / 100.0, 1.0, kMaxPictureSide);
    };
    const double w = side(pic.goalw, pic.picw, size.width(), pic.scalex);
    const double h = side(pic.goalh, pic.pich, size.height(), pic.scaley);
    if (real && name.isEmpty()) {
      name = QStringLiteral("rtfpict:%1").arg(pictureCounter.fetchAndAddRelaxed(1) + 1);
      data.squeeze();  // the parser's buffer grew as it read: the picture keeps what it holds
      Picture kept = pic;
      kept.data = data;
      m_pictures->pictures.insert(QUrl(name), kept);
      m_seenPictures.insert(data, {name, size, pic.kind});
    } else if (!real) {
      if (m_placeholderName.isEmpty()) {
        m_placeholderName = QStringLiteral("rtfpict:%1").arg(pictureCounter.fetchAndAddRelaxed(1) + 1);
        m_doc.addResource(QTextDocument::ImageResource, QUrl(m_placeholderName), placeholderImage());
      }
      name = m_placeholderName;
    }
    QTextImageFormat f;
    f.merge(cf);
    f.setName(name);
    f.setWidth(w);
    f.setHeight(h);
    f.setProperty(PictTag, pic.tag);
    f.setProperty(PictData, data);
    f.setProperty(PictW, pic.picw);
    f.setProperty(PictH, pic.pich);
    return f;
  }

  void writeItems(QTextCursor& c, const Paragraph& p) {
    if (!p.label.isEmpty()) {
      QTextCharFormat lf = charFormat(p.labelCp);
      lf.setProperty(ListLabel, true);
      lf.setProperty(ListLevel, p.pp.level);
      c.insertText(p.label + u'\t', lf);
    }
    for (const Item& it : p.items) {
      const QTextCharFormat cf = charFormat(it.cp);
      if (it.picture >= 0) c.insertImage(imageFormat(p.pictures[it.picture], cf));
      else c.insertText(it.text, cf);
    }
  }

  // Makes the table of the rows read since the last paragraph, in one go:
  // rows appended one at a time cost time in proportion to the table.
  void buildTable() {
    if (m_rows.empty()) return;
    int cols = 1;
    for (const TableRow& r : m_rows) cols = std::max(cols, int(r.cells.size()));
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellPadding(3);
    tf.setCellSpacing(0);
    {
      const TableRow& r = m_rows.front();
      QList<QTextLength> widths;
      int left = r.left;
      bool ok = int(r.cells.size()) == cols;
      for (const TableCell& cell : r.cells) {
        if (cell.right <= left) ok = false;
        widths.append(
            QTextLength(QTextLength::FixedLength, std::min((cell.right - left) / kTwipsPerPixel, 4000.0)));
        left = cell.right;
      }
      if (ok) tf.setColumnWidthConstraints(widths);
    }
    QTextTable* t = m_cur.insertTable(int(m_rows.size()), cols, tf);
    for (int r = 0; r < int(m_rows.size()); ++r) {
      const TableRow& row = m_rows[r];
      for (int c = 0; c < int(row.cells.size()); ++c) {
        QTextCursor cc = t->cellAt(r, c).firstCursorPosition();
        const auto& paras = row.cells[c].paras;
        for (size_t i = 0; i < paras.size(); ++i) {
          const QTextBlockFormat bf = blockFormat(paras[i]);
          const QTextCharFormat cf =
              paras[i].items.empty() ? charFormat(CharProps{}) : charFormat(paras[i].items.front().cp);
          if (i > 0) {
            cc.insertBlock(bf, cf);
          } else {
            cc.setBlockFormat(bf);
            setBlockCharFormat(cc, cf, true);
          }
          writeItems(cc, paras[i]);
        }
      }
      // A row with fewer cells than the table: its last cell spans the rest.
      const int n = std::max(1, int(row.cells.size()));
      if (n < cols) t->mergeCells(r, n - 1, 1, cols - n + 1);
    }
    m_rows.clear();
    m_cur.movePosition(QTextCursor::End);
    m_needNew = false;
    m_afterTable = true;
  }
};

void frameText(QTextFrame* frame, QStringList& lines);

QString blockLine(const QTextBlock& block) {
  auto it = block.begin();
  if (!it.atEnd() && it.fragment().charFormat().boolProperty(ListLabel)) {
    const QTextCharFormat f = it.fragment().charFormat();
    QString label = it.fragment().text();
    if (label.endsWith(u'\t')) label.chop(1);
    QString rest = block.text().mid(it.fragment().length());
    return LabelLine(label, f.intProperty(ListLevel)) + lineText(rest);
  }
  return lineText(block.text());
}

void cellText(const QTextTableCell& cell, QStringList& lines) {
  for (auto it = cell.begin(); !it.atEnd(); ++it) {
    if (QTextFrame* f = it.currentFrame()) frameText(f, lines);
    else if (it.currentBlock().isValid()) lines.append(blockLine(it.currentBlock()));
  }
}

void frameText(QTextFrame* frame, QStringList& lines) {
  if (auto* table = qobject_cast<QTextTable*>(frame)) {
    for (int r = 0; r < table->rows(); ++r) {
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        if (cell.row() != r || cell.column() != c) continue;  // covered by a merged cell
        cellText(cell, lines);
      }
    }
    return;
  }
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* f = it.currentFrame()) frameText(f, lines);
    else if (it.currentBlock().isValid()) lines.append(blockLine(it.currentBlock()));
  }
}

}  // namespace

namespace {

bool fitTable(QTextTable* table, double available) {
  QTextTableFormat tf = table->format();
  const QVariant original = tf.property(OriginalColumnWidths);
  const QList<QTextLength> fixed =
      original.isValid() ? original.value<QList<QTextLength>>() : tf.columnWidthConstraints();
  if (fixed.isEmpty()) return false;
  double sum = 0;
  for (const QTextLength& l : fixed) {
    if (l.type() != QTextLength::FixedLength) return false;
    sum += l.rawValue();
  }
  if (sum <= 0) return false;
  const qsizetype cols = fixed.size();
  const double natural = sum + cols * 2 * tf.cellPadding() + (cols + 1) * (tf.border() + tf.cellSpacing()) +
                         tf.leftMargin() + tf.rightMargin();
  QList<QTextLength> want = fixed;
  QTextLength width;  // variable: as wide as its columns
  if (natural > available) {
    want.clear();
    for (const QTextLength& l : fixed)
      want.append(QTextLength(QTextLength::PercentageLength, l.rawValue() * 100 / sum));
    width = QTextLength(QTextLength::PercentageLength, 100);
  }
  if (want == tf.columnWidthConstraints() && width == tf.width()) return false;
  if (!original.isValid()) tf.setProperty(OriginalColumnWidths, QVariant::fromValue(fixed));
  tf.setColumnWidthConstraints(want);
  tf.setWidth(width);
  table->setFormat(tf);
  return true;
}

bool fitFrame(QTextFrame* frame, double available) {
  bool changed = false;
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* t = qobject_cast<QTextTable*>(child)) changed |= fitTable(t, available);
    changed |= fitFrame(child, available);
  }
  return changed;
}

}  // namespace

bool FitTables(QTextDocument& doc, double width) {
  if (width <= 0) return false;
  return fitFrame(doc.rootFrame(),
                  width - 2 * doc.documentMargin() - doc.rootFrame()->frameFormat().padding());
}

void ReadIntoDocument(const QByteArray& rtf, QTextDocument& doc) {
  detail::ReadInto(rtf, doc, nullptr, false);
}

std::unique_ptr<Sink> detail::MakeDocumentSink(QTextDocument& doc, bool showOnly) {
  return std::make_unique<DocumentSink>(doc, showOnly);
}

QString DocumentText(const QTextDocument& doc) {
  QStringList lines;
  frameText(doc.rootFrame(), lines);
  return lines.join(u'\n');
}

}  // namespace rtf
