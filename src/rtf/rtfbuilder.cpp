// Reading into a document. A long text is parsed on a thread of its own while
// the document is filled from what it gives: the parsing runs ahead of the
// filling by a bounded amount of text, so the paragraphs parsed but not yet in
// the document never hold more than a little of it. A reading that has a
// thread of its own (BackgroundRead) parses on it.
#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <variant>

#include "rtf/rtfbuilder.h"

namespace rtf {
namespace {

constexpr qsizetype kThreadBytes = 256 * 1024;  // texts from this size on are parsed on a thread of their own
constexpr qint64 kAheadChars = 256 * 1024;      // how far the parsing runs ahead of the filling
constexpr int kPartChars = 16 * 1024;           // what the filling takes at a time

struct Para {
  Paragraph p;
  bool ended;
};
using Fonts = std::vector<std::pair<int, FontInfo>>;
using Colors = std::vector<uint32_t>;
using Event = std::variant<Para, TableRow, Fonts, Colors, QByteArray>;

// Characters a paragraph or a row adds to the document, roughly.
int paragraphSize(const Paragraph& p) {
  int n = 1;
  for (const Item& it : p.items) n += int(it.text.size());
  return n;
}

int rowSize(const TableRow& r) {
  int n = 1;
  for (const TableCell& c : r.cells)
    for (const Paragraph& p : c.paras)
      for (const Item& it : p.items) n += int(it.text.size()) + 1;
  return n;
}

int eventSize(const Event& e) {
  if (const auto* para = std::get_if<Para>(&e)) return paragraphSize(para->p);
  if (const auto* row = std::get_if<TableRow>(&e)) return rowSize(*row);
  return 0;
}

void replay(Sink& sink, const Event& e) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Para>) sink.paragraph(v.p, v.ended);
        else if constexpr (std::is_same_v<T, TableRow>) sink.row(v);
        else if constexpr (std::is_same_v<T, Fonts>) sink.fontTable(v);
        else if constexpr (std::is_same_v<T, Colors>) sink.colorTable(v);
        else sink.keptGroup(v);
      },
      e);
}

// Thrown into the parser, from a sink, to end the parsing early.
struct Stopped {};

// What the parser gives, kept in order until the filling takes it: the
// parser's thread puts, the filling's thread takes. When the parsing runs
// kAheadChars ahead it waits.
class Pipe : public Sink {
 public:
  explicit Pipe(const QByteArray& rtf) : m_reader([this, rtf] { read(rtf); }) {}
  ~Pipe() override {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
      m_changed.notify_all();
    }
    m_reader.join();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  void paragraph(const Paragraph& p, bool ended) override { put(Para{p, ended}); }
  void row(const TableRow& r) override { put(r); }
  void fontTable(const Fonts& fonts) override { put(fonts); }
  void colorTable(const Colors& colors) override { put(colors); }
  void keptGroup(const QByteArray& group) override { put(group); }

  // Moves the next events, about chars characters of them, to part; false
  // when nothing is left. Rethrows what stopped the parsing, if anything did.
  bool take(std::vector<Event>& part, int chars) {
    part.clear();
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_parsed || m_queuedChars >= std::min<qint64>(chars, kAheadChars); });
    if (m_error) std::rethrow_exception(m_error);
    int taken = 0;
    while (!m_queue.empty() && taken < chars) {
      taken += eventSize(m_queue.front());
      part.push_back(std::move(m_queue.front()));
      m_queue.pop_front();
    }
    m_queuedChars -= taken;
    m_changed.notify_all();
    return !part.empty();
  }

 private:
  void put(Event e) {
    const int size = eventSize(e);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_stop || m_queuedChars < kAheadChars; });
    if (m_stop) throw Stopped{};
    m_queuedChars += size;
    m_queue.push_back(std::move(e));
    m_changed.notify_all();
  }

  void read(const QByteArray& rtf) {
    std::exception_ptr error;
    try {
      Parse(rtf, *this);
    } catch (const Stopped&) {
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(m_mutex);
    m_error = error;
    m_parsed = true;
    m_changed.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Event> m_queue;
  qint64 m_queuedChars = 0;
  bool m_parsed = false;
  bool m_stop = false;
  std::exception_ptr m_error;
  std::thread m_reader;  // last: it starts once the rest is there
};

// A sink that passes everything on to another, and that ends the parsing
// (throwing Stopped) when passed(), after a paragraph or a row, says so.
class Relay : public Sink {
 public:
  explicit Relay(Sink& to) : m_to(to) {}
  void paragraph(const Paragraph& p, bool ended) override {
    m_to.paragraph(p, ended);
    passed(paragraphSize(p));
  }
  void row(const TableRow& r) override {
    m_to.row(r);
    passed(rowSize(r));
  }
  void fontTable(const Fonts& fonts) override { m_to.fontTable(fonts); }
  void colorTable(const Colors& colors) override { m_to.colorTable(colors); }
  void keptGroup(const QByteArray& group) override { m_to.keptGroup(group); }
  void finish() override { m_to.finish(); }

 protected:
  virtual void passed(int chars) = 0;  // chars: what went through, roughly

 private:
  Sink& m_to;
};

// Ends the parsing once about chars characters went through.
class StartSink : public Relay {
 public:
  StartSink(Sink& to, int chars) : Relay(to), m_left(chars) {}

 private:
  void passed(int chars) override {
    m_left -= chars;
    if (m_left <= 0) throw Stopped{};
  }
  int m_left;
};

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Ends the parsing once stop is set.
class StopSink : public Relay {
 public:
  StopSink(Sink& to, const std::atomic<bool>* stop) : Relay(to), m_stop(stop) {}

 private:
  void passed(int) override {
    if (stopped(m_stop)) throw Stopped{};
  }
  const std::atomic<bool>* m_stop;
};

// The parsing of rtf into sink (its finish included): for a long text on a
// thread of its own, unless the reading has a thread of its own already (it
// can be stopped: BackgroundRead). That one parses on its own thread: the
// parsing runs no faster than the filling, and what a pipe holds between
// them, and the memory of one more thread, would add to what a large lesson
// takes while it is read.
bool parseInto(const QByteArray& rtf, Sink& sink, const std::atomic<bool>* stop) {
  if (stop) {
    StopSink s(sink, stop);
    try {
      Parse(rtf, s);
    } catch (const Stopped&) {
      return false;
    }
    return true;
  }
  if (rtf.size() < kThreadBytes) {
    Parse(rtf, sink);
    return true;
  }
  Pipe pipe(rtf);
  std::vector<Event> part;
  while (pipe.take(part, kPartChars)) {
    for (const Event& e : part) replay(sink, e);
  }
  sink.finish();
  return true;
}

}  // namespace

