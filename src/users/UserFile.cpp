#include "users/UserFile.h"

#include <sodium.h>

#include <algorithm>
#include <new>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "library/LessonPaths.h"

namespace {

void ensureSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::bad_alloc();
}

// The folder of a user is name + "_Folder"; a Linux file name holds at most
// 255 bytes.
constexpr qsizetype kMaxFileNameBytes = 255;

}  // namespace

std::vector<UserEntry> ParseUserList(const QByteArray& content) {
  std::vector<UserEntry> out;
  LineReader lines(content);
  QByteArray first;
  if (!lines.ReadLine(first)) return out;
  const int n = std::max(0, RtAtoi(first));
  QByteArray name, password;
  int read = 0;
  for (; read < n; ++read) {
    if (!lines.ReadLine(name)) break;
    if (!lines.ReadLine(password)) password.clear();
    out.push_back({name, password});
  }
  // The file ended before the N-th pair: the rest are empty entries, but only
  // as many as a damaged count can reasonably mean.
  const int missing = std::min(n - read, kMaxMissingUserEntries);
  for (int i = 0; i < missing; ++i) out.push_back({});
  WipeSecret(password);
  return out;
}

std::vector<QByteArray> ParseUserNames(const QByteArray& content) {
  std::vector<QByteArray> out;
  LineReader lines(content);
  QByteArray first, name, skipped;
  if (!lines.ReadLine(first)) return out;
  const int n = std::max(0, RtAtoi(first));
  for (int read = 0; read < n; ++read) {
    if (!lines.ReadLine(name)) break;
    out.push_back(name);
    if (lines.ReadLine(skipped)) WipeSecret(skipped);
  }
  return out;
}

QByteArray FormatUserList(const std::vector<UserEntry>& entries) {
  QByteArray out = QByteArray::number(qulonglong(entries.size()));
  out += '\n';
  qsizetype size = out.size();
  for (const UserEntry& e : entries) size += e.name.size() + e.password.size() + 2;
  out.reserve(size);
  for (const UserEntry& e : entries) {
    out += e.name;
    out += '\n';
    out += e.password;
    out += '\n';
  }
  return out;
}

std::vector<UserEntry> ReadUserList(const QByteArray& path) {
  CFile f(path, CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate);
  QByteArray content = f.ReadToEnd();
  f.Close();
  std::vector<UserEntry> entries = ParseUserList(content);
  WipeSecret(content);
  return entries;
}

bool SameUserName(const QByteArray& a, const QByteArray& b) {
  if (a == b) return true;
  return cp936::toText(a).compare(cp936::toText(b), Qt::CaseInsensitive) == 0;
}

int FindUser(const std::vector<UserEntry>& entries, const QByteArray& name) {
  // Decode the wanted name once; the list may be long.
  const QString wanted = cp936::toText(name);
  for (size_t i = 0; i < entries.size(); ++i) {
    const QByteArray& n = entries[i].name;
    if (n == name || cp936::toText(n).compare(wanted, Qt::CaseInsensitive) == 0) return int(i);
  }
  return -1;
}

bool IsUsableUserName(const QByteArray& name) {
  if (name.isEmpty() || name == "." || name == "..") return false;
  // A separator byte that is the trail byte of a double-byte character is
  // part of the name (籠 is 0xBB 0x5C), as the platform reads it.
  if (HasPathSeparator(name)) return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  // The ".." of a name with half a character after it is refused by the
  // path rules too; the folder is then never made.
  if (!MapPath(lesson::UserFolder(name)).ok()) return false;
  return NativeName(lesson::UserFolder(name)).size() <= kMaxFileNameBytes;
}

bool IsPasswordHash(const QByteArray& line) {
  if (!line.startsWith(crypto_pwhash_argon2id_STRPREFIX)) return false;
  if (line.size() >= crypto_pwhash_STRBYTES) return false;
  ensureSodium();
  // -1 means the text is not a hash string that libsodium can read.
  return crypto_pwhash_str_needs_rehash(line.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

QByteArray HashPassword(const QByteArray& password) {
  ensureSodium();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.constData(), static_cast<unsigned long long>(password.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::bad_alloc();
  return QByteArray(out);
}

bool CheckPassword(const QByteArray& line, const QByteArray& typed) {
  if (line.isEmpty()) return false;
  if (IsPasswordHash(line))
    return crypto_pwhash_str_verify(line.constData(), typed.constData(),
                                    static_cast<unsigned long long>(typed.size())) == 0;
  // An old clear password: byte for byte, in time independent of where the
  // bytes differ.
  return line.size() == typed.size() &&
         sodium_memcmp(line.constData(), typed.constData(), size_t(line.size())) == 0;
}

void WipeSecret(QByteArray& secret) {
  if (!secret.isEmpty()) {
    ensureSodium();
    sodium_memzero(secret.data(), size_t(secret.size()));
  }
  secret.clear();
}

void WipeEntries(std::vector<UserEntry>& entries) {
  for (UserEntry& e : entries) WipeSecret(e.password);
  entries.clear();
}

AddUserResult AddUserToFile(const QByteArray& path, const QByteArray& name, const QByteArray& password,
                            std::vector<UserEntry>* written) {
  // Another program sharing the library may add users at the same time:
  // the read, the change and the write happen under one lock, on the file
  // as it is now rather than as the dialog read it.
  FileLock lock(path);
  std::vector<UserEntry> entries = ReadUserList(path);
  if (FindUser(entries, name) >= 0) {
    WipeEntries(entries);
    return AddUserResult::NameExists;
  }
  entries.push_back({name, password});
  try {
    for (UserEntry& e : entries) {
      // Empty lines stay empty: they match no password, and a hash of the
      // empty password would make them match one.
      if (e.password.isEmpty() || IsPasswordHash(e.password)) continue;
      QByteArray hashed = HashPassword(e.password);
      WipeSecret(e.password);
      e.password = hashed;
    }
    QByteArray content = FormatUserList(entries);
    SaveFileAtomic(path, content);
    WipeSecret(content);
  } catch (...) {
    WipeEntries(entries);
    throw;
  }
  if (written) {
    *written = std::move(entries);
  } else {
    WipeEntries(entries);
  }
  return AddUserResult::Added;
}
