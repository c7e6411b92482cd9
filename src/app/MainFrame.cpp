#include "app/MainFrame.h"

#include "app/CommandLine.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QVBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QWindow>
#include <optional>

#include "app/DravikDoc.h"
#include "app/DravikView.h"
#include "app/FrameChrome.h"
#include "app/FrameSplitter.h"
#include "app/Routing.h"
#include "library/StudyHistory.h"
#include "navbar/FolderTree.h"
#include "navbar/NavBarCtrl.h"
#include "pages/framework/PropertyViewPage.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExercisePage.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/strings.h"
#include "platform/syscolors.h"

namespace {
QByteArray caption(int id) { return cp936::fromText(LoadString(id)); }
}  // namespace

CMainFrame::CMainFrame(CDravikDoc* doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowIcon(QIcon(QStringLiteral(":/res/images/icon_128.png")));
  setWindowTitle((m_doc ? m_doc->GetTitle() : LoadString(IDS_UNTITLED)) + QStringLiteral(" - ") +
                 ProgramNameAndVersion());

  // Menu 128: the one command "关于".
  m_menu = new QMenuBar(this);
  m_menu->setNativeMenuBar(false);
  QAction* about = m_menu->addAction(LoadString(IDS_MENU_ABOUT));
  connect(about, &QAction::triggered, this, &CMainFrame::aboutRequested);
  // The study record of the signed-in user, also on Ctrl+R.
  QAction* record = m_menu->addAction(LoadString(IDS_MENU_STUDY_RECORD));
  connect(record, &QAction::triggered, this, &CMainFrame::OpenStudyRecord);
  auto* recordKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
  connect(recordKey, &QShortcut::activated, this, &CMainFrame::OpenStudyRecord);

  // Accelerators 128. Ctrl+N signs in again unless the keys belong to a page
  // (a page's own keyboard handling takes them first). Ctrl+O and Ctrl+S
  // reach commands that have nothing to open or save, so they do nothing.
  auto* newDoc = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
  connect(newDoc, &QShortcut::activated, this, [this] {
    if (!focusInPages()) emit fileNewRequested();
  });
  auto* nextPane = new QShortcut(QKeySequence(Qt::Key_F6), this);
  connect(nextPane, &QShortcut::activated, this, [this] {
    if (m_view && m_bar)
      (m_view->isAncestorOf(focusWidget()) ? static_cast<QWidget*>(m_bar) : m_view)->setFocus();
  });
  auto* prevPane = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
  connect(prevPane, &QShortcut::activated, nextPane, &QShortcut::activated);

  applyMinimumSize();
}

CMainFrame::~CMainFrame() {
  // The view and its pages go first: they save the user's work and may
  // still look at the document.
  delete m_view;
  m_view = nullptr;
}

bool CMainFrame::Create() {
  // The splitter, one row and two columns.
  m_splitter = new CFrameSplitter(this);

  // The study view with all its pages.
  m_view = new CDravikView(m_doc);
  if (!m_view->Create()) {
    delete m_view;
    m_view = nullptr;
    return false;
  }
  // 3.
  m_splitterReady = true;

  // The navigation bar in the left pane, the frame its owner.
  // The bar sits in a 1-pixel sunken edge, as a static-edged window does.
  auto* edge = new QFrame;
  edge->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  edge->setLineWidth(1);
  auto* edgeLayout = new QVBoxLayout(edge);
  edgeLayout->setContentsMargins(1, 1, 1, 1);
  m_bar = new CNavBarCtrl;
  m_bar->Create(QRect(), edge, 0xE900, NBS_DRAGITEMS | NBS_ANIMATE);
  m_bar->SetOwner(this);
  edgeLayout->addWidget(m_bar);
  m_splitter->addWidget(edge);
  m_splitter->addWidget(m_view);

  // The image lists.
  m_large =
      CImageList::FromStrip(QImage(QStringLiteral(":/res/images/bmp_134.png")), 32, qRgb(128, 128, 128));
  m_small = CImageList::FromStrip(QImage(QStringLiteral(":/res/images/bmp_135.png")), 16, qRgb(0, 128, 128));
  m_bar->SetImageList(&m_large, NBIL_LARGE);
  m_bar->SetImageList(&m_small, NBIL_SMALL);

  // 6.
  m_bar->slideDelay = 20;
  m_bar->SetSelectionPulse(200);

  // 7 to 9. The catalogue from the index lists; a list that cannot be read
  // fails the frame's creation, which the application reports as the failed
  // document alone (the file error itself shows no box of its own).
  Catalogue catalogue;
  try {
    catalogue = ReadCatalogue();
  } catch (const FileError&) {
    return false;
  }
  buildCatalogue(catalogue);
  m_modules = ModulesOfCatalogue(catalogue);

  // The guide folder; the bar's notification shows the guide page.
  m_bar->SelectFolder(kFolderGuide);

  // The first column sizes; the size handling replaces them.
  const int cw = width();
  m_splitter->SetColumnWidths(cw / 5, cw / 4);
  layoutChildren();
  return true;
}

