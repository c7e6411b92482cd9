#pragma once
// The base of every study page: a child dialog built from its template, with
// the activation protocol of the page host, the ruled background, and Enter
// and Esc that never close or hide it.
#include <QByteArray>

#include "platform/dialog.h"

class CPropertyView;
class CSession;

class CPropertyViewPage : public CDialog {
  Q_OBJECT
 public:
  explicit CPropertyViewPage(int templateId, QWidget* parent = nullptr);

  // Called on the page about to be shown. The default transfers member data
  // to the controls, except on the page's very first activation.
  virtual bool OnSetActive();
  // Called on the page about to be left; false keeps it on show. The default
  // saves and validates the controls' data into the members.
  virtual bool OnKillActive();
  // Once per initial update of the view: data to the controls, then OnUpdate.
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CPropertyView* sender, long hint, void* hintObject);

  // The lesson chosen in the navigation; each study page overrides it.
  virtual void LoadLesson(const QByteArray& name) { Q_UNUSED(name); }

  CPropertyView* GetView() const { return m_pView; }
  // The document of the view (the signed-in user), or none before the page is added.
  const CSession* GetDocument() const;
  // The signed-in user's name, empty when there is no document.
  QByteArray UserName() const;

  int templateWidth() const { return m_templateWidth; }
  int templateHeight() const { return m_templateHeight; }

 protected:
  void OnOK() override {}
  void OnCancel() override {}
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend class CPropertyView;
  CPropertyView* m_pView = nullptr;
  bool m_firstActivationPending = false;
  int m_templateWidth = 0;
  int m_templateHeight = 0;
};

// The ruled background of a page: the gradient from the button face to white
// with a line in RGB(245,245,225) every 8 pixels (every spacing pixels on a
// zoomed page).
void PaintRuledBackground(QPainter& p, const QRect& client, int spacing = 8);
