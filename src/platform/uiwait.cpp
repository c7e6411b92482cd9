/*
 * Sleeps outright, or repeats a step against one fixed deadline.
 */
#include "platform/uiwait.h"

#include <QElapsedTimer>
#include <QThread>

void BlockUiThread(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

bool BlockUiThreadUntil(int ms, const std::function<bool(int msLeft)>& step) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    const qint64 left = ms - clock.elapsed();
    // Tested before step runs, so ms <= 0 never calls it.
    if (left <= 0) return false;
    if (step(static_cast<int>(left))) return true;
  }
}
