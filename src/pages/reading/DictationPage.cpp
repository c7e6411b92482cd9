#include "pages/reading/DictationPage.h"

#include <QListWidget>

#include "library/LessonPaths.h"
#include "media/MediaPlayer2.h"
#include "widgets/EmbossButton.h"
#include "pages/reading/RecordList.h"
#include "widgets/RtfEdit.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/numbers.h"


namespace {

// The ten buttons, in the order of the member array.
constexpr int kButtonIds[10] = {
    CDictationPage::IDC_SHOW,  CDictationPage::IDC_HIDE,  CDictationPage::IDC_LOOP,   CDictationPage::IDC_PLAY,
    CDictationPage::IDC_INSERT, CDictationPage::IDC_DELETE, CDictationPage::IDC_LEFT, CDictationPage::IDC_RIGHT,
    CDictationPage::IDC_PREV,  CDictationPage::IDC_NEXT,
};

}  // namespace

CDictationPage::CDictationPage(QWidget* parent)
    : CPropertyViewPage(IDD, parent),
      m_session("listen",
                {{".rtf", [this] { return m_dictation->GetRtf(); }, [this] { return m_textWatch.Changed(*m_dictation); }},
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
  return CPropertyViewPage::OnInitDialog();
}

IMediaPlayer* CDictationPage::player() const {
  if (standIn_) return standIn_;
  return m_player;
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
    m_answer->SetRtf(QByteArray());
  });
  ApplyReadingStyle(*m_answer);
  ApplyReadingStyle(*m_dictation);
  enableControls(false);
}

void CDictationPage::enableControls(bool on) {
  for (CEmbossButton* b : m_buttons)
    if (b) b->setEnabled(on);
  if (m_list) m_list->setEnabled(on);
}

QByteArray CDictationPage::recording() const { return lesson::ListeningRecording(lesson()); }

// --- the list --------------------------------------------------------------
// Each item keeps the bytes of its breakpoint text, so that a breakpoint file
// is written back byte for byte; the shown text is decoded from them.

void CDictationPage::addItem(const QByteArray& text) { insertItem(m_list->count(), text); }

void CDictationPage::insertItem(int index, const QByteArray& text) {
  auto* it = new QListWidgetItem(cp936::toText(text));
  it->setData(Qt::UserRole, text);
  m_list->insertItem(index, it);
}

QByteArray CDictationPage::itemText(int index) const {
  const QListWidgetItem* it = m_list->item(index);
  return it ? it->data(Qt::UserRole).toByteArray() : QByteArray();
}

QList<QByteArray> CDictationPage::Breakpoints() const {
  QList<QByteArray> items;
  for (int i = 0; i < m_list->count(); ++i) items << itemText(i);
  return items;
}

int CDictationPage::SelectedIndex() const {
  const int i = m_list->currentRow();
  return i < 0 || i >= m_list->count() ? 0 : i;
}

void CDictationPage::select(int index) {
  m_list->setCurrentRow(index);
  m_list->setFocus();
}

// --- lessons ---------------------------------------------------------------

void CDictationPage::LoadLesson(const QByteArray& name) {
  WithFileErrorsReported(
      [&] { m_session.Load(name, UserName(), [&](const SheetSession::Saved& saved) { showLesson(name, saved); }); });
}

void CDictationPage::showLesson(const QByteArray& name, const SheetSession::Saved& saved) {
  if (name.isEmpty()) {
    m_list->clear();
    m_loadedBreakpoints.clear();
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
  m_answer->SetRtf(QByteArray());
  ScrollToTop(*m_dictation);
  endLoop();
}

void CDictationPage::OnDestroy() {
  if (m_destroyed) return;
  m_destroyed = true;
  endLoop();
  m_session.Close();
}

bool CDictationPage::OnKillActive() {
  endLoop();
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
    default: break;
  }
}

void CDictationPage::ShowAnswers() {
  WithFileErrorsReported(
      [&] { LoadRtfFile(*m_answer, lesson::DictationTranscript(lesson()), RtfOpen::CreateIfMissing); });
}

void CDictationPage::HideAnswers() { m_answer->SetRtf(QByteArray()); }

void CDictationPage::endLoop() {
  if (!m_looping) return;
  m_looping = false;
  m_timers.KillTimer(kLoopTimer);
}

void CDictationPage::RegionLoop() {
  endLoop();
  const int n = m_list->count();
  if (n == 0) return;
  const int i = SelectedIndex();
  m_loopStart = itemTime(i);
  if (IMediaPlayer* p = player()) {
    p->SetFileName(recording());
    p->Play();
    p->SetCurrentPosition(m_loopStart);
  }
  const double end = i < n - 1 ? itemTime(i + 1) : m_duration;
  m_timers.SetTimer(kLoopTimer, breakpoints::LoopPeriodMs(m_loopStart, end));
  m_looping = true;
}

void CDictationPage::OnTimer(int id) {
  if (id != kLoopTimer) return;
  // Start the segment again; the period and the start are those the loop
  // began with.
  if (IMediaPlayer* p = player()) {
    p->SetFileName(recording());
    p->Play();
    p->SetCurrentPosition(m_loopStart);
  }
}

void CDictationPage::NormalPlay() {
  endLoop();
  IMediaPlayer* p = player();
  if (!p || p->GetPlayState() == IMediaPlayer::mpPlaying) return;
  if (m_list->count() == 0) return;
  p->SetFileName(recording());
  p->SetCurrentPosition(itemTime(SelectedIndex()));
  p->Play();
}

void CDictationPage::InsertBreakpoint() {
  IMediaPlayer* p = player();
  if (!p || p->GetPlayState() != IMediaPlayer::mpPlaying) return;
  const double t = p->GetCurrentPosition();
  const int at = breakpoints::InsertIndex(Breakpoints(), t);
  insertItem(at, breakpoints::Text(t));
  select(at);
}

void CDictationPage::DeleteBreakpoint() {
  if (m_list->count() == 0) return;
  const int i = SelectedIndex();
  if (i == 0) return;  // the first breakpoint stays
  delete m_list->takeItem(i);
  select(i - 1);
}

void CDictationPage::NudgeLeft() {
  if (m_list->count() == 0) return;
  const int i = SelectedIndex();
  const double v = itemTime(i);
  const double previous = i == 0 ? 0.0 : itemTime(i - 1);
  if (previous + kNudge <= v) {
    delete m_list->takeItem(i);
    insertItem(i, breakpoints::Text(v - kNudge));
    select(i);
  }
}

void CDictationPage::NudgeRight() {
  const int n = m_list->count();
  if (n == 0) return;
  const int i = SelectedIndex();
  const double v = itemTime(i);
  const double next = i < n - 1 ? itemTime(i + 1) : m_duration;
  if (next - kNudge >= v) {
    delete m_list->takeItem(i);
    insertItem(i, breakpoints::Text(v + kNudge));
    select(i);
  }
}

void CDictationPage::SelectNextSegment() {
  const int n = m_list->count();
  if (n == 0) return;
  const int i = SelectedIndex();
  if (i == n - 1) return;
  select(i + 1);
  IMediaPlayer* p = player();
  if (p && p->GetPlayState() == IMediaPlayer::mpPlaying && m_looping) RegionLoop();
}

void CDictationPage::SelectPreviousSegment() {
  if (m_list->count() == 0) return;
  const int i = SelectedIndex();
  if (i == 0) return;
  select(i - 1);
  IMediaPlayer* p = player();
  if (p && p->GetPlayState() == IMediaPlayer::mpPlaying && m_looping) RegionLoop();
}
