#pragma once
// The signed-in user as the study pages see it: the user's name and the
// folder their work is kept in. The document is one; a page reaches it
// through its view, so the pages never depend on the application shell.
#include <QByteArray>

#include "library/LessonPaths.h"

class CSession {
 public:
  // The signed-in user's name, GBK bytes; empty until a sign-in succeeds.
  const QByteArray& UserName() const { return m_userName; }
  void SetUserName(const QByteArray& name) { m_userName = name; }
  // The user folder: the name + "_Folder".
  QByteArray UserFolder() const { return lesson::UserFolder(m_userName); }

 private:
  QByteArray m_userName;
};
