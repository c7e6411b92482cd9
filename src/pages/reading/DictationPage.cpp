#include "pages/reading/DictationPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "library/LessonPaths.h"
#include "media/MediaPlayer2.h"
#include "widgets/EmbossButton.h"
#include "widgets/RtfEdit.h"
#include "platform/file.h"
#include "platform/paths.h"

// The page's set-up, its lessons and its commands. The breakpoint list is in
// DictationSegments.cpp, playback and its keys in DictationPlayback.cpp, and
// the check in DictationMarking.cpp.

namespace {

// The ten buttons, in the order of the member array.
constexpr int kButtonIds[10] = {
    CDictationPage::IDC_SHOW, CDictationPage::IDC_HIDE,   CDictationPage::IDC_LOOP,
    CDictationPage::IDC_PLAY, CDictationPage::IDC_INSERT, CDictationPage::IDC_DELETE,
    CDictationPage::IDC_LEFT, CDictationPage::IDC_RIGHT,  CDictationPage::IDC_PREV,
    CDictationPage::IDC_NEXT,
};

}  // namespace

CDictationPage::CDictationPage(QWidget* parent)
    : CPropertyViewPage(IDD, parent),
      m_session("listen",
                {{".rtf", [this] { return m_dictation->GetRtf(); },
                  [this] { return m_textWatch.Changed(*m_dictation); }},
                 // Written whole through a temporary file, so that a crash
                 // while saving leaves the old breakpoints as they were.
                 {".dd", [this] { return breakpoints::FileContent(Breakpoints()); },
                  [this] { return breakpoints::FileContent(Breakpoints()) != m_loadedBreakpoints; }}}),
      m_timers(this, [this](int id) { OnTimer(id); }) {
  BindControl(IDC_ANSWER, m_answer);
  BindControl(IDC_DICTATION, m_dictation);
  BindControl(IDC_LIST, m_list);
  BindControl(IDC_PLAYER, m_player);
  for (int i = 0; i < 10; ++i) BindControl(kButtonIds[i], m_buttons[i]);
  BindControl(IDC_CHECK, m_check);
}

CDictationPage::~CDictationPage() { OnDestroy(); }

bool CDictationPage::OnInitDialog() {
  if (m_answer) m_answer->SetReadOnly(true);
  if (m_list) {
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSortingEnabled(false);
    // A double-click on a breakpoint loops its segment.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { RegionLoop(); });
  }
  m_summary = item<QLabel>(IDC_SUMMARY);
  if (m_summary) {
    m_summary->setWordWrap(true);
    m_summary->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  }
  m_oneSegment = item<QCheckBox>(IDC_ONE_SEGMENT);
  // Typing again takes the check's marks away. The box gets a new document
  // on every load, so the box's own signal is the one to follow.
  if (m_dictation) connect(m_dictation, &QTextEdit::textChanged, this, [this] { clearCheck(); });
  installTransportKeys();
  connectPlayer();
  return CPropertyViewPage::OnInitDialog();
}

IMediaPlayer* CDictationPage::player() const { return m_player ? m_player->player() : nullptr; }

void CDictationPage::UsePlayer(IMediaPlayer* stand_in) {
  if (m_player) m_player->UsePlayer(stand_in);
  connectPlayer();
}

void CDictationPage::connectPlayer() {
  disconnect(m_speedConnection);
  if (IMediaPlayer* p = player())
    m_speedConnection = connect(p, &IMediaPlayer::speedChanged, this, &CDictationPage::speedChanged);
}

void CDictationPage::OnInitialUpdate() {
  CPropertyViewPage::OnInitialUpdate();
  // Pages are initialised again after another sign-in: the lesson still
  // open is saved for the user who worked on it, and the new user starts
  // with no lesson instead of that user's text, whether the save worked or
  // not (a failure is reported).
  if (m_session.isOpen()) {
    endLoop();
    if (IMediaPlayer* p = player()) p->SetFileName(QByteArray());
  }
  m_session.SignIn([&] {
    m_duration = 0;
    m_list->clear();
    m_loadedBreakpoints.clear();
    m_dictation->SetRtf(QByteArray());
    m_textWatch.Reset(*m_dictation);
    clearCheck();
    m_lastCheck.reset();  // the figures were the other user's
    m_answer->SetRtf(QByteArray());
  });
  stopSegmentWatch();
  ApplyReadingStyle(*m_answer);
  ApplyReadingStyle(*m_dictation);
  enableControls(false);
}

