#include "platform/file.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace {

// A full disk simulated with a file-size limit raises SIGXFSZ; the write
// should fail with EFBIG instead of ending the program.
void ignoreFileSizeSignal() {
  [[maybe_unused]] static const bool once = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
}

QByteArray mapOrThrow(const QByteArray& path) {
  MappedPath m = MapPath(path);
  if (!m.ok()) throw FileError(FileCause::BadPath, path);
  return m.native;
}

// The file to create or change: in the work folder of a library that cannot
// be written, else where MapPath finds it.
QByteArray mapForWritingOrThrow(const QByteArray& path) {
  MappedPath m = MapPathForWriting(path);
  if (!m.ok()) throw FileError(FileCause::BadPath, path);
  return m.native;
}

QByteArray parentOf(const QByteArray& native) {
  const qsizetype slash = native.lastIndexOf('/');
  return slash < 0 ? QByteArray(".") : native.left(slash);
}

bool isDir(const QByteArray& native) {
  struct stat st;
  return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const QByteArray& native) {
  struct stat st;
  return ::stat(native.constData(), &st) == 0;
}

// Copies the file from to the new file to (the work folder's copy of a file
// that the library holds), through a temporary name.
void copyInto(const QByteArray& from, const QByteArray& to, const QByteArray& path) {
  // Without blocking on a FIFO, and only from a regular file.
  const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) throw FileErrorFromErrno(errno, path);
  struct stat ist;
  if (::fstat(in, &ist) != 0 || !S_ISREG(ist.st_mode)) {
    ::close(in);
    throw FileError(FileCause::AccessDenied, path);
  }
  ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
  // A short temporary name of fixed length beside the copy.
  const QByteArray toDir = parentOf(to);
  QByteArray tmp = (to.indexOf('/') < 0 ? QByteArray() : toDir + '/') + ".dravik-copy.XXXXXX";
  const int out = ::mkstemp(tmp.data());
  if (out < 0) {
    const int err = errno;
    ::close(in);
    throw FileErrorFromErrno(err, path);
  }
  char buf[1 << 16];
  int err = 0;
  for (;;) {
    const ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) err = errno;
    if (r <= 0) break;
    for (ssize_t done = 0; done < r && !err;) {
      const ssize_t w = ::write(out, buf + done, size_t(r - done));
      if (w < 0 && errno != EINTR) err = errno;
      if (w > 0) done += w;
    }
    if (err) break;
  }
  ::close(in);
  if (::close(out) != 0 && !err) err = errno;
  if (!err && ::rename(tmp.constData(), to.constData()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.constData());
    throw FileErrorFromErrno(err, path);
  }
}

// The file that opening path with flags works on. A read opens the file
// where MapPath finds it. A read that creates a missing file opens an
// existing one in place and makes a missing one where writes go. An open for
// writing works where writes go; when that keeps the content (no
// truncation) and only the library holds the file, the library's file is
// copied there first, so that nothing it held is lost.
QByteArray mapForOpen(const QByteArray& path, unsigned flags) {
  const unsigned access = flags & 0x3;
  if (access == CFile::modeRead && !(flags & CFile::modeCreate)) return mapOrThrow(path);
  if (access == CFile::modeRead) {
    const QByteArray found = mapOrThrow(path);
    return exists(found) ? found : mapForWritingOrThrow(path);
  }
  QByteArray target = mapForWritingOrThrow(path);
  const bool keepsContent = !(flags & CFile::modeCreate) || (flags & CFile::modeNoTruncate);
  if (keepsContent && !exists(target)) {
    const QByteArray found = mapOrThrow(path);
    if (found != target && exists(found)) copyInto(found, target, path);
  }
  return target;
}

}  // namespace

QString FileError::message() const {
  QString p = PathForDisplay(m_path);
  switch (m_cause) {
    case FileCause::FileNotFound: return LoadString(IDS_FILE_NOT_FOUND).arg(p);
    case FileCause::BadPath: return LoadString(IDS_FILE_BAD_PATH).arg(p);
    case FileCause::AccessDenied: return LoadString(IDS_FILE_ACCESS_DENIED).arg(p);
    case FileCause::DiskFull: return LoadString(IDS_FILE_DISK_FULL).arg(p);
    case FileCause::TooManyOpenFiles: return LoadString(IDS_FILE_TOO_MANY_OPEN).arg(p);
    case FileCause::HardIO: return LoadString(IDS_FILE_HARD_IO).arg(p);
    case FileCause::EndOfFile: return LoadString(IDS_FILE_END_OF_FILE).arg(p);
    case FileCause::None:
    case FileCause::Generic: break;
  }
  return LoadString(IDS_FILE_UNKNOWN).arg(p);
}

