// What the rich-text box (widgets/RtfEdit.h) puts on the clipboard, in the
// selection an X11 desktop keeps, and in a drag.
//
// Qt's own text box copies the whole selection into a document of its own at
// once, and writes every format it offers (plain text, HTML, Markdown and
// OpenDocument) at the first ask for any of them. A mouse selection on X11 is
// copied too. On a long lesson that held the interface for seconds at the
// copy, and for several times as long at the paste: 2.6 s to copy a 50 MB
// lesson selected whole, 9 s more to write its four formats.
//
// Here a copy made from a read-only box reads the selection from the box's
// own document only when a format is first asked for, which a copy nobody
// pastes never is, and writes only the format asked for. Until then the box
// keeps the document as it was: before anything changes it the copy takes the
// selection (settleCopies), and a document the box lets go of stays with the
// copies that still read it (letGo). A copy from an editable box takes the
// selection at once, as Qt's does: what the user types next must not reach it.
#include <QBuffer>
#include <QMimeData>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <algorithm>
#include <memory>

#include "widgets/RtfEdit.h"

namespace {
const QString kPlain = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");
const QString kMarkdown = QStringLiteral("text/markdown");
const QString kOdf = QStringLiteral("application/vnd.oasis.opendocument.text");
const QStringList kFormats = {kPlain, kHtml, kMarkdown, kOdf};  // the formats Qt's text box offers
}  // namespace

class CRtfEdit::Copy : public QMimeData {
 public:
  explicit Copy(const QTextCursor& selection) : m_selection(selection) {}

  // Whether the copy still has to read its selection from doc.
  bool reads(const QTextDocument* doc) const { return !m_taken && m_selection.document() == doc; }
  // A copy gone, or one that has its selection: the box need not mind it.
  static bool doneWith(const QPointer<Copy>& c) { return c.isNull() || c->m_taken; }

  // Takes the selection as the document has it now.
  void take() const {
    if (m_taken) return;
    // A cursor whose document is gone keeps its positions: it gives nothing.
    if (!m_selection.isNull()) m_fragment = QTextDocumentFragment(m_selection);
    m_taken = true;
    m_selection = QTextCursor();
    m_kept.reset();
  }

  // The document, let go of by the box, stays until the copy has read it.
  void keep(std::shared_ptr<QTextDocument> doc) { m_kept = std::move(doc); }

  QStringList formats() const override {
    if (m_taken && m_fragment.isEmpty()) return QMimeData::formats();
    return kFormats;
  }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType type) const override {
    take();
    if (!m_fragment.isEmpty() && !m_made.contains(mime) && kFormats.contains(mime)) {
      auto* self = const_cast<Copy*>(this);
      if (mime == kPlain) {
        self->setText(m_fragment.toPlainText());
      } else if (mime == kHtml) {
        self->setData(mime, m_fragment.toHtml().toUtf8());
      } else if (mime == kMarkdown) {
        self->setData(mime, m_fragment.toMarkdown().toUtf8());
      } else {
        QBuffer buffer;
        QTextDocumentWriter writer(&buffer, "ODF");
        writer.write(m_fragment);
        self->setData(mime, buffer.data());
      }
      m_made.insert(mime);
      if (m_made.size() == kFormats.size()) m_fragment = QTextDocumentFragment();  // every format is made
    }
    return QMimeData::retrieveData(mime, type);
  }

 private:
  mutable QTextCursor m_selection;  // until taken
  mutable QTextDocumentFragment m_fragment;
  mutable bool m_taken = false;
  mutable std::shared_ptr<QTextDocument> m_kept;
  mutable QSet<QString> m_made;
};

QMimeData* CRtfEdit::createMimeDataFromSelection() const {
  auto* copy = new Copy(textCursor());
  if (!isReadOnly()) {
    copy->take();
    return copy;
  }
  std::erase_if(m_copies, Copy::doneWith);
  m_copies.emplace_back(copy);
  return copy;
}

// doc is about to change: the copies that still read it take their selection.
void CRtfEdit::settleCopies(const QTextDocument* doc) const {
  for (const QPointer<Copy>& c : m_copies)
    if (c && c->reads(doc)) c->take();
  std::erase_if(m_copies, Copy::doneWith);
}

// The box no longer shows doc: it goes, or stays with the copies that still
// read it, without its layout (which frees the lines laid out, stops the
// layout's timer and leaves nothing pointing at the box).
void CRtfEdit::letGo(QTextDocument* doc) {
  std::shared_ptr<QTextDocument> kept;
  for (const QPointer<Copy>& c : m_copies) {
    if (!c || !c->reads(doc)) continue;
    if (!kept) {
      doc->disconnect(this);
      doc->setParent(nullptr);
      doc->setDocumentLayout(nullptr);
      // Without a page size a layout made for it later lays nothing out.
      doc->setPageSize(QSizeF(0, 0));
      kept.reset(doc);
    }
    c->keep(kept);
  }
  if (!kept) delete doc;
}

bool CRtfEdit::copiesRead(const QTextDocument* doc) const {
  return std::any_of(m_copies.begin(), m_copies.end(),
                     [doc](const QPointer<Copy>& c) { return c && c->reads(doc); });
}
