#pragma once
// Window timers: numbered timers owned by one window. SetTimer with an id that
// is already running replaces it; ticks arrive as calls of the handler with
// the id, on the user-interface thread, between user actions.
#include <QObject>
#include <QHash>
#include <functional>

class QTimer;

class WindowTimers : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(int id)>;
  explicit WindowTimers(QObject* parent = nullptr, Handler handler = {});
  void setHandler(Handler handler) { m_handler = std::move(handler); }

  void SetTimer(int id, int ms);
  // Stops the timer; true when one with that id was running.
  bool KillTimer(int id);
  bool IsRunning(int id) const;
  int Interval(int id) const;  // -1 when not running

 private:
  Handler m_handler;
  QHash<int, QTimer*> m_timers;
};
