#pragma once
// The content library the program works in: what makes a folder a library,
// where the installed demo library is, and opening a library: it becomes the
// working directory, and when it cannot be written its data folder becomes
// the work folder that takes everything the program writes.
#include <QByteArray>
#include <QList>
#include <QString>

namespace library {

// The index lists that folder lacks (program paths, in catalogue order);
// none when the folder holds a library.
QList<QByteArray> MissingIndexLists(const QString& folder);
bool HoldsLibrary(const QString& folder);

// The demo library installed with the program: "dravik/demo" under the XDG
// data folders ($XDG_DATA_DIRS, /usr/local/share and /usr/share by default),
// then under the share folder beside the program's bin folder. Empty when
// none holds a library.
QString InstalledDemoLibrary();

// True for a program path into the user area: the user file and the user
// folders (name + "_Folder").
bool IsUserPath(const QByteArray& programPath);

// The data folder of a library (its canonical path): under
// $XDG_DATA_HOME/dravik/libraries, named by the library folder's name and a
// hash of its whole path, so two libraries never share one.
QString DataFolderFor(const QString& library);

struct OpenedLibrary {
  QString root;                 // the library folder, canonical
  QString workFolder;           // its data folder when the library cannot be written, else empty
  bool workFolderMade = false;  // the data folder was made just now, on this first use
};

// True when folder is the installed demo library (or one of the XDG data
// folders' copies): it is never written to, even by a user who could.
bool IsInstalledDemo(const QString& folder);

// True when the program keeps its writes for the library in folder in the
// library's data folder: the folder cannot be written, or it is the
// installed demo.
bool KeepsWorkApart(const QString& folder);
// That data folder when the library keeps its work apart and the folder
// exists (the program has been used on it); else empty. Makes nothing.
QString KeptWorkFolder(const QString& folder);
// For tools that only read: the user area of the library in folder is read
// where the program keeps it, its data folder when KeptWorkFolder names one,
// else the library itself. True when the data folder is used.
bool UseKeptWork(const QString& folder);

// Makes folder the working directory and sets where writes go. False, with
// nothing changed, when the folder cannot be entered or (for a library that
// cannot be written) its data folder cannot be made; error says why.
bool OpenLibrary(const QString& folder, OpenedLibrary& opened, QString* error = nullptr);

}  // namespace library
