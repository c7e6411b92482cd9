/*
 * Builds the navigation catalogue as plain data from string ids and the library's index lists.
 * ReadCatalogue appends the folders one after another, and their positions must agree with
 * CatalogueFolderIndex, so a folder can be moved only together with that enum. The local helpers
 * cover plain trees, while the icon folders, the unit names and the speed groups are filled by
 * hand.
 */
#include "app/Catalogue.h"

#include "library/IndexList.h"
#include "library/LessonPaths.h"
#include "platform/codepage.h"
#include "platform/strings.h"

namespace {

CatalogueRoot root(int captionId, const QByteArray& list) {
  CatalogueRoot r;
  r.captionId = captionId;
  if (!list.isEmpty()) r.entries = ReadIndexList(list);
  return r;
}

CatalogueFolder tree(int captionId, QList<CatalogueRoot> roots) {
  CatalogueFolder f;
  f.captionId = captionId;
  f.isTree = true;
  f.roots = std::move(roots);
  return f;
}

}  // namespace

Catalogue ReadCatalogue() {
  using namespace lesson;
  Catalogue c;

  CatalogueFolder guide;
  guide.captionId = 61212;
  // Pairs of string id and image index, in display order, which is not the order of the ids: 61221
  // comes fifth.
  const int guideItems[8][2] = {{61213, 0}, {61214, 1}, {61215, 2}, {61216, 3},
                                {61221, 0}, {61219, 1}, {61217, 2}, {61222, 3}};
  // Each caption is also the lesson name in the guide folder, in GBK.
  for (const auto& gi : guideItems) guide.items.append({cp936::fromText(LoadString(gi[0])), gi[1]});
  c.folders.append(guide);

  c.folders.append(tree(61227, {root(61236, kDictationList), root(61237, kExtensiveList)}));

  CatalogueRoot first;
  first.captionId = 61224;
  first.entries = UnitNames();
  c.folders.append(tree(61223, {first}));

  c.folders.append(tree(61228, {root(61241, kGrammarKnowledgeList), root(61242, kGrammarTestList)}));
  c.folders.append(tree(61233, {root(61244, kWritingGuideList), root(61245, kWritingSampleList)}));
  c.folders.append(tree(61231, {root(61246, kClozeGuideList), root(61247, kClozeTestList)}));

  CatalogueRoot speed;
  speed.captionId = 61239;
  // A line here both names a group and gives the path of its sub-list, so a name without that file
  // fails the whole read.
  for (const QByteArray& g : ReadIndexList(kReadingSpeedList))
    speed.groups.append({g, ReadIndexList(SpeedSubList(g))});
  c.folders.append(tree(61229, {root(61238, kReadingTypeList), speed, root(61240, kReadingGroupList),
                                root(61243, kReadingTestList)}));

  CatalogueFolder papers;
  papers.captionId = 61234;
  const QList<QByteArray> lines = ReadIndexList(kPaperList);
  // Images run 1, 2, 3, 0 and repeat: the first paper gets 1, the fourth 0.
  for (int i = 0; i < lines.size(); ++i) papers.items.append({lines[i], (i + 1) % 4});
  c.folders.append(papers);
  return c;
}

QList<QByteArray> ReadReviewEntries(const QByteArray& path) {
  QList<QByteArray> out;
  // A blank line is kept as the bare entry "Vexa_", so entry i still stands for line i.
  for (const QByteArray& x : ReadIndexList(path)) out.append("Vexa_" + x);
  return out;
}
