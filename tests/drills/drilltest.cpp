/*
 * Builds what the drill-page tests share: a page host whose view reads the user from its session
 * document, a generated WAV, a silent audio setting and a screenshot helper.
 */
#include "drilltest.h"

#include <QCoreApplication>
#include <QImage>
#include <QtEndian>

#include "pages/framework/PropertyViewPage.h"

PageHost::PageHost(const QByteArray& userName) {
  doc.SetUserName(userName);
  frame.resize(900, 760);
  // The frame is the view's parent and deletes it, so the raw pointer owns nothing.
  view = new CPropertyView(&frame);
  view->setGeometry(0, 0, 900, 760);
  view->SetDocument(&doc);
}

void PageHost::Add(CPropertyViewPage* page, bool initialUpdate) {
  view->AddPage(page);
  frame.show();
  QCoreApplication::processEvents();
  if (initialUpdate) view->OnInitialUpdate();
}

QByteArray SilentWav(int milliseconds) {
  const int rate = 8000;
  const quint32 samples = static_cast<quint32>(rate * milliseconds / 1000);
  const quint32 dataBytes = samples * 2;
  QByteArray out;
  auto u32 = [&out](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
  };
  auto u16 = [&out](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
  };
  out += "RIFF";
  // 36 counts the header after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's head. 1500 ms gives 12000 samples, 24000 data bytes and 24036 here.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(dataBytes);
  out.append(QByteArray(static_cast<int>(dataBytes), '\0'));
  return out;
}

void UseNullAudio() {
  // A non-empty value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("DRAVIK_AO")) qputenv("DRAVIK_AO", "null");
}

void SaveGrab(QWidget* w, const QString& name) { SaveShot(w->grab(), name); }
