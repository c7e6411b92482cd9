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

// One plugin's table, loaded on the first Get() and kept for the run. Table
// is the plugin's table type, whose first member is its int version; the
// plugin exports symbol as a function returning a pointer to its table, and
// a table of another version is refused. what names the plugin in the
// warning printed when it cannot be loaded.
template <class Table, int Version>
class PluginTable {
 public:
  PluginTable(const char* fileName, const char* symbol, const char* what)
      : m_fileName(fileName), m_symbol(symbol), m_what(what) {}

  const Table* Get() {
    if (m_tried) return m_table;
    m_tried = true;
    const PluginLoad loaded = LoadPlugin(QString::fromLatin1(m_fileName), m_symbol, &Accept);
    if (!loaded.entry) {
      m_error = loaded.error;
      qWarning("Dravik: the %s plugin cannot be loaded: %s", m_what, qPrintable(m_error));
      return nullptr;
    }
    m_table = reinterpret_cast<Entry>(loaded.entry)();
    m_loadMs = loaded.loadMs;
    return m_table;
  }
  bool Loaded() const { return m_table != nullptr; }
  // Why the plugin cannot be used; a caller may set it when the loaded
  // plugin fails at its work.
  QString& Error() { return m_error; }
  double LoadMs() const { return m_loadMs; }  // -1 until loaded

 private:
  using Entry = const Table* (*)();
  static bool Accept(void* entry) {
    const Table* t = reinterpret_cast<Entry>(entry)();
    return t && t->version == Version;
  }
  const char* m_fileName;
  const char* m_symbol;
  const char* m_what;
  bool m_tried = false;
  const Table* m_table = nullptr;
  QString m_error;
  double m_loadMs = -1;
};
