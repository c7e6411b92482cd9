#pragma once
// Helpers of the media tests: the fixture recordings copied into a
// temporary library, and waiting with the event loop running.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTest>
#include <functional>

#include "testutil.h"

inline QByteArray Fixture(const char* name) {
  QFile f(QStringLiteral(MEDIA_FIXTURES "/") + QLatin1String(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Runs the event loop until cond holds or ms have passed; true when it held.
inline bool WaitFor(const std::function<bool()>& cond, int ms) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QTest::qWait(5);
  }
  return true;
}

// mpv plays to its null output when the test runs outside CTest too.
inline void UseNullAudio() {
  if (qEnvironmentVariableIsEmpty("DRAVIK_AO")) qputenv("DRAVIK_AO", "null");
}
