#pragma once
// The document: it holds the signed-in user's name, from which the pages find
// the user folder. It stores nothing in files and is never modified, so
// closing never asks to save. Header-only so that the pages can reach it
// through their view without linking the application shell.
#include <QByteArray>
#include <QString>

class CDravikDoc {
 public:
  // The name of the signed-in user, GBK bytes; empty until a sign-in succeeds.
  QByteArray m_strUserName;

  const QByteArray& UserName() const { return m_strUserName; }
  // The title the frame's caption is composed from.
  QString GetTitle() const { return m_title; }
  void SetTitle(const QString& t) { m_title = t; }
  bool IsModified() const { return false; }

 private:
  QString m_title = QStringLiteral("无标题");
};