void CMainFrame::buildCatalogue(const Catalogue& c) {
  for (int f = 0; f < c.folders.size(); ++f) {
    const CatalogueFolder& folder = c.folders[f];
    if (!folder.isTree) {
      const int index = m_bar->AppendFolder(caption(folder.captionId));
      for (const CatalogueItem& item : folder.items) m_bar->InsertItem(index, -1, item.caption, item.image);
      continue;
    }
    auto* tree = new CFolderTree;
    tree->Create(QRect(), m_bar, 1010);
    tree->SetImageList(&m_small);
    tree->SetOwner(this);
    for (const CatalogueRoot& r : folder.roots) {
      QTreeWidgetItem* root = tree->InsertItem(caption(r.captionId), 0, 0);
      tree->InsertItems(r.entries, 1, 1, root);
      for (const CatalogueGroup& g : r.groups) {
        QTreeWidgetItem* group = tree->InsertItem(g.name, 0, 0, root);
        tree->InsertItems(g.entries, 1, 1, group);
      }
    }
    m_trees[f] = tree;
    m_bar->AppendFolderWindow(caption(folder.captionId), tree);
  }
}

CFolderTree* CMainFrame::GetTree(int folder) const {
  return folder >= 0 && folder < 8 ? m_trees[folder] : nullptr;
}

void CMainFrame::InitialUpdate() {
  // A new sign-in: the previous user's record is never left on screen.
  if (m_record) m_record->close();
  if (m_view) m_view->OnInitialUpdate();
  layoutChildren();
}

void CMainFrame::AddReviewBranch(const QByteArray& path) {
  CFolderTree* tree = m_trees[kFolderWords];
  if (!tree) return;
  QTreeWidgetItem* root = tree->InsertItem(caption(61225), 0, 0);
  // A missing review list is a file error; the root stays, empty.
  WithFileErrorsReported([&] { tree->InsertItems(ReadReviewEntries(path), 1, 1, root); });
}

void CMainFrame::showPage(int studyPage) {
  if (!m_view) return;
  if (CPropertyViewPage* p = m_view->Page(studyPage)) m_view->SetActivePage(p);
}

void CMainFrame::loadInto(int studyPage, const QByteArray& name) {
  if (!m_view) return;
  if (CPropertyViewPage* p = m_view->Page(studyPage)) p->LoadLesson(name);
}

void CMainFrame::OnTreeSelect(int code, const QByteArray& text) {
  const int folder = m_bar ? m_bar->GetCurrentFolder() : -1;
  const TreeRoute route = RouteTreeSelect(folder, code);
  // The lesson is loaded into its page before the page is shown.
  if (route.load != kNoPage) {
    loadInto(route.load, text);
    keepTreeWithPage(folder, route.r, route.load, text);
  }
  if (route.remember) m_remembered[folder] = route.r;
  if (route.show != kNoPage) showPage(route.show);
}

namespace {

// The lesson a page that keeps the user's work shows; nothing for the
// pages that take any lesson as it comes.
std::optional<QByteArray> LessonShown(CPropertyViewPage* page) {
  if (auto* p = qobject_cast<CExercisePage*>(page)) return p->GetCurrentLesson();
  if (auto* p = qobject_cast<CDictationPage*>(page)) return p->lesson();
  return std::nullopt;
}

QTreeWidgetItem* FindEntry(QTreeWidgetItem* item, const QByteArray& text) {
  if (item->childCount() == 0) return CFolderTree::ItemText(item) == text ? item : nullptr;
  for (int i = 0; i < item->childCount(); ++i)
    if (QTreeWidgetItem* found = FindEntry(item->child(i), text)) return found;
  return nullptr;
}

}  // namespace

void CMainFrame::keepTreeWithPage(int folder, int r, int studyPage, const QByteArray& chosen) {
  const std::optional<QByteArray> shown = m_view ? LessonShown(m_view->Page(studyPage)) : std::nullopt;
  if (!shown || *shown == chosen || folder < 0 || folder >= 8 || !m_trees[folder]) return;
  // After the tree's own handling of the click or key is done: changed
  // inside its notification, the tree would move to the chosen entry again.
  QPointer<CFolderTree> tree = m_trees[folder];
  const QByteArray& lesson = *shown;  // the lambda keeps a copy
  QMetaObject::invokeMethod(
      this,
      [tree, r, lesson] {
        if (!tree) return;
        QTreeWidgetItem* root = tree->topLevelItem(r);
        QTreeWidgetItem* back = root && !lesson.isEmpty() ? FindEntry(root, lesson) : nullptr;
        // Quietly: the page already shows that lesson.
        const QSignalBlocker quiet(tree.data());
        tree->setCurrentItem(back);
        if (!back) tree->clearSelection();
      },
      Qt::QueuedConnection);
}

