#include "app/DravikApp.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QSocketNotifier>
#include <csignal>
#include <unistd.h>

#include <QDir>
#include <QMessageBox>

#include "app/CommandLine.h"
#include "app/MainFrame.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "users/LoginDlg.h"
#include "platform/strings.h"

CDravikApp::CDravikApp() {
  QCoreApplication::setOrganizationName(AppSettings::Organisation());
  QCoreApplication::setApplicationName(AppSettings::Application());
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/images/icon_128.png")));
  QFont f = QApplication::font();
  f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
  QApplication::setFont(f);
}

CDravikApp::~CDravikApp() = default;

namespace {
CDravikApp::LoginHook& loginHook() {
  static CDravikApp::LoginHook h;
  return h;
}

// A request to end the program (logout, shutdown, Ctrl+C in a terminal) ends
// it as closing the window does, so that the pages save the user's work.
int signalPipe[2] = {-1, -1};
void onTerminate(int) {
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}
}  // namespace

// The About dialog: its first line of text names the program and its version.
class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(QWidget* parent) : CDialog(100, parent) {}
  bool OnInitDialog() override {
    if (QWidget* name = GetDlgItem(1001)) name->setProperty("text", ProgramNameAndVersion());
    return CDialog::OnInitDialog();
  }
};

void CDravikApp::SetLoginHook(LoginHook hook) { loginHook() = std::move(hook); }

bool CDravikApp::RunLogin(QByteArray& userName) {
  if (loginHook()) return loginHook()(userName);
  CLoginDlg dlg(nullptr, userName);
  return dlg.DoModal() == IDOK;
}

bool CDravikApp::OnNewDocument() {
  QByteArray name = m_doc.UserName();
  if (!RunLogin(name)) return false;
  m_doc.SetUserName(name);
  return true;
}

bool CDravikApp::InitInstance() {
  // The main frame is made hidden; making it builds the splitter, the study
  // view with its pages and the navigation catalogue.
  m_frame = std::make_unique<CMainFrame>(&m_doc);
  if (!m_frame->Create()) {
    m_frame.reset();
    AfxMessageBox(LoadString(IDS_EMPTY_DOCUMENT_FAILED), MsgIcon::Stop);
    return false;
  }
  connect(m_frame.get(), &CMainFrame::fileNewRequested, this, [this] { OnFileNew(); });
  connect(m_frame.get(), &CMainFrame::aboutRequested, this, [this] { OnAppAbout(); });

  m_doc.SetTitle(LoadString(IDS_UNTITLED));
  if (!OnNewDocument()) {
    // A cancelled sign-in ends the program without a message or a window.
    m_frame.reset();
    return false;
  }
  m_frame->InitialUpdate();
  m_frame->show();
  m_frame->showMaximized();
  return true;
}

int CDravikApp::Run(const QString& library) {
  if (!OpenStartLibrary(library)) return 1;
  if (!InitInstance()) return 0;
  TellWhereWorkIsKept();
  if (::pipe(signalPipe) == 0) {
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [] { QCoreApplication::quit(); });
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
  }
  const int code = QApplication::exec();
  // Closing destroys the frame, the view and the pages, which save the
  // user's work as they go.
  m_frame.reset();
  return code;
}

bool CDravikApp::OnFileNew() {
  if (!OnNewDocument()) return false;
  if (m_frame) m_frame->InitialUpdate();
  return true;
}

void CDravikApp::OnAppAbout() {
  CAboutDlg about(m_frame.get());
  about.DoModal();
}

bool CDravikApp::OpenStartLibrary(const QString& given) {
  const QString folder = ChooseLibrary(given, &AskForLibraryFolder);
  if (folder.isEmpty()) return false;
  library::OpenedLibrary opened;
  QString error;
  if (!library::OpenLibrary(folder, opened, &error)) {
    AfxMessageBox(error, MsgIcon::Stop);
    return false;
  }
  AppSettings::SetLastLibrary(opened.root);
  m_library = opened;
  return true;
}

void CDravikApp::TellWhereWorkIsKept() {
  if (m_library.workFolder.isEmpty() || !m_library.workFolderMade || !m_frame) return;
  // Said once, when the data folder is made, and without stopping the user.
  auto* box = new QMessageBox(
      QMessageBox::Information, ProgramNameAndVersion(),
      LoadString(IDS_WORK_FOLDER_NOTE)
          .arg(QDir::toNativeSeparators(m_library.root), QDir::toNativeSeparators(m_library.workFolder)),
      QMessageBox::Ok, m_frame.get());
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->setObjectName(QStringLiteral("workFolderNotice"));
  box->show();
}
