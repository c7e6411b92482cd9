#pragma once
// What the vocabulary page needs of the main frame: a review branch in the
// words tree, filled from the user's review list at path.
#include <QByteArray>

class IReviewBranchHost {
 public:
  virtual void AddReviewBranch(const QByteArray& path) = 0;

 protected:
  ~IReviewBranchHost() = default;
};
