// The dictation page's breakpoint list: its items, the selection, and the
// commands that insert, delete and move breakpoints or step through the
// segments.
#include <QListWidget>

#include "media/MediaPlayerInterface.h"
#include "pages/reading/DictationPage.h"
#include "platform/codepage.h"

// --- the list --------------------------------------------------------------
// Each item keeps the bytes of its breakpoint text, so that a breakpoint file
// is written back byte for byte; the shown text is decoded from them.

void CDictationPage::addItem(const QByteArray& text) { insertItem(m_list->count(), text); }

// The stored bytes are what itemText() reads back; the decoded text is for display only. The item
// is created without a parent, and m_list owns it once it is inserted.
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

// Falls back to 0 when no row is current, even on an empty list, so callers check the count first.
int CDictationPage::SelectedIndex() const {
  const int i = m_list->currentRow();
  return i < 0 || i >= m_list->count() ? 0 : i;
}

void CDictationPage::select(int index) {
  m_list->setCurrentRow(index);
  m_list->setFocus();
}

// Does nothing unless the player is playing. The position is read once, so the insertion index and
// the stored text come from the same time.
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
  // takeItem() gives up the list's ownership, so the item must be deleted here.
  delete m_list->takeItem(i);
  select(i - 1);
}

// The move may land exactly on the previous breakpoint, but not before it; the first one is
// bounded by 0.0. Were kNudge 0.5, a breakpoint at 3.0 following one at 2.5 would move to 2.5,
// then stay.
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
    // Replacing the item keeps its bytes and shown text in step; select() then restores the row.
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
  // RegionLoop() reads the selection, so select() must come first. A paused loop is not restarted
  // here and keeps its old bounds, unless one-segment mode ends it.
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
