#pragma once
// The document: the signed-in user's session, from which the pages find the
// user folder. It stores nothing in files and is never modified, so closing
// never asks to save.
#include <QString>

#include "library/Session.h"
#include "platform/strings.h"

class CDravikDoc : public CSession {
 public:
  // The title the frame's caption is composed from.
  QString GetTitle() const { return m_title; }
  void SetTitle(const QString& t) { m_title = t; }

 private:
  QString m_title = LoadString(IDS_UNTITLED);
};
