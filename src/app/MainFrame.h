#pragma once
// The program's only top-level window: the navigation bar on the left, the
// study view on the right, the navigation catalogue built from the library's
// index lists, the routing of navigation choices to the pages, and the
// frame's own caption band.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/Catalogue.h"
#include "app/StudyRecordWnd.h"
#include "navbar/ImageList.h"
#include "navbar/NavBarTypes.h"
#include "navbar/FolderTree.h"
#include "pages/drills/ReviewBranchHost.h"

class CDravikDoc;
class CDravikView;
class CFrameSplitter;
class CNavBarCtrl;
class CFolderTree;
class QMenuBar;

class CMainFrame : public QWidget, public INavBarOwner, public ITreeSelectOwner, public IReviewBranchHost {
  Q_OBJECT
 public:
  // The width of the striped border and the height of the band above the menu bar.
  static constexpr int kBorder = 4;
  static constexpr int kBandHeight = 22;

  explicit CMainFrame(CDravikDoc* doc, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Builds the client area: the splitter, the study view with its pages and
  // the navigation catalogue. False when a part cannot be made (an index
  // list that cannot be read, for one); the caller reports the failure.
  bool Create();
  // The view's initial update (every page in tab order), then the layout.
  void InitialUpdate();

  CDravikView* GetView() const { return m_view; }
  CNavBarCtrl* GetNavBar() const { return m_bar; }
  CFolderTree* GetTree(int folder) const;  // folders 1 to 6
  CFrameSplitter* GetSplitter() const { return m_splitter; }
  int RememberedSubPage(int folder) const { return m_remembered[folder]; }

  // Appends the root "复习" to the words tree with an entry for every line
  // of the review list at path.
  void AddReviewBranch(const QByteArray& path) override;

  // The "学习记录" window for the signed-in user, read afresh from the history.
  void OpenStudyRecord();
  CStudyRecordWnd* studyRecord() const { return m_record; }
  // Opens a lesson in a study page (a StudyPage) with the page's folder current.
  void OpenLessonInPage(int studyPage, const QByteArray& lesson);

  long OnNavBarNotify(int code, NavBarNotifyInfo* info) override;
  void OnTreeSelect(int code, const QByteArray& text) override;

 signals:
  void fileNewRequested();
  void aboutRequested();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void buildCatalogue(const Catalogue& c);
  void showPage(int studyPage);
  void loadInto(int studyPage, const QByteArray& name);
  // After a load that a page refused (its save failed), the tree's selection
  // goes back to the lesson the page still shows, so that choosing the other
  // entry again tries again.
  void keepTreeWithPage(int folder, int r, int studyPage, const QByteArray& chosen);
  void layoutChildren();
  void applyMinimumSize();
  bool focusInPages() const;

  CDravikDoc* m_doc;
  bool m_splitterReady = false;
  QMenuBar* m_menu = nullptr;
  CFrameSplitter* m_splitter = nullptr;
  CNavBarCtrl* m_bar = nullptr;
  CDravikView* m_view = nullptr;
  CImageList m_large;
  CImageList m_small;
  CFolderTree* m_trees[8] = {};
  int m_remembered[8] = {};
  QList<StudyModule> m_modules;
  QPointer<CStudyRecordWnd> m_record;
};
