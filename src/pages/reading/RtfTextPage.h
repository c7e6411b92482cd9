#pragma once
// The text page: one lesson of a module folder shown read-only. It serves the
// guide and the reading material of the grammar, writing, cloze and reading
// modules; it keeps no lesson state, each lesson replaces the text.
#include <QByteArray>

#include "pages/framework/PropertyViewPage.h"

class CRtfEdit;
struct DialogControl;

// Gives a rich edit the styles its template line names that the box does not
// take by itself: read-only, and a vertical scroll bar that stays visible
// when not needed (vscroll with disablenoscroll).
void ApplyRichEditStyles(CRtfEdit& box, const DialogControl& control);

// The reading style of a box, given in every initial update of its page. The
// style toggles the keep-selection option, so a second initial update (a new
// sign-in) would turn it off again; it is set back on here.
void ApplyReadingStyleAgain(CRtfEdit& box);

class CRtfTextPage : public CPropertyViewPage {
  Q_OBJECT
 public:
  static constexpr int IDD = 148;
  static constexpr int IDC_TEXT = 1005;

  explicit CRtfTextPage(QWidget* parent = nullptr);

  // The module folder whose lessons the page shows, set once by the study view.
  void SetFolder(const QByteArray& folder) { m_strFolder = folder; }
  const QByteArray& GetFolder() const { return m_strFolder; }

  // Shows folder\name.rtf; a missing lesson is created empty and shows empty.
  // A file error is reported and leaves the text as it was.
  void LoadLesson(const QByteArray& name) override;
  // After the base steps: the text box becomes read-only with the reading style.
  void OnInitialUpdate() override;

  CRtfEdit* textBox() const { return m_wndText; }

 protected:
  bool OnInitDialog() override;

 private:
  CRtfEdit* m_wndText = nullptr;
  QByteArray m_strFolder;
};
