#pragma once
// Record lists: one plain-text file per user and module in the user folder,
// one lesson name per line in the order the lessons were first saved, naming
// the lessons whose work the user has saved. The exercise, dictation and exam
// pages use them to decide whether to load a saved sheet.
#include <QByteArray>

// Adds name as a new last line of the list unless a line already equals it
// byte for byte. A missing list is created first. The list is rewritten
// whole (old content, name, LF) through an atomic save under a lock on the
// list, so that two programs recording at once never lose a line and a crash
// never leaves a half-written list. A last line without LF gets one before
// the name, so that the two names stay apart. Throws FileError.
void RecordLesson(const QByteArray& listPath, const QByteArray& name);

// True when a line of the list equals name byte for byte. A missing list is
// created empty. Throws FileError.
bool IsRecorded(const QByteArray& listPath, const QByteArray& name);