long CMainFrame::OnNavBarNotify(int code, NavBarNotifyInfo* info) {
  switch (code) {
    case NBN_ITEMCLICK: {
      const int folder = m_bar->GetCurrentFolder();
      const QByteArray name = m_bar->GetItemText(info ? info->index : -1);
      // Here the page is shown first and loaded second.
      if (folder == kFolderGuide) {
        showPage(kGuideTextPage);
        loadInto(kGuideTextPage, name);
      } else if (folder == kFolderPapers) {
        showPage(kExamPaperPage);
        loadInto(kExamPaperPage, name);
      }
      return 0;
    }
    case NBN_ITEMRENAMED:
    case NBN_FOLDERRENAMED:
    case NBN_ITEMMOVED: return 1;
    case NBN_FOLDERCHANGED: {
      const int page = PageForFolder(info ? info->index : -1, m_remembered);
      if (page != kNoPage) showPage(page);
      return 0;
    }
    default: return 0;
  }
}

bool CMainFrame::focusInPages() const {
  QWidget* f = QApplication::focusWidget();
  return f && m_view && m_view->isAncestorOf(f);
}

void CMainFrame::layoutChildren() {
  const int W = width(), H = height();
  const int menuH = m_menu->sizeHint().height();
  m_menu->setGeometry(kBorder, kBandHeight, W - 2 * kBorder, menuH);
  if (m_splitter)
    m_splitter->setGeometry(kBorder, kBandHeight + menuH, W - 2 * kBorder, H - kBandHeight - menuH - kBorder);
}

// The whole window, with the window manager's title bar and borders, cannot
// be made smaller than a full-screen window's client area. Qt's minimum is
// the client's, so the frame's margins come off; they are known only once
// the window is on the screen and may change with it, hence the calls from
// the show, move and resize handling.
void CMainFrame::applyMinimumSize() {
  const QMargins m = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  const QSize outer(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
  const QSize client = outer.shrunkBy(m).expandedTo(QSize(0, 0));
  if (minimumSize() != client) setMinimumSize(client);
}

void CMainFrame::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  applyMinimumSize();
}

void CMainFrame::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  applyMinimumSize();
}

void CMainFrame::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  applyMinimumSize();
  layoutChildren();
  if (!m_splitterReady) return;
  // The navigation pane takes one seventh of the window's width after every resize.
  const int W = frameGeometry().width();
  m_splitter->SetColumnWidths(W / 7, (W / 7) * 6);
}

void CMainFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), GetSysColor(COLOR_BTNFACE));
  static const QPixmap icon(QStringLiteral(":/res/images/icon_177.png"));
  PaintChrome(p, ComputeChrome(width(), height(), kBorder, kBandHeight), icon);
}

void CMainFrame::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The band is painted again over the active and the inactive state.
  if (e->type() == QEvent::ActivationChange || e->type() == QEvent::WindowTitleChange) update();
}

void CMainFrame::OpenStudyRecord() {
  if (m_record) m_record->close();
  const QByteArray user = m_doc ? m_doc->UserName() : QByteArray();
  history::ReadResult h;
  if (!WithFileErrorsReported([&] { h = history::Read(user); })) return;
  m_record = new CStudyRecordWnd(
      user, h, m_modules, [this](int page, const QByteArray& lesson) { OpenLessonInPage(page, lesson); },
      this);
  m_record->setAttribute(Qt::WA_DeleteOnClose);
  m_record->show();
}

void CMainFrame::OpenLessonInPage(int studyPage, const QByteArray& lesson) {
  if (!m_bar || !m_view) return;
  // The folder of the page becomes current, as if the user had chosen the
  // lesson there, so that the bar, the page and the remembered sub-page agree.
  int folder = studyPage == kVocabularyPage ? kFolderWords : studyPage == kExamPaperPage ? kFolderPapers : -1;
  for (int f = 0; f < 8 && folder < 0; ++f)
    for (int r = 0; r < 4; ++r)
      if (SubPage(f, r) == studyPage) {
        folder = f;
        m_remembered[f] = r;
        break;
      }
  if (folder < 0) return;
  if (m_bar->GetCurrentFolder() != folder) m_bar->SelectFolder(folder);
  loadInto(studyPage, lesson);
  showPage(studyPage);
  activateWindow();
}
