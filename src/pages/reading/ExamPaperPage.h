#pragma once
// The exam paper page: a past paper's text, its listening recording started
// with "开始考试", an answer sheet kept per user and paper, and the answer key
// on demand.
#include <QByteArray>

#include "pages/framework/PropertyViewPage.h"
#include "pages/reading/SheetSession.h"

class CEmbossButton;
class CMediaPlayer2;
class CRtfEdit;
class IMediaPlayer;

class CExamPaperPage : public CPropertyViewPage {
  Q_OBJECT
 public:
  enum {
    IDD = 167,
    IDC_ANSWER = 1065,
    IDC_PAPER = 1031,
    IDC_SHEET = 1066,
    IDC_START = 1030,
    IDC_SHOW = 1063,
    IDC_HIDE = 1064,
    IDC_PLAYER = 1062,
  };

  explicit CExamPaperPage(QWidget* parent = nullptr);
  // Saves the sheet of the current paper, while the boxes still exist.
  ~CExamPaperPage() override;

  void OnInitialUpdate() override;
  // Saves the sheet of the current paper, then opens the named one.
  void LoadLesson(const QByteArray& name) override;
  // Leaving the page stops a playing recording.
  bool OnKillActive() override;
  // Saves the sheet as the page goes (nothing is shown again); runs once.
  void OnDestroy();

  void StartExam();
  void ShowAnswers();
  void HideAnswers();

  const QByteArray& paper() const { return m_session.lesson(); }

  IMediaPlayer* player() const;
  void UsePlayer(IMediaPlayer* stand_in);

  CRtfEdit* m_answer = nullptr;
  CRtfEdit* m_paperBox = nullptr;
  CRtfEdit* m_sheet = nullptr;
  CEmbossButton* m_start = nullptr;
  CEmbossButton* m_show = nullptr;
  CEmbossButton* m_hide = nullptr;
  CMediaPlayer2* m_player = nullptr;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  void enableButtons(bool on);

  // The paper whose sheet is in the sheet box, and the user it was opened for.
  EditWatch m_sheetWatch;
  SheetSession m_session;
  bool m_destroyed = false;
};
