#pragma once
// Icons for a navigation bar outside the program: a coloured square with a
// letter, one per index. The navigation bar's tests and dravik-shots draw
// their bars with them.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "navbar/ImageList.h"

inline CImageList MakeIcons(int cell, int count) {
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
