/*
 * Checks the text format of the user list, the rules for names and passwords, and how the file is
 * read and rewritten on disk. The format and rule tests work on byte strings alone, while the
 * on-disk tests use a temporary library. AddUserToFile joins the parts: it reads the list, refuses
 * a taken name, hashes what is still in the clear and writes everything back. Text is handled as
 * code page bytes, so Chinese literals go through gbk().
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/file.h"
#include "testutil.h"
#include "users/UserFile.h"

namespace {

// One input text and the pairs it must yield. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits and underscores.
struct ParseCase {
  const char* name;
  QByteArray content;
  std::vector<std::pair<QByteArray, QByteArray>> entries;
};

class UserListParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(UserListParse, ReadsCountAndPairs) {
  const ParseCase& c = GetParam();
  const std::vector<UserEntry> got = ParseUserList(c.content);
  // Stops on a different size, because the loop below indexes both lists with the same i.
  ASSERT_EQ(got.size(), c.entries.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, c.entries[i].first) << i;
    EXPECT_EQ(got[i].password, c.entries[i].second) << i;
  }
}

using P = std::pair<QByteArray, QByteArray>;
// The count is read as atoi reads it: " +2x" is 2 and "abc" is 0, and a count below 1 lists
// nobody. Blank lines are not skipped, so in "2\n\n\ntom\npw\n" the first pair is two empty fields
// and tom comes second.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserListParse,
    ::testing::Values(ParseCase{"Empty", "", {}}, ParseCase{"Zero", "0\n", {}},
                      ParseCase{"NotANumber", "abc\ntom\npw\n", {}},
                      ParseCase{"Negative", "-3\ntom\npw\n", {}},
                      ParseCase{
                          "AtoiPrefix", " +2x\ntom\npw\njerry\njp\n", {P("tom", "pw"), P("jerry", "jp")}},
                      ParseCase{"CrLf", "2\r\ntom\r\npw\r\njerry\r\njp", {P("tom", "pw"), P("jerry", "jp")}},
                      // Lines after the N-th pair are ignored.
                      ParseCase{"ExtraLines", "1\ntom\npw\njerry\njp\n", {P("tom", "pw")}},
                      // A short file: the missing pairs are empty entries.
                      ParseCase{"ShortByPairs", "3\ntom\npw\n", {P("tom", "pw"), P("", ""), P("", "")}},
                      ParseCase{"ShortByALine", "2\ntom\npw\njerry\n", {P("tom", "pw"), P("jerry", "")}},
                      ParseCase{"EmptyLinesAreFields", "2\n\n\ntom\npw\n", {P("", ""), P("tom", "pw")}},
                      ParseCase{"GbkNames", gbk("1\n汤姆\n密码\n"), {P(gbk("汤姆"), gbk("密码"))}}),
    [](const ::testing::TestParamInfo<ParseCase>& i) { return std::string(i.param.name); });

// A count far beyond the lines present adds at most kMaxMissingUserEntries empty entries to the
// one real pair. 2147483647 is the largest 32-bit int, and the twenty-digit count does not fit in
// 64 bits either, so overflow must end at the same limit.
TEST(UserListParse, AHugeCountNeverSizesTheList) {
  for (const char* count : {"2147483647", "99999999999999999999", "1000000"}) {
    const std::vector<UserEntry> got = ParseUserList(QByteArray(count) + "\ntom\npw\n");
    ASSERT_EQ(got.size(), size_t(1 + kMaxMissingUserEntries)) << count;
    EXPECT_EQ(got[0].name, "tom");
    EXPECT_TRUE(got.back().name.isEmpty());
  }
}

TEST(UserListFormat, WritesCountAndPairsWithLf) {
  const std::vector<UserEntry> e{{"tom", "a"}, {gbk("汤姆"), "b"}, {"", ""}};
  const QByteArray text = FormatUserList(e);
  // The empty third entry is written as two blank lines, so the text ends in three line feeds: one
  // closes "b" and two are the empty fields. Dropping them would leave the count one pair ahead of
  // the lines.
  EXPECT_EQ(text, QByteArray("3\ntom\na\n") + gbk("汤姆") + "\nb\n\n\n");
  const std::vector<UserEntry> back = ParseUserList(text);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].name, gbk("汤姆"));
  EXPECT_EQ(FormatUserList({}), "0\n");
}

TEST(UserNames, MatchIgnoringCaseOnly) {
  EXPECT_TRUE(SameUserName("tom", "TOM"));
  EXPECT_TRUE(SameUserName(gbk("汤姆Ab"), gbk("汤姆aB")));
  // Only letter case is ignored; a trailing space makes another name.
  EXPECT_FALSE(SameUserName("tom", "tom "));
  EXPECT_FALSE(SameUserName("tom", "tim"));
  const std::vector<UserEntry> list{{"", ""}, {"anna", "x"}, {"Tom", "y"}};
  // The result is an index, or -1 for no match. 0 is a valid position, so callers must test for >=
  // 0 and not for non-zero.
  EXPECT_EQ(FindUser(list, "tom"), 2);
  EXPECT_EQ(FindUser(list, "ANNA"), 1);
  EXPECT_EQ(FindUser(list, "bob"), -1);
}

namespace {

// A name and whether it can be used, which depends on the folder "<name>_Folder" it has to give.
struct UserNameRow {
  QByteArray name;
  bool usable;
};

// The name and the 7 bytes of "_Folder" must fit in 255 bytes. "." and ".." are refused as names
// though "..." is allowed. The row with the NUL needs its explicit length 3, or the array would
// stop at the NUL and test plain "a".
const UserNameRow kUserNameRows[] = {
    {"tom", true},
    {gbk("学生 一"), true},
    {"a.b", true},
    {"...", true},
    {"", false},
    {".", false},
    {"..", false},
    {"a\\b", false},
    {"a/b", false},
    {"a\nb", false},
    {"a\rb", false},
    {QByteArray("a\0b", 3), false},
    {QByteArray(248, 'x'), true},  // 248 + "_Folder" = 255 bytes
    {QByteArray(249, 'x'), false},
    {QByteArray(82, 'x') + gbk("学"), true},  // 82 + 3 (UTF-8) + 7 = 92 bytes
    // Characters whose trail byte is 0x5C are names, not separators.
    {gbk("籠"), true},
    {gbk("王淺"), true},
    {gbk("禱") + "\\b", false},
    {gbk("礬") + "/b", false},
    // A last lead byte takes the "_" of "_Folder" as its trail byte.
    {"..\xfe", true},
};

}  // namespace

class UserNameRule : public ::testing::TestWithParam<UserNameRow> {};

TEST_P(UserNameRule, IsAFolderName) { EXPECT_EQ(IsUsableUserName(GetParam().name), GetParam().usable); }

INSTANTIATE_TEST_SUITE_P(UserNames, UserNameRule, ::testing::ValuesIn(kUserNameRows),
                         [](const ::testing::TestParamInfo<UserNameRow>& i) {
                           // GoogleTest takes only letters, digits and underscores in a test name,
                           // while these rows hold slashes, line breaks and even an empty name.
                           // The index is passed along to tell such rows apart.
                           return CaseName(i.index, i.param.name.toStdString());
                         });

TEST(UserNames, ChineseCharactersCountAsTheirUtf8Bytes) {
  // Characters count as they are stored on Linux: 83 Chinese characters are
  // 249 bytes in UTF-8, too long with "_Folder".
  QByteArray chinese;
  // 83 * 3 + 7 = 256 bytes, one too many, while 82 * 3 + 7 = 253 fits.
  for (int i = 0; i < 83; ++i) chinese += gbk("学");
  EXPECT_FALSE(IsUsableUserName(chinese));
  // left() counts code page bytes, 2 for each character, so this keeps 82 whole characters.
  EXPECT_TRUE(IsUsableUserName(chinese.left(82 * 2)));
}

TEST(Passwords, HashIsOneSaltedPrintableLineThatVerifies) {
  const QByteArray a = HashPassword(gbk("秘密pw"));
  const QByteArray b = HashPassword(gbk("秘密pw"));
  EXPECT_NE(a, b) << "salted";
  EXPECT_TRUE(a.startsWith("$argon2id$"));
  // The hash takes one line of user.inf, so a line break inside it would shift each pair after it.
  for (char c : a) EXPECT_TRUE(c >= 0x21 && c <= 0x7e) << int(c);
  EXPECT_TRUE(IsPasswordHash(a));
  EXPECT_TRUE(CheckPassword(a, gbk("秘密pw")));
  EXPECT_TRUE(CheckPassword(b, gbk("秘密pw")));
  EXPECT_FALSE(CheckPassword(a, gbk("秘密PW")));
  EXPECT_FALSE(CheckPassword(a, ""));
  // The stored line is not itself a password: a hash is verified and never compared as text.
  EXPECT_FALSE(CheckPassword(a, a));
}

TEST(Passwords, OtherLinesAreOldClearPasswords) {
  EXPECT_FALSE(IsPasswordHash("secret"));
  // The prefix alone does not make a hash; the rest of the line must be well formed too.
  EXPECT_FALSE(IsPasswordHash("$argon2id$not a hash"));
  EXPECT_TRUE(CheckPassword("secret", "secret"));
  EXPECT_FALSE(CheckPassword("secret", "Secret"));
  EXPECT_FALSE(CheckPassword("secret", "secret "));
  EXPECT_FALSE(CheckPassword("secret", "secre"));
  // A line that only looks like a hash is still compared byte for byte.
  EXPECT_TRUE(CheckPassword("$argon2id$not a hash", "$argon2id$not a hash"));
  // An empty line (a damaged file) lets nobody in, not even with an empty password.
  EXPECT_FALSE(CheckPassword("", ""));
  EXPECT_FALSE(CheckPassword("", "x"));
}

TEST(UserFileOnDisk, OpeningCreatesAMissingFileAndNeverTruncates) {
  TempLibrary lib;
  EXPECT_TRUE(ReadUserList("user.inf").empty());
  EXPECT_TRUE(lib.exists("user.inf"));
  EXPECT_EQ(lib.read("user.inf"), "");
  // The surplus line shows that reading leaves the file as it is: a rewrite from the parsed list
  // would lose it.
  lib.write("user.inf", "1\ntom\npw\ntrailing\n");
  ASSERT_EQ(ReadUserList("user.inf").size(), 1u);
  EXPECT_EQ(lib.read("user.inf"), "1\ntom\npw\ntrailing\n");
}

TEST(UserFileOnDisk, AddingRewritesEveryEntryHashed) {
  TempLibrary lib;
  // The count of 3 with two pairs gives an empty third entry, so anna lands at index 3.
  lib.write("user.inf", gbk("3\ntom\nclear1\n汤姆\n清楚\n"));  // one pair missing
  std::vector<UserEntry> written;
  ASSERT_EQ(AddUserToFile("user.inf", "anna", "new-pw", &written), AddUserResult::Added);
  const QByteArray text = lib.read("user.inf");
  EXPECT_FALSE(text.contains("clear1"));
  EXPECT_FALSE(text.contains(gbk("清楚")));
  EXPECT_FALSE(text.contains("new-pw"));
  EXPECT_TRUE(text.endsWith('\n'));
  EXPECT_FALSE(text.contains('\r'));

  // What is on disk now, read as the next run reads it.
  const std::vector<UserEntry> next = ReadUserList("user.inf");
  ASSERT_EQ(next.size(), 4u);
  EXPECT_EQ(next[0].name, "tom");
  EXPECT_EQ(next[1].name, gbk("汤姆"));
  EXPECT_EQ(next[2].name, "");
  EXPECT_EQ(next[2].password, "") << "an empty entry stays empty rather than becoming a hash of nothing";
  EXPECT_EQ(next[3].name, "anna");
  // Index 2 is left out because it is the empty entry, which has no password to hash.
  for (int i : {0, 1, 3}) EXPECT_TRUE(IsPasswordHash(next[i].password)) << i;
  EXPECT_TRUE(CheckPassword(next[0].password, "clear1"));
  EXPECT_TRUE(CheckPassword(next[1].password, gbk("清楚")));
  EXPECT_TRUE(CheckPassword(next[3].password, "new-pw"));
  EXPECT_FALSE(CheckPassword(next[3].password, "clear1"));
  ASSERT_EQ(written.size(), 4u);
  // Salting makes two hashes of one password differ, so equal lines mean the returned list is the
  // one that was stored.
  EXPECT_EQ(written[0].password, next[0].password);

  // A second rewrite keeps the hashes it finds.
  ASSERT_EQ(AddUserToFile("user.inf", "bob", "b", nullptr), AddUserResult::Added);
  const std::vector<UserEntry> third = ReadUserList("user.inf");
  ASSERT_EQ(third.size(), 5u);
  // Hashing a hash again would turn the old hash text into the password, and "clear1" would no
  // longer sign tom in.
  EXPECT_EQ(third[0].password, next[0].password);
}

TEST(UserFileOnDisk, AnExistingNameInAnyCaseLeavesTheFileAlone) {
  TempLibrary lib;
  lib.write("user.inf", "1\ntom\npw\n");
  EXPECT_EQ(AddUserToFile("user.inf", "TOM", "x"), AddUserResult::NameExists);
  // Even the clear password is left as it was, so a refused name causes no rewrite at all.
  EXPECT_EQ(lib.read("user.inf"), "1\ntom\npw\n");
}

// Adding means reading the list, extending it and writing it back. If two threads read the same
// list, the later write would wipe out the other's account, so all 4 * 2 = 8 names must be there
// at the end.
TEST(UserFileOnDisk, ConcurrentAddsLoseNoAccount) {
  TempLibrary lib;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value, since the loop changes it while the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < 2; ++i)
        AddUserToFile("user.inf", "u" + QByteArray::number(t) + "_" + QByteArray::number(i), "pw");
    });
  }
  for (auto& th : threads) th.join();
  const std::vector<UserEntry> all = ReadUserList("user.inf");
  ASSERT_EQ(all.size(), 8u);
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 2; ++i)
      EXPECT_GE(FindUser(all, "u" + QByteArray::number(t) + "_" + QByteArray::number(i)), 0) << t << i;
}

TEST(UserFileOnDisk, AFileThatCannotBeOpenedIsAFileError) {
  TempLibrary lib;
  lib.mkdir("user.inf");  // a folder where the file should be
  // Reading and adding both throw here, so an unreadable file cannot be mistaken for an empty
  // list.
  EXPECT_THROW(ReadUserList("user.inf"), FileError);
  EXPECT_THROW(AddUserToFile("user.inf", "tom", "pw"), FileError);
}

}  // namespace
