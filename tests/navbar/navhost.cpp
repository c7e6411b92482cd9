#include "navhost.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

CImageList MakeIcons(int cell, int count) {
  static const QColor colours[] = {QColor(200, 40, 40),  QColor(40, 140, 40),  QColor(40, 70, 200),
                                   QColor(200, 150, 20), QColor(130, 40, 160), QColor(20, 150, 160)};
  CImageList list(QSize(cell, cell));
  for (int i = 0; i < count; ++i) {
    QPixmap pm(cell, cell);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QColor c = colours[i % 6];
    p.fillRect(QRect(1, 1, cell - 2, cell - 2), c);
    p.fillRect(QRect(3, 3, cell - 6, cell - 6), c.lighter(150));
    p.setPen(Qt::black);
    QFont f;
    f.setPixelSize(cell * 2 / 3);
    p.setFont(f);
    p.drawText(QRect(0, 0, cell, cell), Qt::AlignCenter, QString(QChar('A' + i)));
    p.end();
    list.Add(pm);
  }
  return list;
}

NavHost::NavHost(unsigned flags, QSize barSize) : large(MakeIcons(32, 6)), small(MakeIcons(16, 6)) {
  resize(barSize.width() + 200, barSize.height() + 100);
  bar.Create(QRect(QPoint(0, 0), barSize), this, 0xE900, flags);
  bar.SetOwner(this);
  bar.SetImageList(&large, NBIL_LARGE);
  bar.SetImageList(&small, NBIL_SMALL);
}

long NavHost::OnNavBarNotify(int code, NavBarNotifyInfo* info) {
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

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
