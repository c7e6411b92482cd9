#include "app/DravikApp.h"

#include <QFont>
#include <QIcon>

#include "app/MainFrame.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "users/LoginDlg.h"

CDravikApp::CDravikApp(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName(AppSettings::Organisation());
  setApplicationName(AppSettings::Application());
  setWindowIcon(QIcon(QStringLiteral(":/res/images/icon_128.png")));
  QFont f = font();
  f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
  setFont(f);
}

CDravikApp::~CDravikApp() = default;

bool CDravikApp::RunLogin(QByteArray& userName) {
  CLoginDlg dlg(nullptr, userName);
  return dlg.DoModal() == IDOK;
}

bool CDravikApp::OnNewDocument() { return RunLogin(doc_.m_strUserName); }

bool CDravikApp::InitInstance() {
  // The per-user settings with the four-entry recent-file list; nothing else
  // is stored there.
  (void)AppSettings::RecentFiles();

  // The main frame is made hidden; making it builds the splitter, the study
  // view with its pages and the navigation catalogue.
  frame_ = std::make_unique<CMainFrame>(&doc_);
  if (!frame_->Create()) {
    frame_.reset();
    AfxMessageBox(QStringLiteral("建立空文档失败。"), MsgIcon::Stop);
    return false;
  }
  connect(frame_.get(), &CMainFrame::fileNewRequested, this, [this] { OnFileNew(); });
  connect(frame_.get(), &CMainFrame::aboutRequested, this, [this] { OnAppAbout(); });

  doc_.SetTitle(QStringLiteral("无标题"));
  if (!OnNewDocument()) {
    // A cancelled sign-in ends the program without a message or a window.
    frame_.reset();
    return false;
  }
  frame_->InitialUpdate();
  frame_->show();
  frame_->showMaximized();
  return true;
}

int CDravikApp::Run() {
  if (!InitInstance()) return 0;
  const int code = exec();
  // Closing destroys the frame, the view and the pages, which save the
  // user's work as they go.
  frame_.reset();
  return code;
}

bool CDravikApp::OnFileNew() {
  QByteArray name = doc_.m_strUserName;
  if (!RunLogin(name)) return false;
  doc_.m_strUserName = name;
  if (frame_) frame_->InitialUpdate();
  return true;
}

void CDravikApp::OnAppAbout() {
  CDialog about(100, frame_.get());
  about.DoModal();
}
