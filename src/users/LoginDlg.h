#pragma once
// The login dialog: pick or type a user name and a password and sign in, or
// create an account with its user folder, or leave. Accounts live in the
// user file; refusals show as balloon messages at the control concerned.
// While it prepares itself the dialog shows the splash screen.
#include <QByteArray>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <vector>

#include "widgets/EmbossButton.h"
#include "platform/dialog.h"
#include "splash/FadeSplash.h"
#include "users/UserFile.h"

class QComboBox;
class QLineEdit;
class QToolButton;

class CLoginDlg : public CDialog {
  Q_OBJECT
 public:
  enum { IDD = 145, IDC_PASSWORD = 1002, IDC_USER = 1003, IDC_NEWUSER = 1004 };
  // The display time of the splash before the dialog goes on, in ms. A test
  // may shorten it with DRAVIK_SPLASH_WAIT_MS.
  static int SplashWaitMs();

  // userName is the document's user name: written when the dialog ends
  // with IDOK, untouched otherwise.
  CLoginDlg(QWidget* parent, QByteArray& userName);
  ~CLoginDlg() override;

  QComboBox* userBox() const { return m_ctlUser; }
  QLineEdit* passwordBox() const { return m_ctlPassword; }
  CEmbossButton* okButton() const { return m_btnOK; }
  CEmbossButton* newUserButton() const { return m_btnNew; }
  CEmbossButton* cancelButton() const { return m_btnCancel; }
  QToolButton* closeBox() const { return m_closeBox; }
  // The user count as read (0 for an empty or missing file).
  int userCount() const { return int(m_users.size()); }
  // The client area inside the painted caption band and borders.
  QRect clientRect() const { return QRect(m_border, m_band, m_clientSize.width(), m_clientSize.height()); }
  int borderWidth() const { return m_border; }
  int bandHeight() const { return m_band; }
  CFadeSplash* splash() const { return m_splash; }

  // Shows a balloon message pointing at control id.
  void ShowError(int id, const QString& text);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void done(int r) override;

 private:
  void OnNewUser();
  void readUserFile();
  void layOutFrame();
  void paintFrame(QPainter& p);
  void paintClient(QPainter& p);
  QRect closeBoxRect() const;
  // Moves the focus to control id, then shows the message there.
  void refuse(int id, int stringId);

  QByteArray& m_userName;
  QComboBox* m_ctlUser = nullptr;
  QLineEdit* m_ctlPassword = nullptr;
  CEmbossButton* m_btnOK = nullptr;
  CEmbossButton* m_btnNew = nullptr;
  CEmbossButton* m_btnCancel = nullptr;
  QToolButton* m_closeBox = nullptr;
  QPointer<CFadeSplash> m_splash;
  QPixmap m_icon;
  std::vector<UserEntry> m_users;
  QSize m_clientSize;
  int m_border = 0;
  int m_band = 0;
};
