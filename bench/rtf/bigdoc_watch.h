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
  Watch(QTextEdit* box, const QElapsedTimer& clock, bool exitAtPaint, std::function<bool()> loading = [] { return false; })
      : box_(box), clock_(clock), exitAtPaint_(exitAtPaint), loading_(std::move(loading)) {
    box_->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && paintMs_ < 0) {
      paintMs_ = clock_.nsecsElapsed() / 1e6;
      QTimer::singleShot(0, this, [this] { afterPaint(); });
    }
    return QObject::eventFilter(o, e);
  }

 private:
  void afterPaint() {
    if (exitAtPaint_) {
      std::printf("first paint %.1f ms, peak %.1f MiB\n", paintMs_, peakMiB());
      QApplication::exit(0);
      return;
    }
    tick_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { onTick(); });
    timer_.start();
  }

  void onTick() {
    const double late = tick_.nsecsElapsed() / 1e6 - 5.0;
    tick_.start();
    ++ticks_;
    if (late > maxLate_) maxLate_ = late;
    if (late > 50.0) ++over50_;
    if (!loading_() && laidOut(box_->document())) {
      timer_.stop();
      std::printf("first paint %.1f ms; laid out at %.1f ms; longest stall %.1f ms, %d over 50 ms in %d ticks; peak %.1f MiB\n",
                  paintMs_, clock_.nsecsElapsed() / 1e6, maxLate_, over50_, ticks_, peakMiB());
      QApplication::exit(0);
    }
  }

  QTextEdit* box_;
  const QElapsedTimer& clock_;
  bool exitAtPaint_;
  std::function<bool()> loading_;
  double paintMs_ = -1;
  QTimer timer_;
  QElapsedTimer tick_;
  double maxLate_ = 0;
  int over50_ = 0;
  int ticks_ = 0;
};

}  // namespace bigdoc
