#pragma once
// What the subcommands of dravik-check share: reading the files they are
// given, printing, and the usage message.
#include <QByteArray>
#include <QString>

#include "platform/file.h"

namespace check {

// The bytes of the file at a path of this system; FileError when it cannot
// be read.
QByteArray ReadFile(const QString& path);

// The text of a lesson file: RTF (read by the program's own reader) or
// plain text in UTF-8 (with or without a byte order mark) or GBK.
QString DecodeText(const QByteArray& bytes);

// Writes text to standard output as UTF-8; false when that failed.
bool Print(const QString& text);
// Writes "dravik-check: " and the message to standard error.
void PrintError(const QString& message);

// Makes dir (a path of this system) the working directory, as the program
// runs in its library; prints the file error and returns false when it
// cannot be entered or read.
bool EnterFolder(const QString& dir);

// Prints the subcommand's usage to standard error; returns the exit code 2.
int UsageError(const char* subcommand);

}  // namespace check
