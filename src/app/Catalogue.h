#pragma once
// The navigation catalogue as data: the eight folders of the bar, the guide
// and past-paper items and the roots and entries of the six lesson trees,
// read from the library's index lists in the order the main frame builds
// them. Building the widgets from it is the frame's job.
#include <QByteArray>
#include <QList>

struct CatalogueItem {
  QByteArray caption;  // GBK; also the lesson name
  int image = 0;
};

struct CatalogueGroup {
  QByteArray name;  // a group node of the speed-training branch
  QList<QByteArray> entries;
};

struct CatalogueRoot {
  int captionId = 0;  // string id of the root's caption
  QList<QByteArray> entries;
  QList<CatalogueGroup> groups;  // only the speed-training root has groups
};

struct CatalogueFolder {
  int captionId = 0;  // string id of the folder's caption
  bool isTree = false;
  QList<CatalogueItem> items;  // icon folders
  QList<CatalogueRoot> roots;  // tree folders
};

struct Catalogue {
  QList<CatalogueFolder> folders;  // in folder index order, 0 to 7
};

// Folder indices of the bar, fixed by the order of appending.
enum CatalogueFolderIndex {
  kFolderGuide = 0,
  kFolderListening = 1,
  kFolderWords = 2,
  kFolderGrammar = 3,
  kFolderWriting = 4,
  kFolderCloze = 5,
  kFolderReading = 6,
  kFolderPapers = 7,
};

// Reads every index list and sub-list. A list that cannot be opened throws
// FileError (start-up then fails).
Catalogue ReadCatalogue();

// The entries of a review list: "Vexa_" + each line, in file order. A
// missing file throws FileError.
QList<QByteArray> ReadReviewEntries(const QByteArray& path);
