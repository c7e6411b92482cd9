#include "platform/uiwait.h"

#include <QThread>

void BlockUiThread(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}
