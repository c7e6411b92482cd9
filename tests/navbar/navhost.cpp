/*
 * Gives tests a window that owns a bar and records what the bar reports, answering each
 * notification with a preset value. ShowFirstFolder selects, shows and then clears the notes, so
 * tests begin with none.
 */
#include "navhost.h"

#include <QTest>
#include <gtest/gtest.h>

NavHost::NavHost(unsigned flags, QSize barSize) : large(MakeIcons(32, 6)), small(MakeIcons(16, 6)) {
  resize(barSize.width() + 200, barSize.height() + 100);
  bar.Create(QRect(QPoint(0, 0), barSize), this, 0xE900, flags);
  bar.SetOwner(this);
  bar.SetImageList(&large, NBIL_LARGE);
  bar.SetImageList(&small, NBIL_SMALL);
}

long NavHost::OnNavBarNotify(int code, NavBarNotifyInfo* info) {
  // Stores a copy of the info, so the notes do not depend on the pointer staying valid after the
  // call.
  notes.push_back({code, *info});
  return answer;
}

void NavHost::OnTreeSelect(int code, const QByteArray& text) { selects.push_back({code, text}); }

int NavHost::Count(int code) const {
  int n = 0;
  for (const Note& x : notes) n += x.code == code;
  return n;
}

std::vector<Note> NavHost::Of(int code) const {
  std::vector<Note> v;
  for (const Note& x : notes) {
    if (x.code == code) v.push_back(x);
  }
  return v;
}

QByteArray NavHost::Order() const {
  QByteArray s;
  for (int i = 0; i < bar.GetItemCount(); ++i) {
    if (i) s += ' ';
    s += bar.GetItemText(i);
  }
  return s;
}

void NavHost::ShowAndWait() {
  show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
  activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(this));
  Settle();
}

void NavHost::ShowFirstFolder() {
  bar.slideDelay = -1;
  bar.SelectFolder(0);
  ShowAndWait();
  notes.clear();
}

void Settle() {
  // Handling one event can post another, so a single pass might leave work behind.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