void CDictationPage::enableControls(bool on) {
  for (CEmbossButton* b : m_buttons)
    if (b) b->setEnabled(on);
  if (m_check) m_check->setEnabled(on);
  if (m_oneSegment) m_oneSegment->setEnabled(on);
  if (m_list) m_list->setEnabled(on);
}

QByteArray CDictationPage::recording() const { return lesson::ListeningRecording(lesson()); }

// --- lessons ---------------------------------------------------------------

void CDictationPage::LoadLesson(const QByteArray& name) {
  WithFileErrorsReported([&] {
    m_session.Load(name, UserName(), [&](const SheetSession::Saved& saved) { showLesson(name, saved); });
  });
}

void CDictationPage::showLesson(const QByteArray& name, const SheetSession::Saved& saved) {
  if (name.isEmpty()) {
    m_list->clear();
    m_loadedBreakpoints.clear();
    clearCheck();
    stopSegmentWatch();
    return;
  }
  // A name whose files would lie outside the library (the index list is
  // outside input) is refused before anything on the page changes; nothing
  // else would open a file of it before the next save.
  for (const QByteArray& path : {lesson::ListeningRecording(name), lesson::SavedSheet(UserName(), name)})
    if (!MapPath(path).ok()) throw FileError(FileCause::BadPath, path);
  // The saved work was read before anything on the page changes: when a
  // read fails, the page still holds the previous lesson, whose work was
  // just saved, and never the previous lesson's text under the new name.
  const QList<QByteArray> items = saved ? breakpoints::ParseFile(saved->value(1)) : QList<QByteArray>{"0"};
  m_dictation->SetRtf(saved ? saved->value(0) : QByteArray());
  m_textWatch.Reset(*m_dictation);
  m_list->clear();
  for (const QByteArray& item : items) addItem(item);
  // The file as it was read; a file in another form (CR LF line ends) is
  // written back in the program's own.
  m_loadedBreakpoints = saved ? saved->value(1) : breakpoints::FileContent(items);
  select(0);

  // The recording is opened only to measure it: nothing plays after a load.
  if (IMediaPlayer* p = player()) {
    p->SetFileName(lesson::ListeningRecording(name));
    m_duration = p->GetDuration();
    p->SetFileName(QByteArray());
  }
  enableControls(true);
  m_list->setFocus();  // a list still disabled at the first load took no focus
  clearCheck();
  m_answer->SetRtf(QByteArray());
  ScrollToTop(*m_dictation);
  endLoop();
  stopSegmentWatch();
}

void CDictationPage::OnDestroy() {
  if (m_destroyed) return;
  m_destroyed = true;
  endLoop();
  stopSegmentWatch();
  m_session.Close();
}

bool CDictationPage::OnKillActive() {
  endLoop();
  stopSegmentWatch();
  IMediaPlayer* p = player();
  if (p && p->GetPlayState() == IMediaPlayer::mpPlaying) p->Stop();
  return CPropertyViewPage::OnKillActive();
}

// --- commands ----------------------------------------------------------------

void CDictationPage::OnCommand(int id) {
  switch (id) {
    case IDC_SHOW: ShowAnswers(); break;
    case IDC_HIDE: HideAnswers(); break;
    case IDC_LOOP: RegionLoop(); break;
    case IDC_PLAY: NormalPlay(); break;
    case IDC_INSERT: InsertBreakpoint(); break;
    case IDC_DELETE: DeleteBreakpoint(); break;
    case IDC_LEFT: NudgeLeft(); break;
    case IDC_RIGHT: NudgeRight(); break;
    case IDC_PREV: SelectPreviousSegment(); break;
    case IDC_NEXT: SelectNextSegment(); break;
    case IDC_CHECK: CheckDictation(); break;
    case IDC_ONE_SEGMENT: SetOneSegmentMode(m_oneSegment && m_oneSegment->isChecked()); break;
    default: break;
  }
}

void CDictationPage::ShowAnswers() {
  clearCheck();
  WithFileErrorsReported(
      [&] { LoadRtfFile(*m_answer, lesson::DictationTranscript(lesson()), RtfOpen::CreateIfMissing); });
}

void CDictationPage::HideAnswers() {
  clearCheck();
  m_answer->SetRtf(QByteArray());
}
