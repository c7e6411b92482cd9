#pragma once
// The exercise page: the lesson text, the user's answer sheet and a box that
// shows the answer key on demand. The sheet is saved for the user in the user
// folder whenever the user leaves a lesson (also by choosing the same one
// again), when the pages are initialised again for another sign-in, and when
// the page is destroyed; the module's record list names the lessons saved.
#include <QByteArray>

#include "pages/framework/PropertyViewPage.h"
#include "pages/reading/SheetSession.h"

class CEmbossButton;
class CRtfEdit;

class CExercisePage : public CPropertyViewPage {
  Q_OBJECT
 public:
  static constexpr int IDD = 170;
  static constexpr int IDC_ANSWER = 1065;
  static constexpr int IDC_LESSON = 1031;
  static constexpr int IDC_SHEET = 1066;
  static constexpr int IDC_SHOW_ANSWER = 1063;
  static constexpr int IDC_HIDE_ANSWER = 1064;

  explicit CExercisePage(QWidget* parent = nullptr);
  // Saves the current lesson's sheet, while the boxes still exist.
  ~CExercisePage() override;

  // The module folder (reading, cloze or writing), set once by the study view;
  // it also names the record list.
  void SetFolder(const QByteArray& folder);
  const QByteArray& GetFolder() const { return m_strFolder; }

  // Saves the sheet of the current lesson, then shows the named lesson with
  // the user's saved sheet for it. A file error is reported and ends the
  // operation at that step; the current lesson changes only once the new
  // lesson and its sheet are both shown.
  void LoadLesson(const QByteArray& name) override;
  // After the base steps: no current lesson, the reading style on the answer
  // and lesson boxes, both answer buttons disabled. When a lesson was current
  // (a sign-in again), its sheet is saved for the user who worked on it first;
  // when that fails it is reported, and the next user still starts empty.
  void OnInitialUpdate() override;

  // The answer buttons: show folder\lesson_Ans.rtf (created empty when
  // missing) in the answer box, or clear it.
  void OnShowAnswer();
  void OnHideAnswer();

  const QByteArray& GetCurrentLesson() const { return m_session.lesson(); }

  CRtfEdit* answerBox() const { return m_wndAnswer; }
  CRtfEdit* lessonBox() const { return m_wndLesson; }
  CRtfEdit* sheetBox() const { return m_wndSheet; }
  CEmbossButton* showButton() const { return m_btnShow; }
  CEmbossButton* hideButton() const { return m_btnHide; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  SheetSession makeSession();

  CRtfEdit* m_wndAnswer = nullptr;
  CRtfEdit* m_wndLesson = nullptr;
  CRtfEdit* m_wndSheet = nullptr;
  CEmbossButton* m_btnShow = nullptr;
  CEmbossButton* m_btnHide = nullptr;
  QByteArray m_strFolder;
  // The lesson whose sheet is in the sheet box (none at first), and the user
  // it was loaded for, whose folder it is saved into.
  EditWatch m_sheetWatch;
  SheetSession m_session;
};
