#pragma once
// The program's command line and the choice of the library it opens.
//   dravik [LIBRARY]    dravik --help    dravik --version
#include <QString>
#include <QStringList>
#include <functional>

// The program's name and version, as the window title and the About dialog show them.
QString ProgramNameAndVersion();

struct CommandLine {
  enum class Action { Run, Help, Version, Wrong };
  Action action = Action::Run;
  QString library;  // the folder given, or empty
  QString wrong;    // what was wrong, for Action::Wrong
};

// Reads the arguments (without the program's name).
CommandLine ParseCommandLine(const QStringList& args);
// The arguments without the options the window system's toolkit takes for
// itself (-platform NAME, -style NAME, -reverse and the like, with one dash
// or two) and their values, so that the rest can be read before the toolkit
// starts. Everything after "--" is kept.
QStringList WithoutToolkitOptions(const QStringList& args);
QString UsageText();

// Asks the user for a library folder (the platform's folder dialog); the
// explanation, when not empty, says why the last choice was refused.
// Returns the folder, or empty when the user cancels.
using FolderAsker = std::function<QString(const QString& explanation)>;
QString AskForLibraryFolder(const QString& explanation);

// The library to open: the folder given; else the working directory when it
// holds a library; else the library used last (from the settings) when it
// still holds one; else the installed demo library; else whatever ask gives
// until it holds a library. Empty when the user cancels.
QString ChooseLibrary(const QString& given, const FolderAsker& ask);

// What the folder dialog is told when a chosen folder holds no library.
QString NoLibraryExplanation(const QString& folder);
