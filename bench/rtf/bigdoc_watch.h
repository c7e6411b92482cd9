#pragma once
// What a user sees of a large document, measured inside one process that links
// Qt alone (this header uses nothing of ours): the time from main() to the
// box's first paint, then, while the rest of the document lays out, how late
// a 5 ms timer on the interface thread fires (the longest stall and how many
// stalls went over 50 ms), when the layout reached the last block, and the
// process's peak memory.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace bigdoc {

inline double peakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

inline bool laidOut(QTextDocument* doc) {
  const QTextBlock last = doc->lastBlock();
  return last.isValid() && last.layout() && last.layout()->lineCount() > 0;
}

class Watch : public QObject {
 public:
  // clock: started at the top of main(). exitAtPaint: quit right after the first paint.
  // loading: whether the box is still taking in its text (a box that shows a
  // text before all of it is in).
  Watch(
      QTextEdit* box, const QElapsedTimer& clock, bool exitAtPaint,
      std::function<bool()> loading = [] { return false; })
      : m_box(box), m_clock(clock), m_exitAtPaint(exitAtPaint), m_loading(std::move(loading)) {
    m_box->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && m_paintMs < 0) {
      m_paintMs = m_clock.nsecsElapsed() / 1e6;
      QTimer::singleShot(0, this, [this] { afterPaint(); });
    }
    return QObject::eventFilter(o, e);
  }

 private:
  void afterPaint() {
    if (m_exitAtPaint) {
      std::printf("first paint %.1f ms, peak %.1f MiB\n", m_paintMs, peakMiB());
      QApplication::exit(0);
      return;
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
    if (!m_loading() && laidOut(m_box->document())) {
      m_timer.stop();
      std::printf(
          "first paint %.1f ms; laid out at %.1f ms; longest stall %.1f ms, %d over 50 ms in %d ticks; peak "
          "%.1f MiB\n",
          m_paintMs, m_clock.nsecsElapsed() / 1e6, m_maxLate, m_over50, m_ticks, peakMiB());
      QApplication::exit(0);
    }
  }

  QTextEdit* m_box;
  const QElapsedTimer& m_clock;
  bool m_exitAtPaint;
  std::function<bool()> m_loading;
  double m_paintMs = -1;
  QTimer m_timer;
  QElapsedTimer m_tick;
  double m_maxLate = 0;
  int m_over50 = 0;
  int m_ticks = 0;
};

}  // namespace bigdoc
