#pragma once
// Inside the reader: the document sink and the reading into a document that
// ReadIntoDocument and BackgroundRead share (rtfbuilder.cpp).
#include <atomic>
#include <memory>

#include "rtf/rtfreader.h"

namespace rtf::detail {

// The sink ReadIntoDocument reads into: it appends to doc at its end.
// showOnly: the document is only shown, never edited, and leaves out what
// only an edit would see (see DocumentSink::setBlockCharFormat).
std::unique_ptr<Sink> MakeDocumentSink(QTextDocument& doc, bool showOnly);

// ReadIntoDocument, which a set stop ends between two paragraphs (doc then
// holds a start of the text); false when it did.
bool ReadInto(const QByteArray& rtf, QTextDocument& doc, const std::atomic<bool>* stop, bool showOnly);

}  // namespace rtf::detail
