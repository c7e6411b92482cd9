#pragma once
// Helpers of the drill-page tests: a page hosted in a real page view with a
// signed-in user, a frame that records review branches, and small files.
#include <QByteArray>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "library/Session.h"
#include "pages/drills/ReviewBranchHost.h"
#include "pages/framework/PropertyView.h"
#include "testutil.h"

// The main frame as far as the pages see it: the top window above the view,
// which appends a review branch for each call.
class FrameForPages : public QWidget, public IReviewBranchHost {
 public:
  void AddReviewBranch(const QByteArray& path) override { branches.push_back(path); }
  std::vector<QByteArray> branches;
};

// A frame with a view that shows the given page, the user signed in as
// userName (GBK). The page is owned by the view's window tree.
struct PageHost {
  explicit PageHost(const QByteArray& userName = QByteArray());
  FrameForPages frame;
  CSession doc;
  CPropertyView* view = nullptr;
  // Adds page to the view, shows the frame and runs the view's initial update.
  void Add(class CPropertyViewPage* page, bool initialUpdate = true);
};

// A short silent WAV file (16-bit mono), long enough to be still playing
// when a test looks.
QByteArray SilentWav(int milliseconds = 1500);

// Sounds play to mpv's null output, also when the test runs outside CTest.
void UseNullAudio();

// Keeps a grab of w as <name>.png in DRAVIK_SHOTS_DIR when it is set.
void SaveGrab(QWidget* w, const QString& name);
