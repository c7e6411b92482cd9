/*
 * Turns the program's arguments into an action and picks the library folder to open.
 * WithoutToolkitOptions has to run before ParseCommandLine, which would refuse Qt's options as
 * unknown. A folder found there takes precedence in ChooseLibrary, which otherwise tries known
 * places and then questions the user in a loop. Opening the library and remembering it are left to
 * the caller.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

#include "library/LibraryFolder.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/strings.h"

#ifndef DRAVIK_VERSION
// Has to be a string literal, since ProgramNameAndVersion joins it to the name at compile time.
#define DRAVIK_VERSION "0"
#endif

QString ProgramNameAndVersion() { return QStringLiteral("Dravik " DRAVIK_VERSION); }

// The first argument that settles the action ends the reading, so "--help --bad" gives Help but
// "--bad --help" gives Wrong.
CommandLine ParseCommandLine(const QStringList& args) {
  CommandLine cl;
  bool optionsEnd = false;
  for (const QString& a : args) {
    if (!optionsEnd && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
      cl.action = CommandLine::Action::Help;
      return cl;
    }
    if (!optionsEnd && (a == QLatin1String("--version") || a == QLatin1String("-v"))) {
      cl.action = CommandLine::Action::Version;
      return cl;
    }
    // Lets a folder name begin with a dash: "-- -v" gives the library "-v". A second "--" is
    // itself taken as the folder.
    if (!optionsEnd && a == QLatin1String("--")) {
      optionsEnd = true;
      continue;
    }
    // A lone "-" is no option and goes on as a folder name.
    if (!optionsEnd && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
      cl.action = CommandLine::Action::Wrong;
      cl.wrong = QStringLiteral("unknown option %1").arg(a);
      return cl;
    }
    // An empty library means none was given yet, so an empty argument before the folder passes
    // unnoticed, while one after it is refused as a second folder.
    if (!cl.library.isEmpty()) {
      cl.action = CommandLine::Action::Wrong;
      cl.wrong = QStringLiteral("only one library folder can be given");
      return cl;
    }
    cl.library = a;
  }
  return cl;
}

// Matches by name alone: "-platform offscreen lib" leaves "lib". A dashed word on none of the
// lists is kept, so that ParseCommandLine can judge it.
QStringList WithoutToolkitOptions(const QStringList& args) {
  // Qt's own options: those its application objects and its X11 platform
  // read, each with the value that follows it, or alone.
  static const QStringList withValue = {"platform",
                                        "platformpluginpath",
                                        "platformtheme",
                                        "plugin",
                                        "qwindowgeometry",
                                        "qwindowtitle",
                                        "qwindowicon",
                                        "session",
                                        "display",
                                        "geometry",
                                        "title",
                                        "icon",
                                        "name",
                                        "visual",
                                        "style",
                                        "stylesheet"};
  static const QStringList alone = {"reverse", "widgetcount", "nograb", "dograb",
                                    "sync",    "testability", "qdevel", "qdebug"};
  static const QStringList withJoinedValue = {"style=", "stylesheet=", "qmljsdebugger="};
  QStringList rest;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // The "--" itself is kept too, because ParseCommandLine needs it to stop looking for options.
    if (a == QLatin1String("--")) {
      rest += args.mid(i);
      break;
    }
    if (!a.startsWith(QLatin1Char('-')) || a.size() < 2) {
      rest.append(a);
      continue;
    }
    const QString word = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
    if (withValue.contains(word)) {
      // The value is dropped whatever it looks like, even "--help". If the option comes last, the
      // index just passes the end and the loop stops.
      ++i;  // its value
      continue;
    }
    if (alone.contains(word)) continue;
    // Here the value is part of the same argument, so the next one is not skipped: "-style=fusion
    // lib" leaves "lib".
    if (std::any_of(withJoinedValue.begin(), withJoinedValue.end(),
                    [&](const QString& p) { return word.startsWith(p); }))
      continue;
    rest.append(a);
  }
  return rest;
}

QString UsageText() {
  return QStringLiteral(
      "usage: dravik [LIBRARY]\n"
      "       dravik --help | --version\n"
      "\n"
      "Dravik, a study program for the CET-4 English exam, on the content library\n"
      "LIBRARY. Without one it opens the current folder when that holds a library,\n"
      "else the library used last, else the installed demo library, else it asks\n"
      "for a library folder.\n"
      "\n"
      "  -h, --help     print this text and exit\n"
      "  -v, --version  print the version and exit\n");
}

QString NoLibraryExplanation(const QString& folder) {
  QStringList missing;
  for (const QByteArray& list : library::MissingIndexLists(folder)) missing.append(cp936::toText(list));
  // Both values go into one arg call, so a "%2" inside the folder's name is not taken for a
  // placeholder.
  return LoadString(IDS_NO_LIBRARY).arg(QDir::toNativeSeparators(folder), missing.join(QLatin1Char('\n')));
}

QString AskForLibraryFolder(const QString& explanation) {
  if (!explanation.isEmpty()) AfxMessageBox(explanation, MsgIcon::Warning);
  return QFileDialog::getExistingDirectory(nullptr, LoadString(IDS_CHOOSE_LIBRARY_FOLDER), QDir::homePath());
}

QString ChooseLibrary(const QString& given, const FolderAsker& ask) {
  // Returned without a check, so a wrong folder is not silently replaced by another library; the
  // caller's attempt to open it decides.
  if (!given.isEmpty()) return QFileInfo(given).absoluteFilePath();
  if (library::HoldsLibrary(QDir::currentPath())) return QDir::currentPath();
  QString last = AppSettings::LastLibrary();
  // A remembered folder that has since gone or lost its lists is passed over without a message.
  if (!last.isEmpty() && library::HoldsLibrary(last)) return last;
  QString demo = library::InstalledDemoLibrary();
  if (!demo.isEmpty()) return demo;
  QString explanation;
  // Ends only with a folder that holds a library or an empty answer. The explanation is empty in
  // the first round, so AskForLibraryFolder shows its warning only after a refusal.
  for (;;) {
    const QString chosen = ask(explanation);
    if (chosen.isEmpty()) return QString();
    if (library::HoldsLibrary(chosen)) return QFileInfo(chosen).absoluteFilePath();
    explanation = NoLibraryExplanation(chosen);
  }
}