FileError FileErrorFromErrno(int err, const QByteArray& path) {
  FileCause c = FileCause::Generic;
  switch (err) {
    case ENOENT: c = FileCause::FileNotFound; break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: c = FileCause::BadPath; break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: c = FileCause::AccessDenied; break;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: c = FileCause::DiskFull; break;
    case EMFILE:
    case ENFILE: c = FileCause::TooManyOpenFiles; break;
    case EIO: c = FileCause::HardIO; break;
    default: break;
  }
  return FileError(c, path);
}

void ReportFileError(const FileError& e) { AfxMessageBox(e.message(), MsgIcon::Stop); }

CFile::~CFile() { Close(); }

namespace {

// Opens native without following a dangling symbolic link into a new file:
// a file that is missing is created only where the name itself lies (O_EXCL
// refuses a link), and a name that is a link to nothing is refused. Special
// files (a FIFO, a socket, a device) are opened without blocking, so that a
// FIFO without a writer cannot hang the program, and then refused.
int openNative(const QByteArray& native, int oflags, const QByteArray& path) {
  oflags |= O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  const bool create = oflags & O_CREAT;
  oflags &= ~O_CREAT;
  int fd = -1;
  for (int attempt = 0; attempt < 4; ++attempt) {
    fd = ::open(native.constData(), oflags, 0666);
    if (fd >= 0 || errno != ENOENT || !create) break;
    fd = ::open(native.constData(), (oflags & ~O_TRUNC) | O_CREAT | O_EXCL, 0666);
    if (fd >= 0 || errno != EEXIST) break;
    // EEXIST: another program made it meanwhile, or the name is a link
    // that points nowhere; the plain open above tells which.
    struct stat lst;
    if (::lstat(native.constData(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
      struct stat st;
      if (::stat(native.constData(), &st) != 0) throw FileError(FileCause::AccessDenied, path);
    }
  }
  if (fd < 0) {
    const int err = errno;
    // A missing folder on the way is an invalid path, as on Windows.
    if (err == ENOENT && !isDir(parentOf(native))) throw FileError(FileCause::BadPath, path);
    // A FIFO opened for writing with no reader.
    if (err == ENXIO) throw FileError(FileCause::AccessDenied, path);
    throw FileErrorFromErrno(err, path);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError(FileCause::AccessDenied, path);
  }
  // A regular file: blocking as usual from here on.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

void CFile::Open(const QByteArray& path, unsigned flags) {
  Close();
  ignoreFileSizeSignal();
  m_path = path;
  const QByteArray native = mapForOpen(path, flags);
  int oflags = 0;
  switch (flags & 0x3) {
    case modeWrite: oflags |= O_WRONLY; break;
    case modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
  }
  if (flags & modeCreate) {
    oflags |= O_CREAT;
    // Creating without modeNoTruncate empties an existing file; a read-only
    // open that creates never truncates.
    if (!(flags & modeNoTruncate) && (flags & 0x3) != modeRead) oflags |= O_TRUNC;
  }
  m_fd = openNative(native, oflags, path);
}

void CFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

qint64 CFile::GetLength() const {
  struct stat st;
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) throw FileErrorFromErrno(errno, m_path);
  return st.st_size;
}

void CFile::SeekToBegin() {
  if (::lseek(m_fd, 0, SEEK_SET) < 0) throw FileErrorFromErrno(errno, m_path);
}

void CFile::SeekToEnd() {
  if (::lseek(m_fd, 0, SEEK_END) < 0) throw FileErrorFromErrno(errno, m_path);
}

void CFile::Seek(qint64 pos) {
  if (::lseek(m_fd, pos, SEEK_SET) < 0) throw FileErrorFromErrno(errno, m_path);
}

void CFile::Flush() {
  if (::fsync(m_fd) != 0) throw FileErrorFromErrno(errno, m_path);
}

qint64 CFile::Read(void* buf, qint64 n) {
  for (;;) {
    const ssize_t r = ::read(m_fd, buf, static_cast<size_t>(n));
    if (r >= 0) return r;
    if (errno != EINTR) throw FileErrorFromErrno(errno, m_path);
  }
}

QByteArray CFile::ReadToEnd() {
  QByteArray out;
  char buf[65536];
  for (;;) {
    const qint64 r = Read(buf, sizeof buf);
    if (r == 0) break;
    out.append(buf, r);
  }
  return out;
}

void CFile::Write(const void* buf, qint64 n) {
  const char* p = static_cast<const char*>(buf);
  while (n > 0) {
    const ssize_t w = ::write(m_fd, p, static_cast<size_t>(n));
    if (w < 0) {
      if (errno == EINTR) continue;
      throw FileErrorFromErrno(errno, m_path);
    }
    p += w;
    n -= w;
  }
}

QByteArray ReadWholeFile(const QByteArray& path, unsigned flags) {
  CFile f(path, flags);
  return f.ReadToEnd();
}

namespace {
SaveObserver& saveObserver() {
  static SaveObserver o;
  return o;
}
}  // namespace

void SetSaveObserver(SaveObserver observer) { saveObserver() = std::move(observer); }

void SaveFileAtomic(const QByteArray& path, const QByteArray& data) {
  ignoreFileSizeSignal();
  const QByteArray native = mapForWritingOrThrow(path);
  const QByteArray dir = parentOf(native);
  if (!isDir(dir)) throw FileError(FileCause::BadPath, path);
  struct stat old;
  const bool hadOld = ::stat(native.constData(), &old) == 0;
  // Only a regular file is replaced: a folder, a FIFO, a socket or a device
  // in its place is refused as opening it for writing would be.
  if (hadOld && !S_ISREG(old.st_mode)) throw FileError(FileCause::AccessDenied, path);
  // The rename below needs only the folder's permission; the file's own is
  // checked as an open for writing would check it, so that a file the user
  // may not write is reported and kept, not replaced.
  if (hadOld && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
    const int err = errno;
    throw FileErrorFromErrno(err == ENOENT ? EACCES : err, path);
  }

  // The temporary name is short and fixed in length, so that a file whose
  // own name nearly fills the file system's limit can still be saved.
  QByteArray tmpl =
      (dir == "." && native.indexOf('/') < 0 ? QByteArray() : dir + '/') + ".dravik-save.XXXXXX";
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw FileErrorFromErrno(errno, path);
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(tmpl.constData());
    throw FileErrorFromErrno(err, path);
  };
  // Keep the old file's permissions; a new file gets the usual 0666 & ~umask.
  if (hadOld) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  const char* p = data.constData();
  qint64 n = data.size();
  while (n > 0) {
    const ssize_t w = ::write(fd, p, static_cast<size_t>(n));
    if (w < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    p += w;
    n -= w;
  }
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmpl.constData());
    throw FileErrorFromErrno(err, path);
  }
  if (::rename(tmpl.constData(), native.constData()) != 0) {
    const int err = errno;
    ::unlink(tmpl.constData());
    throw FileErrorFromErrno(err, path);
  }
  // Make the rename itself durable.
  const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  if (saveObserver()) saveObserver()(path);
}

void MakeFolder(const QByteArray& path, bool existOk) {
  const QByteArray native = mapForWritingOrThrow(path);
  if (::mkdir(native.constData(), 0777) == 0) return;
  const int err = errno;
  if (err == EEXIST && existOk && isDir(native)) return;
  if (err == EEXIST) throw FileError(FileCause::AccessDenied, path);
  if (err == ENOENT) throw FileError(FileCause::BadPath, path);
  throw FileErrorFromErrno(err, path);
}

bool PathExists(const QByteArray& path) {
  MappedPath m = MapPath(path);
  if (!m.ok()) return false;
  struct stat st;
  return ::stat(m.native.constData(), &st) == 0;
}

bool LineReader::ReadLine(QByteArray& line) {
  if (m_pos >= m_data.size()) return false;
  qsizetype nl = m_data.indexOf('\n', m_pos);
  qsizetype end = nl < 0 ? m_data.size() : nl;
  qsizetype len = end - m_pos;
  if (nl >= 0 && len > 0 && m_data[end - 1] == '\r') --len;
  line = m_data.mid(m_pos, len);
  m_pos = nl < 0 ? m_data.size() : nl + 1;
  return true;
}

QList<QByteArray> SplitLines(const QByteArray& data) {
  QList<QByteArray> out;
  LineReader r(data);
  QByteArray line;
  while (r.ReadLine(line)) out.append(line);
  return out;
}

// The lock file exists only while a program holds it: the holder removes it
// before it lets go. A program that was waiting on the removed file finds,
// once it has the lock, that the name no longer leads to the file it locked,
// and locks the file now under that name instead. The name is checked by
// opening it afresh (an open revalidates the name on a network file system,
// where flock is carried out as a lock on the whole file by the server's lock
// manager, so programs on other machines see it).
FileLock::FileLock(const QByteArray& path) {
  MappedPath m = MapPathForWriting(path + ".lock");
  if (!m.ok()) return;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int fd = ::open(m.native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;  // without a lock the operation still runs, as on a single machine
    int r;
    while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (r != 0) {  // a file system without locks: run unlocked
      ::close(fd);
      return;
    }
    struct stat held, named;
    const int again = ::open(m.native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const bool same = again >= 0 && ::fstat(fd, &held) == 0 && ::fstat(again, &named) == 0 &&
                      held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    if (again >= 0) ::close(again);
    if (same) {
      m_fd = fd;
      m_native = m.native;
      return;
    }
    ::close(fd);  // the lock went with the file its holder removed
  }
}

FileLock::~FileLock() {
  if (m_fd >= 0) {
    // Removed while still held, so that no one locks the name in between.
    ::unlink(m_native.constData());
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
  }
}
