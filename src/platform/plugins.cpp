/*
 * Turns a plugin file name into a resolved entry point. PluginCandidates gives the ordered paths,
 * and LoadPlugin walks them until one exists, loads, has the symbol and is accepted. Reasons for
 * failed candidates are gathered on the way and reported only if none succeeds.
 */
#include "platform/plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>

#include "platform/strings.h"

#ifndef DRAVIK_PLUGIN_RELATIVE_DIR
#define DRAVIK_PLUGIN_RELATIVE_DIR "../lib/dravik"
#endif

QStringList PluginCandidates(const QString& fileName) {
  QStringList dirs;
  const QString env = qEnvironmentVariable("DRAVIK_PLUGIN_DIR");
  if (!env.isEmpty()) {
    dirs << env;
  } else if (QCoreApplication::instance()) {
    // applicationDirPath needs the application object, so these two folders are left out before it
    // exists.
    const QString app = QCoreApplication::applicationDirPath();
    dirs << QDir(app).filePath(QStringLiteral(DRAVIK_PLUGIN_RELATIVE_DIR)) << app;
  }
#ifdef DRAVIK_PLUGIN_BUILD_DIR
  if (env.isEmpty()) dirs << QStringLiteral(DRAVIK_PLUGIN_BUILD_DIR);
#endif
  QStringList paths;
  for (const QString& d : dirs) {
    const QString p = QDir::cleanPath(QDir(d).filePath(fileName));
    // Cleaning resolves ".." first, so two spellings of one path compare equal and the file is
    // tried once.
    if (!paths.contains(p)) paths << p;
  }
  return paths;
}

PluginLoad LoadPlugin(const QString& fileName, const char* symbol, bool (*accept)(void* entry)) {
  PluginLoad result;
  QElapsedTimer clock;
  clock.start();
  QStringList why;
  for (const QString& path : PluginCandidates(fileName)) {
    if (!QFileInfo::exists(path)) continue;
    QLibrary lib(path);
    if (!lib.load()) {
      why << lib.errorString();
      continue;
    }
    void* entry = reinterpret_cast<void*>(lib.resolve(symbol));
    if (!entry || (accept && !accept(entry))) {
      why << LoadString(IDS_NOT_OUR_PLUGIN).arg(path);
      lib.unload();
      continue;
    }
    // QLibrary does not unload the plugin when the object goes.
    result.entry = entry;
    // The clock started before the search, so time spent on rejected candidates counts too.
    result.loadMs = clock.nsecsElapsed() / 1e6;
    return result;
  }
  // Each candidate that existed and failed has left a reason, so an empty list means no file was
  // found.
  if (why.isEmpty()) why << LoadString(IDS_NO_PLUGIN).arg(fileName);
  result.error = why.join(QStringLiteral("; "));
  return result;
}
