#pragma once
// The page host: a scrolling view that keeps its pages as the items of a tab
// control whose tab row lies above the visible area, so that no tab is ever
// seen. It shows one page at a time; the program switches pages, and so do
// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up.
#include <QScrollArea>
#include <functional>
#include <vector>

class CPropertyViewPage;
class CSession;

class CPropertyView : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kTabControlId = 29029;
  // The tab control's frame around its display area, and the part of its
  // tab row that lies above the view's top edge.
  static constexpr int kTabFrame = 2;
  static constexpr int kTabRowAbove = 19;

  explicit CPropertyView(QWidget* parent = nullptr);
  ~CPropertyView() override;

  // Adds page as the last tab: creates its window from its template as a
  // child of the tab control. The first page added becomes active.
  bool AddPage(CPropertyViewPage* page, int image = -1);
  // Adds a tab whose page is made by make, and its window created, only when
  // the page is first needed: shown, or asked for with GetPage. A page made
  // after the initial update gets its own initial update at once, so that it
  // is in the state it would have had from the start. Building the windows
  // of pages nobody opens is most of a start-up's cost.
  using PageFactory = std::function<CPropertyViewPage*()>;
  void AddPageLater(PageFactory make, int image = -1);
  // The page of a tab, made now when it was added for later; null when the
  // index is out of range or the page cannot be made.
  CPropertyViewPage* GetPage(int index) const;
  // The page of a tab if it has been made, without making it.
  CPropertyViewPage* PageIfBuilt(int index) const;
  int GetPageIndex(const CPropertyViewPage* page) const;
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  int GetActiveIndex() const { return m_active; }
  CPropertyViewPage* GetActivePage() const { return GetPage(m_active); }
  bool SetActivePage(int index);
  bool SetActivePage(CPropertyViewPage* page);

  // The initial update: every made page's OnInitialUpdate in index order
  // (a page made later has its own when it is made).
  virtual void OnInitialUpdate();
  // The view update: every made page's OnUpdate in index order.
  void OnUpdate(CPropertyView* sender, long hint, void* hintObject);
  // Deletes the made pages in index order (they may save work as they go)
  // and leaves the view without pages.
  void DeletePages();

 signals:
  // A page added for later has been made, its window created (and, after
  // the initial update, updated).
  void pageBuilt(int index, CPropertyViewPage* page);

 public:
  // The document as the pages see it: the signed-in user's session.
  void SetDocument(const CSession* doc) { m_document = doc; }
  const CSession* GetDocument() const { return m_document; }

  QWidget* tabControl() const { return m_tab; }

  // Ctrl+Tab and the other page shortcuts, as the view pre-translates them;
  // true when the key was consumed.
  bool PreTranslateKey(int key, Qt::KeyboardModifiers mods);

  // Page zoom. A view larger than the page's template shows the page grown
  // uniformly until it fills the view's width or height (the fitted zoom);
  // each zoom step multiplies that by kZoomStep, never below the template's
  // own size, where a smaller view scrolls. Ctrl+= (or Ctrl++) and Ctrl+-
  // step in and out, Ctrl+0 goes back to the fitted zoom; the step is kept
  // in the settings.
  static constexpr double kZoomStep = 1.1;
  static constexpr int kMaxZoomSteps = 10;
  static constexpr double kMaxZoom = 4.0;
  int ZoomStep() const { return m_zoomStep; }
  void SetZoomStep(int step);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool createPage(CPropertyViewPage* page);
  CPropertyViewPage* buildPage(int index);
  void showPage(CPropertyViewPage* page, bool show);
  void positionPage(CPropertyViewPage* page, bool fromResize);
  double zoomFor(const CPropertyViewPage* page) const;

  QWidget* m_canvas = nullptr;  // the scrolled area
  QWidget* m_tab = nullptr;     // child of the canvas, its tab row above it
  struct Item {
    CPropertyViewPage* page;
    int image;
    PageFactory make;  // set until a page added for later is made
  };
  std::vector<Item> m_pages;
  int m_active = -1;
  bool m_initialUpdateDone = false;
  bool m_firstLayoutDone = false;
  int m_zoomStep = 0;
  const CSession* m_document = nullptr;
};
