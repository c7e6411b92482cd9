#include "app/CommandLine.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "library/LibraryFolder.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/strings.h"

#ifndef DRAVIK_VERSION
#define DRAVIK_VERSION "0"
#endif

QString ProgramNameAndVersion() { return QStringLiteral("Dravik " DRAVIK_VERSION); }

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
    if (!optionsEnd && a == QLatin1String("--")) {
      optionsEnd = true;
      continue;
    }
    if (!optionsEnd && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
      cl.action = CommandLine::Action::Wrong;
      cl.wrong = QStringLiteral("unknown option %1").arg(a);
      return cl;
    }
    if (!cl.library.isEmpty()) {
      cl.action = CommandLine::Action::Wrong;
      cl.wrong = QStringLiteral("only one library folder can be given");
      return cl;
    }
    cl.library = a;
  }
  return cl;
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
  return LoadString(IDS_NO_LIBRARY).arg(QDir::toNativeSeparators(folder), missing.join(QLatin1Char('\n')));
}

QString AskForLibraryFolder(const QString& explanation) {
  if (!explanation.isEmpty()) AfxMessageBox(explanation, MsgIcon::Warning);
  return QFileDialog::getExistingDirectory(nullptr, LoadString(IDS_CHOOSE_LIBRARY_FOLDER), QDir::homePath());
}

QString ChooseLibrary(const QString& given, const FolderAsker& ask) {
  if (!given.isEmpty()) return QFileInfo(given).absoluteFilePath();
  if (library::HoldsLibrary(QDir::currentPath())) return QDir::currentPath();
  QString last = AppSettings::LastLibrary();
  if (!last.isEmpty() && library::HoldsLibrary(last)) return last;
  QString demo = library::InstalledDemoLibrary();
  if (!demo.isEmpty()) return demo;
  QString explanation;
  for (;;) {
    const QString chosen = ask(explanation);
    if (chosen.isEmpty()) return QString();
    if (library::HoldsLibrary(chosen)) return QFileInfo(chosen).absoluteFilePath();
    explanation = NoLibraryExplanation(chosen);
  }
}
