/*
 * Lets one handler serve many timers told apart by integer id. A QTimer is made when its id is
 * first set, belongs to this object and stays in the map after being stopped, ready for reuse.
 */
#include "platform/timers.h"

#include <QTimer>

WindowTimers::WindowTimers(QObject* parent, Handler handler)
    : QObject(parent), m_handler(std::move(handler)) {}

void WindowTimers::SetTimer(int id, int ms) {
  QTimer* t = m_timers.value(id);
  if (!t) {
    t = new QTimer(this);
    t->setTimerType(Qt::PreciseTimer);
    connect(t, &QTimer::timeout, this, [this, id] {
      if (m_handler) m_handler(id);
    });
    m_timers.insert(id, t);
  }
  // Starting a running timer restarts it with the new interval, so an id never ticks twice over.
  t->start(ms < 0 ? 0 : ms);
}

bool WindowTimers::KillTimer(int id) {
  QTimer* t = m_timers.value(id);
  // A second kill of the same id returns false.
  if (!t || !t->isActive()) return false;
  t->stop();
  return true;
}

bool WindowTimers::IsRunning(int id) const {
  QTimer* t = m_timers.value(id);
  return t && t->isActive();
}

int WindowTimers::Interval(int id) const {
  QTimer* t = m_timers.value(id);
  return (t && t->isActive()) ? t->interval() : -1;
}
