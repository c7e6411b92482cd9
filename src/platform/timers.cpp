#include "platform/timers.h"

#include <QTimer>

WindowTimers::WindowTimers(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

void WindowTimers::SetTimer(int id, int ms) {
  QTimer* t = timers_.value(id);
  if (!t) {
    t = new QTimer(this);
    t->setTimerType(Qt::PreciseTimer);
    connect(t, &QTimer::timeout, this, [this, id] {
      if (handler_) handler_(id);
    });
    timers_.insert(id, t);
  }
  t->start(ms < 0 ? 0 : ms);
}

bool WindowTimers::KillTimer(int id) {
  QTimer* t = timers_.value(id);
  if (!t || !t->isActive()) return false;
  t->stop();
  return true;
}

bool WindowTimers::IsRunning(int id) const {
  QTimer* t = timers_.value(id);
  return t && t->isActive();
}

int WindowTimers::Interval(int id) const {
  QTimer* t = timers_.value(id);
  return (t && t->isActive()) ? t->interval() : -1;
}
