#pragma once
// The program's own plugins (libdravik-*.so): parts that link a large library
// (libmpv, Qt Charts) which start-up should not map, loaded with QLibrary the
// first time they are needed. They are looked for in the library folder of an
// installed program (lib/dravik beside its bin folder), the program's own
// folder, then the build tree that built this library (so that the program,
// the tests and the tools run from the build tree find them).
// DRAVIK_PLUGIN_DIR, when set, is the only folder looked in.
#include <QString>
#include <QStringList>

struct PluginLoad {
  void* entry = nullptr;  // the resolved symbol; null when none was found
  QString error;          // why not, for the user's message
  double loadMs = -1;     // how long loading took (with the libraries it pulls in)
};

// Where fileName may be, in the order it is tried.
QStringList PluginCandidates(const QString& fileName);
// Loads the first candidate that loads and has symbol; accept (when given)
// may refuse an entry (a plugin of another version), and the next candidate
// is tried. The plugin stays loaded for the rest of the run.
PluginLoad LoadPlugin(const QString& fileName, const char* symbol, bool (*accept)(void* entry) = nullptr);
