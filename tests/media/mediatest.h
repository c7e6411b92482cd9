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

// mpv plays to its null output when the test runs outside CTest too.
inline void UseNullAudio() {
  if (qEnvironmentVariableIsEmpty("DRAVIK_AO")) qputenv("DRAVIK_AO", "null");
}
