#pragma once
// The user file "user.inf": GBK text, one field per line. The first line is
// the user count N (read as atoi reads it; negative counts as 0), then for
// each user a name line and a password line. Pairs missing at the end of a
// short file read as empty entries; lines after the N-th pair are ignored.
//
// Password lines that this program writes hold a salted Argon2id hash in
// libsodium's one-line text form ("$argon2id$v=19$m=...,t=...,p=1$salt$hash").
// Any other line is an old clear password, compared byte for byte. Every
// rewrite of the file stores every entry hashed.
#include <QByteArray>
#include <vector>

struct UserEntry {
  QByteArray name;
  QByteArray password;  // the password line: a hash, an old clear password, or empty
};

// A count larger than the file holds adds at most this many empty entries,
// so that a damaged count never sizes an allocation or fills the list with
// millions of blank rows.
constexpr int kMaxMissingUserEntries = 64;

// The entries of the file's content.
std::vector<UserEntry> ParseUserList(const QByteArray& content);
// The user names of the file's content, by the same rules, without keeping
// any password line (for tools that list users).
std::vector<QByteArray> ParseUserNames(const QByteArray& content);

// The file's content for entries: the count, then the pairs, each line
// ended by LF.
QByteArray FormatUserList(const std::vector<UserEntry>& entries);

// Reads the user file as the login dialog opens it: for reading and
// writing, created empty when missing, never truncated. Throws FileError.
std::vector<UserEntry> ReadUserList(const QByteArray& path);

// Whether the names are the same user: equal ignoring letter case.
bool SameUserName(const QByteArray& a, const QByteArray& b);
// The index of name in entries (ignoring case), or -1.
int FindUser(const std::vector<UserEntry>& entries, const QByteArray& name);

// Whether a name can be a user: it names its folder (name + "_Folder"), so
// it holds no path separator and no control character (a line break would
// also break the file's pairs), is not "." or "..", and its folder name fits
// a file name on Linux.
bool IsUsableUserName(const QByteArray& name);

// True when the line is a password hash of the form this program writes.
bool IsPasswordHash(const QByteArray& line);
// A new salted hash of password (interactive Argon2id limits). Throws
// std::bad_alloc when the hash cannot be computed.
QByteArray HashPassword(const QByteArray& password);
// Whether typed is the password of the line. An empty line matches nothing:
// the program never accepts an empty password, so such a line can only come
// from a damaged file.
bool CheckPassword(const QByteArray& line, const QByteArray& typed);

// Overwrites the bytes of a secret before it is released.
void WipeSecret(QByteArray& secret);
void WipeEntries(std::vector<UserEntry>& entries);

enum class AddUserResult { Added, NameExists };

// Adds a user to the file at path: under a lock on the file, reads its
// current entries (another program may have added users since the dialog
// opened), appends the new user and saves all entries hashed, atomically.
// NameExists when the current file already holds the name; the file is then
// unchanged. On success entries receives what was written. Throws FileError.
AddUserResult AddUserToFile(const QByteArray& path, const QByteArray& name, const QByteArray& password,
                            std::vector<UserEntry>* written = nullptr);