bool detail::ReadInto(const QByteArray& rtf, QTextDocument& doc, const std::atomic<bool>* stop,
                      bool showOnly) {
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  doc.clear();
  bool whole;
  {
    // One edit for the whole text: the document looks its frames (tables)
    // over again at the end of each edit that adds one, all of them.
    QTextCursor batch(&doc);
    batch.beginEditBlock();
    const std::unique_ptr<Sink> sink = MakeDocumentSink(doc, showOnly);
    whole = parseInto(rtf, *sink, stop);
    batch.endEditBlock();
  }
  doc.setUndoRedoEnabled(undo);
  doc.setModified(false);
  return whole;
}

void ReadStart(const QByteArray& rtf, QTextDocument& out, int chars) {
  const bool undo = out.isUndoRedoEnabled();
  out.setUndoRedoEnabled(false);
  out.clear();
  {
    QTextCursor batch(&out);
    batch.beginEditBlock();
    const std::unique_ptr<Sink> sink = detail::MakeDocumentSink(out, true);
    StartSink start(*sink, chars);
    try {
      Parse(rtf, start);
    } catch (const Stopped&) {
      sink->finish();
    }
    batch.endEditBlock();
  }
  out.setUndoRedoEnabled(undo);
  out.setModified(false);
}

struct BackgroundRead::Impl {
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  QTextDocument* doc = nullptr;  // the finished document, until taken
  std::exception_ptr error;      // what ended the reading, when it failed
  std::thread reader;
};

BackgroundRead::BackgroundRead(const QByteArray& rtf, std::function<void(QTextDocument&)> setUp,
                               double tableWidth, QThread* to, bool showOnly)
    : m_d(std::make_unique<Impl>()) {
  m_d->reader = std::thread(
      [d = m_d.get(), rtf = QByteArray(rtf), setUp = std::move(setUp), tableWidth, to, showOnly]() mutable {
        auto doc = std::make_unique<QTextDocument>();
        bool whole = false;
        try {
          setUp(*doc);
          whole = detail::ReadInto(rtf, *doc, &d->stop, showOnly);
          // Fitting is a matter of showing: no step to undo, no change.
          if (whole && FitTables(*doc, tableWidth)) {
            doc->clearUndoRedoStacks();
            doc->setModified(false);
          }
          // The document's layout is made here, not when the box takes the
          // document: making it passes over every block, which on a long text
          // holds the interface for several milliseconds. A document without a
          // page size is not laid out by it yet.
          if (whole) doc->documentLayout();
        } catch (...) {
          d->error = std::current_exception();
          whole = false;
        }
        if (whole) {
          doc->moveToThread(to);
          d->doc = doc.release();
        }
        doc.reset();
        // The text goes here, on this thread: Take() need not wait for it.
        rtf = QByteArray();
        d->done.store(true, std::memory_order_release);
      });
}

BackgroundRead::~BackgroundRead() {
  m_d->stop = true;
  if (m_d->reader.joinable()) m_d->reader.join();
  delete m_d->doc;
}

bool BackgroundRead::Done() const { return m_d->done.load(std::memory_order_acquire); }

QTextDocument* BackgroundRead::Take() {
  if (m_d->reader.joinable()) m_d->reader.join();
  if (m_d->error) std::rethrow_exception(std::exchange(m_d->error, nullptr));
  return std::exchange(m_d->doc, nullptr);
}

}  // namespace rtf
