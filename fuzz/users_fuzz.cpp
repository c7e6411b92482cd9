// Fuzz target: the user-file reader on arbitrary file content.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "users/UserFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::vector<UserEntry> entries = ParseUserList(bytes);
  // Every entry but the bounded empty tail comes from a line of the file.
  const qsizetype lines = bytes.count('\n') + 1;
  if (qsizetype(entries.size()) > lines + kMaxMissingUserEntries) std::abort();
  qsizetype total = 0;
  bool clean = true;
  for (const UserEntry& e : entries) {
    if (e.name.contains('\n') || e.password.contains('\n')) std::abort();
    total += e.name.size() + e.password.size();
    // A CR kept at the end of the file's last line would not survive a rewrite.
    if (e.name.endsWith('\r') || e.password.endsWith('\r')) clean = false;
    (void)IsPasswordHash(e.password);
    (void)IsUsableUserName(e.name);
  }
  if (total > bytes.size()) std::abort();
  // What the program writes reads back as the same entries.
  if (clean) {
    const std::vector<UserEntry> back = ParseUserList(FormatUserList(entries));
    if (back.size() != entries.size()) std::abort();
    for (size_t i = 0; i < back.size(); ++i)
      if (back[i].name != entries[i].name || back[i].password != entries[i].password) std::abort();
  }
  if (!entries.empty() && FindUser(entries, entries.back().name) < 0) std::abort();
  return 0;
}
