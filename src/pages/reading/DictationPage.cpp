#include "pages/reading/DictationPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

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
    CDictationPage::IDC_SHOW, CDictationPage::IDC_HIDE,   CDictationPage::IDC_LOOP,
    CDictationPage::IDC_PLAY, CDictationPage::IDC_INSERT, CDictationPage::IDC_DELETE,
    CDictationPage::IDC_LEFT, CDictationPage::IDC_RIGHT,  CDictationPage::IDC_PREV,
    CDictationPage::IDC_NEXT,
};

// The check's colours: missed words, misspelled words and their typed forms,
// and the backgrounds of the marks in the dictation box.
const QColor kMissed(200, 0, 0);
const QColor kMisspelled(214, 106, 0);
const QColor kExtraBack(255, 218, 218);
const QColor kMisspelledBack(255, 234, 204);

QString KeyName(int key) { return QKeySequence(key).toString(QKeySequence::NativeText); }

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

const std::vector<CDictationPage::TransportKey>& CDictationPage::TransportKeys() {
  // Function keys that neither the frame's accelerators (F6, Shift+F6), the
  // page shortcuts (Ctrl with Tab, Page Up, Page Down, F4, F6) nor the text
  // boxes use, so that they work while typing in the dictation box.
  static const std::vector<TransportKey> keys{
      {Qt::Key_F2, IDC_LOOP},   {Qt::Key_F3, IDC_PLAY},    {Qt::Key_F4, kPauseKey},
      {Qt::Key_F5, IDC_PREV},   {Qt::Key_F7, IDC_NEXT},    {Qt::Key_F8, IDC_INSERT},
      {Qt::Key_F9, kSlowerKey}, {Qt::Key_F11, kFasterKey}, {Qt::Key_F12, IDC_CHECK},
  };
  return keys;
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
  for (const TransportKey& k : TransportKeys()) {
    auto* shortcut = new QShortcut(QKeySequence(k.key), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, command = k.command] { runKey(command); });
    if (k.command > 0) {
      if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(k.command)))
        b->setToolTip(QStringLiteral("%1（%2）").arg(b->text(), KeyName(k.key)));
    }
  }
  if (m_player) {
    m_player->pauseButton()->setToolTip(QStringLiteral("暂停/继续（%1）").arg(KeyName(Qt::Key_F4)));
    m_player->speedButton()->setToolTip(
        QStringLiteral("播放速度（慢一档 %1，快一档 %2）").arg(KeyName(Qt::Key_F9), KeyName(Qt::Key_F11)));
  }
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

void CDictationPage::Slower() {
  if (m_player) m_player->Slower();
}

void CDictationPage::Faster() {
  if (m_player) m_player->Faster();
}

void CDictationPage::speedChanged() {
  // The loop's period follows the speed. A running loop starts its segment
  // again with the period for the new speed (same start and end); a paused
  // one keeps its place, and the rest of its period is scaled.
  IMediaPlayer* p = player();
  if (!m_looping || !p || p->GetSpeed() == m_loopSpeed) return;
  const double ratio = m_loopSpeed / p->GetSpeed();
  m_loopSpeed = p->GetSpeed();
  m_loopPeriod = breakpoints::LoopPeriodMs(m_loopStart, m_loopEnd, m_loopSpeed);
  if (m_loopSuspended) {
    m_loopDueMs = std::max<qint64>(1, qint64(m_loopDueMs * ratio));
    return;
  }
  m_loopResumed = false;
  restartSegment();
  m_timers.SetTimer(kLoopTimer, m_loopPeriod);
  m_loopClock.start();
  m_loopDueMs = m_loopPeriod;
}

