#pragma once
// What a user sees of a large document, measured inside one process that links
// Qt alone (this header uses nothing of ours): the time from the launch of the
// process to the end of the box's first paint, then, while the rest of the
// document lays out, how late a 5 ms timer on the interface thread fires (the
// longest stall and how many stalls went over 50 ms), when the whole text was
// in the box (a box that shows a text's start while it reads the rest in: a
// key typed before then waits for the rest), when the layout reached the last
// block, and the process's peak memory.
//
// With BIGDOC_COPY=1, 100 ms after the whole text is in, the box gets Ctrl+A
// and Ctrl+C, as a user copying all of it would type them: how long the box
// held the interface for them, and then for the clipboard's text (what a paste
// as plain text asks for), is printed on a line of its own. With
// BIGDOC_TYPE_END=1 the box gets Ctrl+End and two letters instead, and how
// long it held the interface for them is printed.
//
// The launch is the wall-clock time in nanoseconds that whoever starts the
// process puts in BIGDOC_LAUNCH_NS just before starting it (bigdoc.py does),
// so the figure holds loading the program and its libraries too; without it
// the clock starts at main().
#include <QApplication>
#include <QElapsedTimer>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <sys/resource.h>

namespace bigdoc {

inline double peakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

// Milliseconds from the launch (or from the first call, at the top of main()).
inline double sinceLaunchMs() {
  static const qint64 launch = [] {
    const QByteArray env = qgetenv("BIGDOC_LAUNCH_NS");
    if (!env.isEmpty()) return env.toLongLong();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
  }();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return double(qint64(now.tv_sec) * 1000000000 + now.tv_nsec - launch) / 1e6;
}

inline bool laidOut(QTextDocument* doc) {
  const QTextBlock last = doc->lastBlock();
  return last.isValid() && last.layout() && last.layout()->lineCount() > 0;
}

class Watch : public QObject {
 public:
  // exitAtPaint: end the process right after the first paint, without
  // tearing anything down, so that timing the whole process from outside
  // gives the time to the first paint. loading: whether the box is still
  // taking in its text (a box that shows a text before all of it is in).
  Watch(
      QTextEdit* box, bool exitAtPaint, std::function<bool()> loading = [] { return false; })
      : m_box(box), m_exitAtPaint(exitAtPaint), m_loading(std::move(loading)) {
    sinceLaunchMs();
    m_box->viewport()->installEventFilter(this);
  }

  // The filter sees the paint event before the box handles it; the paint is
  // over when the event returns to the loop, where the zero timer fires.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && !m_painting && m_paintMs < 0) {
      m_painting = true;
      QTimer::singleShot(0, this, [this] {
        m_paintMs = sinceLaunchMs();
        afterPaint();
      });
    }
    return QObject::eventFilter(o, e);
  }

 private:
  void afterPaint() {
    if (m_exitAtPaint) {
      std::printf("first paint %.1f ms, peak %.1f MiB\n", m_paintMs, peakMiB());
      std::fflush(stdout);
      std::_Exit(0);
    }
    m_tick.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { onTick(); });
    m_timer.start();
  }

  void onTick() {
    const double late = m_tick.nsecsElapsed() / 1e6 - 5.0;
    m_tick.start();
    ++m_ticks;
    if (late > m_maxLate) m_maxLate = late;
    if (late > 50.0) ++m_over50;
    const bool loading = m_loading();
    // BIGDOC_STALLS=1 lists each stall over 25 ms, and marks the one in which
    // the whole text came in.
    if (late > 25.0 && m_listStalls)
      std::fprintf(stderr, "stall %.1f ms at %.0f ms%s\n", late, sinceLaunchMs(),
                   !loading && m_inMs < 0 ? " (the whole text came in)" : "");
    if (!loading && m_inMs < 0) m_inMs = sinceLaunchMs();
    if (m_copy && m_copyMs < 0 && !loading && sinceLaunchMs() > m_inMs + 100) copyAll();
    if (m_typeEnd && m_typeMs < 0 && !loading && sinceLaunchMs() > m_inMs + 100) typeAtEnd();
    if (!loading && laidOut(m_box->document())) {
      m_timer.stop();
      std::printf(
          "first paint %.1f ms; text in at %.1f ms; laid out at %.1f ms; longest stall %.1f ms, %d over 50 "
          "ms in "
          "%d ticks; peak %.1f MiB\n",
          m_paintMs, m_inMs, sinceLaunchMs(), m_maxLate, m_over50, m_ticks, peakMiB());
      if (m_copy) std::printf("copy all held %.1f ms; its text %.1f ms\n", m_copyMs, m_textMs);
      if (m_typeEnd) std::printf("typing at the end held %.1f ms\n", m_typeMs);
      QApplication::exit(0);
    }
  }

  void key(int k, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
    QCoreApplication::sendEvent(m_box, &press);
    QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
    QCoreApplication::sendEvent(m_box, &release);
  }

  void typeAtEnd() {
    QElapsedTimer t;
    t.start();
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    key(Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    m_typeMs = t.nsecsElapsed() / 1e6;
    if (!m_box->document()->toPlainText().endsWith(QStringLiteral("zz")))
      std::fprintf(stderr, "nothing typed\n");
  }

  void copyAll() {
    QElapsedTimer t;
    t.start();
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    m_copyMs = t.nsecsElapsed() / 1e6;
    t.start();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    const qsizetype n = copied ? copied->text().size() : 0;
    m_textMs = t.nsecsElapsed() / 1e6;
    if (n < m_box->document()->characterCount() / 2)
      std::fprintf(stderr, "the copy has %lld characters\n", (long long)n);
  }

  QTextEdit* m_box;
  bool m_exitAtPaint;
  bool m_painting = false;
  std::function<bool()> m_loading;
  double m_paintMs = -1;
  double m_inMs = -1;
  QTimer m_timer;
  QElapsedTimer m_tick;
  double m_maxLate = 0;
  int m_over50 = 0;
  int m_ticks = 0;
  bool m_listStalls = qEnvironmentVariableIsSet("BIGDOC_STALLS");
  bool m_copy = qEnvironmentVariableIsSet("BIGDOC_COPY");
  double m_copyMs = -1;
  double m_textMs = -1;
  bool m_typeEnd = qEnvironmentVariableIsSet("BIGDOC_TYPE_END");
  double m_typeMs = -1;
};

}  // namespace bigdoc
