/*
 * Shows lesson files in one rich text box: the template line sets its scroll bars and read-only
 * state at creation, an initial update gives it the reading style again, and a load replaces its
 * content.
 */
#include "pages/reading/RtfTextPage.h"

#include "library/LessonPaths.h"
#include "widgets/RtfEdit.h"
#include "platform/dialog.h"
#include "platform/file.h"

void ApplyRichEditStyles(CRtfEdit& box, const DialogControl& control) {
  if (control.has("readonly")) box.SetReadOnly(true);
  if (control.has("vscroll"))
    box.setVerticalScrollBarPolicy(control.has("disablenoscroll") ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAsNeeded);
  else box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ApplyReadingStyleAgain(CRtfEdit& box) {
  ApplyReadingStyle(box);
  // ECOOP_OR adds this one option and leaves the others as the reading style set them.
  if (!(box.GetOptions() & ECO_SAVESEL)) box.SetOptions(ECOOP_OR, ECO_SAVESEL);
}

CRtfTextPage::CRtfTextPage(QWidget* parent) : CPropertyViewPage(IDD, parent) {
  BindControl(IDC_TEXT, m_wndText);
}

bool CRtfTextPage::OnInitDialog() {
  const bool ok = CPropertyViewPage::OnInitDialog();
  if (const DialogControl* c = dialogTemplate().control(IDC_TEXT); c && m_wndText)
    ApplyRichEditStyles(*m_wndText, *c);
  return ok;
}

void CRtfTextPage::LoadLesson(const QByteArray& name) {
  if (!m_wndText) return;
  // The path is made from m_strFolder, so SetFolder has to be called before the first load.
  WithFileErrorsReported(
      [&] { LoadRtfFile(*m_wndText, lesson::TextLesson(m_strFolder, name), RtfOpen::CreateIfMissing); });
}

void CRtfTextPage::OnInitialUpdate() {
  CPropertyViewPage::OnInitialUpdate();
  if (!m_wndText) return;
  m_wndText->SetReadOnly(true);
  ApplyReadingStyleAgain(*m_wndText);
}
