#include "users/LoginDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QWindow>
#include <sys/stat.h>
#include <unistd.h>

#include "library/LessonPaths.h"
#include "widgets/Gradient.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/syscolors.h"
#include "platform/uiwait.h"
#include "splash/FadeSplash.h"
#include "widgets/BalloonWnd.h"

namespace {

constexpr int kSplashWaitMs = 2000;
constexpr int kSplashTimeoutMs = 100;
constexpr int kSplashStyle =
    CFadeSplash::FadeIn | CFadeSplash::FadeOut | CFadeSplash::DropShadow | CFadeSplash::CentreScreen;
constexpr int kSplashBitmap = 157;
constexpr int kBalloonSeconds = 1;

QByteArray userFilePath() { return cp936::fromText(LoadString(IDS_USER_FILE)); }

// The font the dialog hands to the balloon for its messages.
QFont balloonFont() {
  QFont f;
  f.setFamilies(
      {QStringLiteral("Arial"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
  f.setPixelSize(14);
  f.setWeight(QFont::Bold);
  return f;
}

// Removes a user folder that this dialog has just made when the account
// could not be written, so that trying again is not blocked by it. Only an
// empty folder goes.
void removeNewFolder(const QByteArray& folder) {
  const MappedPath m = MapPath(folder);
  if (m.ok()) ::rmdir(m.native.constData());
}

// True when path is a folder itself, not a file or a symbolic link.
bool IsPlainFolder(const QByteArray& path) {
  const MappedPath m = MapPath(path);
  struct stat st;
  return m.ok() && ::lstat(m.native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int CLoginDlg::SplashWaitMs() {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue("DRAVIK_SPLASH_WAIT_MS", &ok);
  return ok && v >= 0 ? v : kSplashWaitMs;
}

CLoginDlg::CLoginDlg(QWidget* parent, QByteArray& userName) : CDialog(IDD, parent), m_userName(userName) {
  BindControl(IDOK, m_btnOK);
  BindControl(IDC_NEWUSER, m_btnNew);
  BindControl(IDCANCEL, m_btnCancel);
  // The caption band and the borders are painted by the dialog itself.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

CLoginDlg::~CLoginDlg() { WipeEntries(m_users); }

bool CLoginDlg::OnInitDialog() {
  // The splash shows while the dialog prepares; the wait below blocks, so
  // the splash's own short display time runs out only once the dialog's
  // event loop starts, and it fades out then.
  auto* splash = new CFadeSplash;
  if (splash->CreateSplash(this, nullptr, kSplashTimeoutMs, kSplashStyle) &&
      splash->SetPicture(kSplashBitmap, 255, 0, 255)) {
    m_splash = splash;
    splash->ShowSplash();
  } else {
    delete splash;
  }
  // The splash stays in front for its fixed time before the dialog is built
  // and shown (see platform/uiwait.h).
  BlockUiThread(SplashWaitMs());

  CDialog::OnInitDialog();

  m_ctlUser = item<QComboBox>(IDC_USER);
  m_ctlPassword = item<QLineEdit>(IDC_PASSWORD);
  if (m_ctlUser) {
    // What is typed stays as typed: no completion, and Enter adds nothing
    // to the list.
    m_ctlUser->setInsertPolicy(QComboBox::NoInsert);
    // The template's height includes the dropped-down list; the box itself
    // has the height of one line.
    m_ctlUser->resize(m_ctlUser->width(), m_ctlUser->sizeHint().height());
    m_ctlUser->setCompleter(nullptr);
    m_ctlUser->installEventFilter(this);
    if (m_ctlUser->lineEdit()) m_ctlUser->lineEdit()->installEventFilter(this);
  }
  if (m_ctlPassword) m_ctlPassword->installEventFilter(this);
  layOutFrame();
  readUserFile();
  update();
  return true;
}

void CLoginDlg::readUserFile() {
  WithFileErrorsReported([&] { m_users = ReadUserList(userFilePath()); });
  if (!m_ctlUser) return;
  QStringList names;
  names.reserve(qsizetype(m_users.size()));
  for (const UserEntry& e : m_users) names.append(cp936::toText(e.name));
  m_ctlUser->addItems(names);  // in file order
  m_ctlUser->setCurrentIndex(-1);
  m_ctlUser->clearEditText();
}

void CLoginDlg::layOutFrame() {
  m_border = GetSystemMetrics(SM_CXDLGFRAME);
  m_band = m_border + GetSystemMetrics(SM_CYCAPTION);
  m_clientSize = templateSizePixels();
  for (int id : controlIds())
    if (QWidget* w = GetDlgItem(id)) w->move(w->pos() + QPoint(m_border, m_band));
  setFixedSize(m_clientSize.width() + 2 * m_border, m_clientSize.height() + m_band + m_border);
  if (!m_closeBox) {
    m_closeBox = new QToolButton(this);
    m_closeBox->setFocusPolicy(Qt::NoFocus);
    m_closeBox->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    m_closeBox->setToolTip(QString());
    connect(m_closeBox, &QToolButton::clicked, this, [this] { OnCancel(); });
  }
  m_closeBox->setGeometry(closeBoxRect());
  m_icon = QPixmap(QStringLiteral(":/res/images/icon_177.png"));
  m_closeBox->show();
}

QRect CLoginDlg::closeBoxRect() const {
  // The caption button's size less 1 pixel left and right and 2 at the top
  // and bottom, b + 1 pixels from the right edge and b + 2 from the top.
  const int w = GetSystemMetrics(SM_CXSIZE) - 2;
  const int h = GetSystemMetrics(SM_CYSIZE) - 4;
  const int right = width() - (m_border + 1);
  return QRect(right - w, m_border + 2, w, h);
}

void CLoginDlg::refuse(int id, int stringId) {
  if (QWidget* w = GetDlgItem(id)) w->setFocus(Qt::OtherFocusReason);
  ShowError(id, LoadString(stringId));
}

void CLoginDlg::ShowError(int id, const QString& text) {
  QWidget* w = GetDlgItem(id);
  if (!w) return;
  const QPoint tl = w->mapToGlobal(QPoint(0, 0));
  const int left = tl.x(), top = tl.y(), right = left + w->width(), bottom = top + w->height();
  // The system font's average character width and height.
  const QSize tm = baseUnits();
  ShowBalloon((left + right) / 2, (top + bottom) / 2, QRect(QPoint(0, 0), m_clientSize), tm.width() + 5,
              tm.height(), cp936::fromText(text), balloonFont(), kBalloonSeconds, true);
}

void CLoginDlg::OnOK() {
  if (!m_ctlUser || !m_ctlPassword) return;
  const QByteArray name = cp936::fromText(m_ctlUser->currentText());
  if (name.isEmpty()) {
    refuse(IDC_USER, IDS_EMPTY_USER);
    return;
  }
  const int index = FindUser(m_users, name);
  if (index < 0) {
    refuse(IDC_USER, IDS_CHOOSE_USER);
    return;
  }
  QByteArray typed = cp936::fromText(m_ctlPassword->text());
  const bool match = CheckPassword(m_users[size_t(index)].password, typed);
  WipeSecret(typed);
  if (!match) {
    refuse(IDC_PASSWORD, IDS_WRONG_PASSWORD);
    return;
  }
  // The name as typed, not as the list holds it.
  m_userName = name;
  CDialog::OnOK();
}

void CLoginDlg::OnCommand(int id) {
  if (id == IDC_NEWUSER) OnNewUser();
}

void CLoginDlg::OnNewUser() {
  if (!m_ctlUser || !m_ctlPassword) return;
  const QByteArray name = cp936::fromText(m_ctlUser->currentText());
  if (name.isEmpty()) {
    refuse(IDC_USER, IDS_EMPTY_USER);
    return;
  }
  if (FindUser(m_users, name) >= 0) {
    refuse(IDC_USER, IDS_USER_EXISTS);
    return;
  }
  QByteArray typed = cp936::fromText(m_ctlPassword->text());
  if (typed.isEmpty()) {
    refuse(IDC_PASSWORD, IDS_EMPTY_PASSWORD);
    return;
  }
  // The user folder comes first. A name that cannot name a folder ends the
  // request without a message. A folder that is already there (in any letter
  // case) without an account, left by a sign-up that was cut short, is taken
  // over with whatever it holds: the name could never be registered again
  // otherwise.
  const QByteArray folder = lesson::UserFolder(name);
  bool made = IsUsableUserName(name);
  bool takenOver = false;
  if (made) {
    try {
      MakeFolder(folder, false);
    } catch (const FileError& e) {
      takenOver = e.cause() == FileCause::AccessDenied && IsPlainFolder(folder);
      made = takenOver;
    }
  }
  if (!made) {
    WipeSecret(typed);
    return;
  }

  std::vector<UserEntry> written;
  AddUserResult result = AddUserResult::Added;
  QApplication::setOverrideCursor(Qt::WaitCursor);  // hashing takes a moment per clear entry
  const bool saved =
      WithFileErrorsReported([&] { result = AddUserToFile(userFilePath(), name, typed, &written); });
  QApplication::restoreOverrideCursor();
  WipeSecret(typed);
  if (!saved) {
    if (!takenOver) removeNewFolder(folder);
    return;
  }
  if (result == AddUserResult::NameExists) {
    // Another program created the same user since this dialog read the file;
    // the folder is that user's now (the other program may have taken over
    // the one made here), so it stays.
    refuse(IDC_USER, IDS_USER_EXISTS);
    return;
  }
  WipeEntries(m_users);
  m_users = std::move(written);
  // The document learns the name only once the account is on disk.
  m_userName = name;
  CDialog::OnOK();
}

bool CLoginDlg::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      if (watched == m_ctlPassword) {
        // Enter in the password box signs in.
        if (m_btnOK) m_btnOK->click();
        return true;
      }
      if (m_ctlUser && (watched == m_ctlUser || watched == m_ctlUser->lineEdit())) {
        // Enter in the name box works as Tab.
        focusNextChild();
        return true;
      }
    }
  }
  return CDialog::eventFilter(watched, e);
}

void CLoginDlg::mousePressEvent(QMouseEvent* e) {
  // The painted caption band moves the window, as a caption does.
  if (e->button() == Qt::LeftButton && e->position().y() < m_band && windowHandle()) {
    windowHandle()->startSystemMove();
    return;
  }
  CDialog::mousePressEvent(e);
}

void CLoginDlg::done(int r) {
  if (m_ctlPassword) m_ctlPassword->clear();
  WipeEntries(m_users);
  CDialog::done(r);
}

void CLoginDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintFrame(p);
  p.save();
  p.translate(m_border, m_band);
  p.setClipRect(QRect(QPoint(0, 0), m_clientSize));
  paintClient(p);
  p.restore();
}

void CLoginDlg::paintClient(QPainter& p) {
  const int w = m_clientSize.width(), h = m_clientSize.height();
  FillVerticalGradient(p, WinRect{0, 0, w, h}, qRgb(255, 255, 255), GetSysColor(COLOR_BTNFACE).rgb());
  p.setPen(QPen(QColor(245, 245, 225), 1));
  for (int y = 0; y < h; y += 8) p.drawLine(0, y, w, y);
  p.setPen(Qt::black);
  p.setFont(font());
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
  p.drawText(QRect(50, 20, w - 50, h - 20), flags, LoadString(IDS_LABEL_USER));
  p.drawText(QRect(50, 60, w - 50, h - 60), flags, LoadString(IDS_LABEL_PASSWORD));
}

void CLoginDlg::paintFrame(QPainter& p) {
  // A caption band like the main frame's: white with thin blue stripes, a
  // dark green outline, the program's small icon and no caption text.
  const int W = width(), H = height(), b = m_border, c = m_band;
  QRegion nc = QRegion(0, 0, W, c);
  nc += QRegion(0, 0, b, H);
  nc += QRegion(W - b, 0, b, H);
  nc += QRegion(0, H - b, W, b);
  nc -= QRegion(closeBoxRect());
  p.save();
  p.setClipRegion(nc);
  p.fillRect(rect(), Qt::white);
  const int bw = GetSystemMetrics(SM_CXBORDER);
  p.setPen(QPen(QColor(123, 200, 243), bw));
  for (int y = 0; y < H; y += 2) p.drawLine(0, y, W, y);
  p.setPen(QPen(QColor(33, 120, 120), 2 * bw));
  p.drawLine(2, c, W - 3, c);
  p.drawLine(3, c, 3, H - 2);
  p.drawLine(W - 3, c, W - 3, H - 2);
  p.drawLine(3, H - 1, W - 3, H - 1);
  p.drawLine(0, 0, 0, H);
  p.drawLine(W, 0, W, H);
  if (!m_icon.isNull()) p.drawPixmap(QRect(10, (c - 16) / 2, 16, 16), m_icon);
  p.restore();
}