void CDictationPage::restartSegment() {
  if (IMediaPlayer* p = player()) {
    p->SetFileName(recording());
    p->Play();
    p->SetCurrentPosition(m_loopStart);
  }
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

void CDictationPage::endLoop() {
  if (!m_looping) return;
  m_looping = false;
  m_loopSuspended = false;
  m_loopResumed = false;
  m_timers.KillTimer(kLoopTimer);
}

double CDictationPage::segmentEnd(int index) const {
  return index < m_list->count() - 1 ? itemTime(index + 1) : m_duration;
}

void CDictationPage::RegionLoop() {
  endLoop();
  stopSegmentWatch();
  const int n = m_list->count();
  if (n == 0) return;
  const int i = SelectedIndex();
  m_loopStart = itemTime(i);
  restartSegment();
  m_loopEnd = segmentEnd(i);
  // At a speed other than 1 the segment plays in its length divided by the
  // speed.
  IMediaPlayer* p = player();
  m_loopSpeed = p ? p->GetSpeed() : 1.0;
  m_loopPeriod = breakpoints::LoopPeriodMs(m_loopStart, m_loopEnd, m_loopSpeed);
  m_timers.SetTimer(kLoopTimer, m_loopPeriod);
  m_loopClock.start();
  m_loopDueMs = m_loopPeriod;
  m_looping = true;
}

void CDictationPage::OnTimer(int id) {
  if (id == kSegmentEndTimer) {
    // One segment plays: pause it once it reaches its end.
    IMediaPlayer* p = player();
    const long state = p ? p->GetPlayState() : IMediaPlayer::mpStopped;
    if (!m_segmentEnd || state == IMediaPlayer::mpStopped) {
      stopSegmentWatch();
    } else if (state == IMediaPlayer::mpPlaying && p->GetCurrentPosition() >= *m_segmentEnd) {
      p->Pause();
      stopSegmentWatch();
    }
    return;
  }
  if (id != kLoopTimer) return;
  if (m_loopResumed) {
    // A resumed loop ran the rest of its period; whole periods follow.
    m_loopResumed = false;
    m_timers.SetTimer(kLoopTimer, m_loopPeriod);
  }
  m_loopClock.start();
  m_loopDueMs = m_loopPeriod;
  // Start the segment again; the period and the start are those the loop
  // began with.
  restartSegment();
}

void CDictationPage::NormalPlay() {
  endLoop();
  if (oneSegmentMode()) {
    if (m_list->count() > 0) playSegmentOnce(SelectedIndex());
    return;
  }
  stopSegmentWatch();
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
  else if (oneSegmentMode()) playSegmentOnce(i + 1);
}

void CDictationPage::SelectPreviousSegment() {
  if (m_list->count() == 0) return;
  const int i = SelectedIndex();
  if (i == 0) return;
  select(i - 1);
  IMediaPlayer* p = player();
  if (p && p->GetPlayState() == IMediaPlayer::mpPlaying && m_looping) RegionLoop();
  else if (oneSegmentMode()) playSegmentOnce(i - 1);
}

// --- keys, pause, one segment at a time ---------------------------------------

void CDictationPage::runKey(int command) {
  // The keys do what their buttons do, and nothing before the first lesson.
  if (!m_list->isEnabled()) return;
  // The commands give the list the focus; a key pressed while typing leaves
  // the caret in the dictation box.
  const bool typing = m_dictation && m_dictation->hasFocus();
  switch (command) {
    case kPauseKey: TogglePause(); break;
    case kSlowerKey: Slower(); break;
    case kFasterKey: Faster(); break;
    default: OnCommand(command); break;
  }
  if (typing) m_dictation->setFocus();
}

void CDictationPage::TogglePause() {
  IMediaPlayer* p = player();
  if (!p || lesson().isEmpty()) return;
  switch (p->GetPlayState()) {
    case IMediaPlayer::mpPlaying:
      p->Pause();
      if (m_looping && !m_loopSuspended) {
        // The loop waits with the playback instead of starting it again,
        // keeping what was left of its period.
        m_loopDueMs = std::max<qint64>(1, m_loopDueMs - m_loopClock.elapsed());
        m_timers.KillTimer(kLoopTimer);
        m_loopSuspended = true;
      }
      break;
    case IMediaPlayer::mpPaused:
      p->Play();
      if (m_looping && m_loopSuspended) {
        // The segment plays on to its end, then restarts as before.
        m_loopSuspended = false;
        m_timers.SetTimer(kLoopTimer, int(std::min<qint64>(m_loopDueMs, INT_MAX)));
        m_loopClock.start();
        m_loopResumed = true;
      }
      break;
    default:
      if (m_looping) RegionLoop();
      else NormalPlay();
      break;
  }
}

bool CDictationPage::oneSegmentMode() const { return m_oneSegment && m_oneSegment->isChecked(); }

void CDictationPage::SetOneSegmentMode(bool on) {
  if (m_oneSegment) m_oneSegment->setChecked(on);
  if (!on) stopSegmentWatch();
}

void CDictationPage::playSegmentOnce(int index) {
  endLoop();
  IMediaPlayer* p = player();
  if (!p) return;
  p->SetFileName(recording());
  p->Play();
  p->SetCurrentPosition(itemTime(index));
  m_segmentEnd = segmentEnd(index);
  m_timers.SetTimer(kSegmentEndTimer, kSegmentWatchMs);
}

void CDictationPage::stopSegmentWatch() {
  m_segmentEnd.reset();
  m_timers.KillTimer(kSegmentEndTimer);
}

// --- the check ---------------------------------------------------------------

QString CDictationPage::summaryText() const { return m_summaryLine; }

void CDictationPage::showSummary(const QString& text) {
  m_summaryLine = text;
  if (!m_summary) return;
  // The figures go on two lines: the rates, then the counts.
  QString shown = text;
  const qsizetype colon = shown.indexOf(QChar(0xFF1A));
  if (colon >= 0) shown.insert(colon + 1, QChar('\n'));
  m_summary->setText(shown);
  m_summary->setToolTip(text);
}

void CDictationPage::clearCheck() {
  if (!m_checkShown && summaryText().isEmpty()) return;
  showSummary(QString());
  if (m_checkShown) {
    m_checkShown = false;
    m_dictation->setExtraSelections({});
    m_answer->SetRtf(m_checkedTranscript);  // the transcript without the marks
    m_checkedTranscript.clear();
  }
}

void CDictationPage::CheckDictation() {
  if (lesson().isEmpty()) return;
  clearCheck();
  // The transcript is read, never created: a missing one is said so.
  const QByteArray path = lesson::DictationTranscript(lesson());
  QByteArray transcriptRtf;
  try {
    transcriptRtf = ReadWholeFile(path);
  } catch (const FileError& e) {
    m_answer->SetRtf(QByteArray());
    showSummary(e.cause() == FileCause::FileNotFound
                    ? QStringLiteral("没有找到原文 %1，无法检查。").arg(PathForDisplay(path))
                    : e.message());
    return;
  }
  m_answer->SetRtf(transcriptRtf);
  // Raw text: its offsets are the documents' own positions.
  const QString transcript = m_answer->document()->toRawText();
  const QString typed = m_dictation->document()->toRawText();
  const dictation::Result r = dictation::Compare(transcript, typed);

  // The transcript is marked from its end, so that a typed form written in
  // leaves the positions before it as they were.
  QTextCursor c(m_answer->document());
  c.beginEditBlock();
  for (int t = int(r.transcript.size()) - 1; t >= 0; --t) {
    const dictation::Mark mark = r.transcriptMarks[t];
    if (mark == dictation::Mark::Correct) continue;
    const dictation::Word& w = r.transcript[t];
    c.setPosition(w.start);
    c.setPosition(w.start + w.length, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(mark == dictation::Mark::Missing ? kMissed : kMisspelled);
    f.setFontWeight(QFont::Bold);
    c.mergeCharFormat(f);
    if (mark == dictation::Mark::Misspelled) {
      const dictation::Word& y = r.typed[r.transcriptPartner[t]];
      c.setPosition(w.start + w.length);
      QTextCharFormat g = c.charFormat();
      g.setForeground(kMisspelled);
      g.setFontWeight(QFont::Normal);
      g.setFontItalic(true);
      c.insertText(QStringLiteral("(%1)").arg(typed.mid(y.start, y.length)), g);
    }
  }
  c.endEditBlock();

  // The dictation box keeps its text and its formatting: its marks are extra
  // selections, which the box draws but does not hold.
  QList<QTextEdit::ExtraSelection> marks;
  for (size_t k = 0; k < r.typed.size(); ++k) {
    const dictation::Mark mark = r.typedMarks[k];
    if (mark == dictation::Mark::Correct) continue;
    QTextEdit::ExtraSelection m;
    m.cursor = QTextCursor(m_dictation->document());
    m.cursor.setPosition(r.typed[k].start);
    m.cursor.setPosition(r.typed[k].start + r.typed[k].length, QTextCursor::KeepAnchor);
    const bool extra = mark == dictation::Mark::Extra;
    m.format.setForeground(extra ? kMissed : kMisspelled);
    m.format.setBackground(extra ? kExtraBack : kMisspelledBack);
    m.format.setFontStrikeOut(extra);
    marks << m;
  }
  m_dictation->setExtraSelections(marks);

  m_checkedTranscript = transcriptRtf;
  m_checkShown = true;
  showSummary(dictation::Summary(r));
  if (r.figures.words > 0) {
    m_lastCheck = CheckRecord{lesson(), r.figures};
    emit dictationChecked(lesson(), r.figures.accuracy, r.figures.words);
  }
}
