#include <gtest/gtest.h>

#include "app/Catalogue.h"
#include <QFile>

#include "platform/file.h"
#include "testutil.h"

namespace {
// Every index list of the library, each with one entry, and one speed group.
void writeMinimalLibrary(const TempLibrary& lib) {
  const char* lists[] = {"listen/listen.txt", "listen/Extensive.txt", "grammar/knowledge.txt",
                         "grammar/TEST.txt",  "writing/guider.tst",   "writing/sample.tst",
                         "cloze/guider.tst",  "cloze/test.tst",       "reading/type.tst",
                         "reading/group.tst", "reading/tt.tst",       "test/test.txt"};
  for (const char* l : lists) lib.write(l, QByteArray("entry of ") + l + "\r\n");
  lib.write("reading/speed.txt", gbk("第一组\r\n第二组"));
  lib.write(QString::fromUtf8("reading/第一组.txt"), "s1\r\ns2\r\n");
  lib.write(QString::fromUtf8("reading/第二组.txt"), "");
}
}  // namespace

TEST(Catalogue, EightFoldersInOrderWithTheirEntries) {
  TempLibrary lib;
  writeMinimalLibrary(lib);
  QByteArray papers;
  for (int i = 0; i < 6; ++i) papers += "paper " + QByteArray::number(i) + "\n";
  lib.write("test/test.txt", papers);
  const Catalogue c = ReadCatalogue();
  ASSERT_EQ(c.folders.size(), 8);
  const int captions[8] = {61212, 61227, 61223, 61228, 61233, 61231, 61229, 61234};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.folders[i].captionId, captions[i]);
  // The guide items: the captions are the lesson names.
  ASSERT_EQ(c.folders[0].items.size(), 8);
  EXPECT_EQ(c.folders[0].items[0].caption, gbk("日程安排"));
  EXPECT_EQ(c.folders[0].items[4].caption, gbk("作文"));
  EXPECT_EQ(c.folders[0].items[4].image, 0);
  EXPECT_EQ(c.folders[0].items[7].image, 3);
  // Past papers: images (i + 1) mod 4.
  ASSERT_EQ(c.folders[7].items.size(), 6);
  const int images[6] = {1, 2, 3, 0, 1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.folders[7].items[i].image, images[i]);
  // The words tree has only "初记" with the 93 units before any user data.
  ASSERT_EQ(c.folders[2].roots.size(), 1);
  EXPECT_EQ(c.folders[2].roots[0].entries.size(), 93);
  EXPECT_EQ(c.folders[2].roots[0].entries.first(), "Vexa_1");
  // The reading tree: four roots; speed training holds the groups and their lessons.
  ASSERT_EQ(c.folders[6].roots.size(), 4);
  const CatalogueRoot& speed = c.folders[6].roots[1];
  EXPECT_EQ(speed.captionId, 61239);
  ASSERT_EQ(speed.groups.size(), 2);
  EXPECT_EQ(speed.groups[0].name, gbk("第一组"));
  EXPECT_EQ(speed.groups[0].entries, (QList<QByteArray>{"s1", "s2"}));
  EXPECT_TRUE(speed.groups[1].entries.isEmpty());
  EXPECT_EQ(c.folders[6].roots[3].entries, QList<QByteArray>{"entry of reading/tt.tst"});
}

TEST(Catalogue, AnyMissingListFailsTheWholeCatalogue) {
  const char* lists[] = {"listen/listen.txt", "grammar/TEST.txt", "reading/speed.txt", "test/test.txt"};
  for (const char* missing : lists) {
    TempLibrary lib;
    writeMinimalLibrary(lib);
    ASSERT_TRUE(QFile::remove(lib.root() + "/" + missing));
    EXPECT_THROW(ReadCatalogue(), FileError) << missing;
  }
  // A sub-list that does not exist is an error like a missing index list.
  TempLibrary lib;
  writeMinimalLibrary(lib);
  ASSERT_TRUE(QFile::remove(lib.root() + QString::fromUtf8("/reading/第二组.txt")));
  EXPECT_THROW(ReadCatalogue(), FileError);
}

TEST(Catalogue, ReviewEntriesArePrefixed) {
  TempLibrary lib;
  lib.write("u_Folder/renew.txt", "3\n12\n");
  EXPECT_EQ(ReadReviewEntries("u_Folder\\renew.txt"), (QList<QByteArray>{"Vexa_3", "Vexa_12"}));
  EXPECT_THROW(ReadReviewEntries("u_Folder\\none.txt"), FileError);
}
