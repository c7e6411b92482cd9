#pragma once
// Runs the login dialog modally, worked by a script from inside its own event
// loop once it is on screen; a dialog still open when the script ends is
// cancelled. The dialog's result (IDOK, IDCANCEL).
#include <QTimer>
#include <functional>

#include "users/LoginDlg.h"

inline int RunLoginDialog(QByteArray& signedIn, const std::function<void(CLoginDlg&)>& script) {
  CLoginDlg dlg(nullptr, signedIn);
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, &dlg, [&] {
    if (!dlg.isVisible()) return;
    poll.stop();
    script(dlg);
    if (dlg.isVisible()) dlg.EndDialog(IDCANCEL);
  });
  poll.start();
  return dlg.DoModal();
}
