#pragma once
// Index lists: plain GBK text files with one lesson name per line, from
// which the navigation catalogue is built.
#include <QByteArray>
#include <QList>

// The entries of the index list at path, byte for byte, in file order.
// Lines end with LF or CR LF; a last line without a line end is an entry; a
// final line end adds no empty entry; an empty middle line is an empty
// entry. CRs at the end of a name are dropped (a line ending "\r\r\n").
// The file is opened for reading only and never created; a missing
// or unreadable file throws FileError.
QList<QByteArray> ReadIndexList(const QByteArray& path);
