#pragma once
// Files as the program uses them: opened, used and closed within one
// operation, with the open modes of the Windows file class, and one kind of
// error that names its cause and the path.
#include <QByteArray>
#include <QList>
#include <QString>
#include <exception>
#include <functional>

// Why a file operation failed.
enum class FileCause {
  None,
  Generic,
  FileNotFound,
  BadPath,
  TooManyOpenFiles,
  AccessDenied,
  DiskFull,
  HardIO,
  EndOfFile,
};

class FileError : public std::exception {
 public:
  FileError(FileCause cause, QByteArray path) : m_cause(cause), m_path(std::move(path)) {}
  FileCause cause() const { return m_cause; }
  // The path as the program composed it (GBK bytes).
  const QByteArray& path() const { return m_path; }
  // The message text for the cause, with the path in place of %1.
  QString message() const;
  const char* what() const noexcept override { return "file error"; }

 private:
  FileCause m_cause;
  QByteArray m_path;
};

// Makes the error from errno after a failed call on path.
FileError FileErrorFromErrno(int err, const QByteArray& path);

// Shows the error in the modal stop-icon box titled "Dravik".
void ReportFileError(const FileError& e);

// Runs op; a FileError it raises is reported and false is returned.
template <typename Op>
bool WithFileErrorsReported(Op&& op) {
  try {
    op();
    return true;
  } catch (const FileError& e) {
    ReportFileError(e);
    return false;
  }
}

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
  };

  CFile() = default;
  // Opens path (a program path) or throws FileError.
  CFile(const QByteArray& path, unsigned flags) { Open(path, flags); }
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  void Open(const QByteArray& path, unsigned flags);
  void Close();

  qint64 GetLength() const;
  void SeekToBegin();
  void SeekToEnd();
  // Moves to byte offset pos from the start.
  void Seek(qint64 pos);
  // Flushes what was written to the disk (fsync).
  void Flush();
  // Reads up to n bytes; returns the count read (0 at the end).
  qint64 Read(void* buf, qint64 n);
  // Reads the file from the current position to its end.
  QByteArray ReadToEnd();
  // Writes all n bytes or throws.
  void Write(const void* buf, qint64 n);
  void Write(const QByteArray& data) { Write(data.constData(), data.size()); }

  const QByteArray& path() const { return m_path; }

 private:
  int m_fd = -1;
  QByteArray m_path;
};

// Reads a whole file opened with flags (modeRead by default).
QByteArray ReadWholeFile(const QByteArray& path, unsigned flags = CFile::modeRead);

// Replaces the file at path by data: written to a temporary file in the same
// folder, flushed to disk and renamed over the old one, so that a crash or a
// full disk never leaves a half-written file. On error the old file is as it
// was and FileError is thrown.
void SaveFileAtomic(const QByteArray& path, const QByteArray& data);

// Called after every successful SaveFileAtomic with the program path, so
// that a test can see which saves a run made.
using SaveObserver = std::function<void(const QByteArray& path)>;
void SetSaveObserver(SaveObserver observer);

// Makes a folder (one level). Throws FileError when it cannot be made;
// an existing folder is not an error when existOk.
void MakeFolder(const QByteArray& path, bool existOk = true);

// True when the path names an existing file or folder.
bool PathExists(const QByteArray& path);

// Lines of a file's content: a line ends at LF, a CR before it is dropped,
// a last line without LF still counts, a final LF adds no empty line.
class LineReader {
 public:
  explicit LineReader(QByteArray data) : m_data(std::move(data)) {}
  // Next line into line; false at the end.
  bool ReadLine(QByteArray& line);

 private:
  QByteArray m_data;
  qsizetype m_pos = 0;
};

// All lines of data, by LineReader's rule.
QList<QByteArray> SplitLines(const QByteArray& data);

// An advisory lock on a companion lock file (path + ".lock", made where
// writes go), held while it lives, so that programs sharing a library
// serialise their read-modify-write of one file. The lock file is removed
// when the lock is let go: none stays behind.
class FileLock {
 public:
  explicit FileLock(const QByteArray& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int m_fd = -1;
  QByteArray m_native;
};
