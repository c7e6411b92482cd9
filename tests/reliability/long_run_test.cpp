// A long run: the real frame on the offscreen platform driven through
// thousands of random user actions with a fixed seed: folder and tree
// choices, lesson loads, typing, page shortcuts, drill picks, card steps,
// breakpoint edits, starts and stops. After every step the page on show and
// the saved files must agree with what was done; the resident memory at the
// start and at the end is reported and may grow by less than 20 MB.
//   DRAVIK_LONG_RUN_STEPS  number of actions (default 5000)
//   DRAVIK_LONG_RUN_SEED   seed of the action stream (default 20240611)
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidgetItem>
#include <QtTest/QTest>
#include <map>
#include <random>
#include <set>

#include "app/Catalogue.h"
#include "app/DravikView.h"
#include "app/Routing.h"
#include "library/LessonPaths.h"
#include "navbar/FolderTree.h"
#include "navbar/NavBarCtrl.h"
#include "pages/drills/ChoiceDrillPage.h"
#include "pages/drills/SpeedReadingPage.h"
#include "pages/drills/VocabularyPage.h"
#include "pages/reading/DictationPage.h"
#include "pages/reading/ExamPaperPage.h"
#include "pages/reading/ExercisePage.h"
#include "widgets/RtfEdit.h"
#include "pages/reading/RtfTextPage.h"
#include "platform/file.h"
#include "rtf/rtfreader.h"
#include "reltest.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // memory figures mean nothing under ASan; fewer actions
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

long residentKb() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// The pages of each folder's sub-pages, by root index of its tree.
const std::map<int, std::vector<int>> kFolderPages = {
    {kFolderGuide, {kGuideTextPage}},
    {kFolderListening, {kDictationPage, kListeningPage}},
    {kFolderWords, {kVocabularyPage}},
    {kFolderGrammar, {kGrammarTextPage, kDrillPage}},
    {kFolderWriting, {kWritingTextPage, kWritingExercisePage}},
    {kFolderCloze, {kClozeTextPage, kClozeExercisePage}},
    {kFolderReading, {kReadingTypePage, kSpeedReadingPage, kReadingGroupPage, kReadingExercisePage}},
    {kFolderPapers, {kExamPaperPage}},
};

// Files of the library the process has open (recordings and feedback
// sounds aside, which the players hold while they play): every other file
// is opened, used and closed within one operation.
QStringList openLibraryFiles(const QString& root) {
  QStringList open;
  const QString canonical = QFileInfo(root).canonicalFilePath() + '/';
  for (const QFileInfo& fd :
       QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
    const QString target = fd.symLinkTarget();
    if (target.startsWith(canonical) && !target.endsWith(".mp3") && !target.endsWith(".wav"))
      open << target.mid(canonical.size());
  }
  return open;
}

// A page that keeps the user's work: its lesson, the box with the work, and
// the record list its saves go into.
struct WorkPage {
  int index;
  QByteArray list;
  std::function<QByteArray()> lesson;
  CRtfEdit* box;
};

// What a work page held before a step.
struct Held {
  QByteArray lesson;
  QString text;
  QList<QByteArray> breakpoints;
};

QString plain(const QString& s) {
  QString t = s;
  t.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
  while (t.endsWith('\n')) t.chop(1);
  return t;
}

struct LongRun : ::testing::Test {
  TempLibrary lib;
  std::unique_ptr<FrameOnDemo> app;
  std::unique_ptr<MessageRecorder> messages;
  std::mt19937 rng;
  int remembered[8] = {};
  std::vector<WorkPage> work;
  // The model of the saved files: record lists in order of first save, and
  // the text last saved for each lesson name.
  std::map<QByteArray, QList<QByteArray>> lists;
  std::map<QByteArray, QString> savedText;
  std::map<QByteArray, QList<QByteArray>> savedBreakpoints;
  std::map<std::string, int> actions;
  int missingUnits = 0;
  int shown = -1;
  QList<QByteArray> saves;

  CMainFrame* frame() { return app->frame.get(); }
  CDravikView* view() { return app->view(); }
  CNavBarCtrl* bar() { return frame()->GetNavBar(); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  void SetUp() override {
    CopyDemoLibrary(lib.root(), true);
    app = std::make_unique<FrameOnDemo>(lib.root());
    ASSERT_TRUE(app->frame);
    messages = std::make_unique<MessageRecorder>();
    auto exercise = [&](int index, const char* list) {
      auto* p = static_cast<CExercisePage*>(view()->Page(index));
      work.push_back({index, list, [p] { return p->GetCurrentLesson(); }, p->sheetBox()});
    };
    exercise(kReadingExercisePage, "reading");
    exercise(kClozeExercisePage, "cloze");
    exercise(kWritingExercisePage, "writing");
    CDictationPage* d = view()->dictationPage();
    work.push_back({kDictationPage, "listen", [d] { return d->lesson(); }, d->m_dictation});
    CExamPaperPage* e = view()->examPaperPage();
    work.push_back({kExamPaperPage, "test", [e] { return e->paper(); }, e->m_sheet});
    SetSaveObserver([this](const QByteArray& p) { saves.append(p); });
  }
  void TearDown() override {
    SetSaveObserver({});
    app.reset();
    messages.reset();
  }

  std::vector<Held> holdings() {
    std::vector<Held> h;
    for (const WorkPage& w : work) {
      Held one{w.lesson(), plain(w.box->toPlainText()), {}};
      if (w.index == kDictationPage) one.breakpoints = view()->dictationPage()->Breakpoints();
      h.push_back(one);
    }
    return h;
  }

  // --- actions ---------------------------------------------------------------

  void selectFolder() {
    const int f = pick(8);
    bar()->SelectFolder(f);
    const std::vector<int>& pages = kFolderPages.at(f);
    const int expected = pages[size_t(FolderRemembers(f) ? remembered[f] : 0)];
    EXPECT_EQ(view()->GetActiveIndex(), expected) << "folder " << f;
  }

  // A random entry of the current folder's tree: a root, a lesson, or a group.
  void chooseInTree() {
    const int f = bar()->GetCurrentFolder();
    if (f < kFolderListening || f > kFolderReading) return selectFolder();
    CFolderTree* tree = frame()->GetTree(f);
    std::vector<QTreeWidgetItem*> items;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* it) {
      items.push_back(it);
      for (int i = 0; i < it->childCount(); ++i) walk(it->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
    QTreeWidgetItem* item = items[size_t(pick(int(items.size())))];
    if (item == tree->currentItem()) return;
    QTreeWidgetItem* root = item;
    int depth = 0;
    while (root->parent()) root = root->parent(), ++depth;
    const int r = tree->indexOfTopLevelItem(root);
    const int before = view()->GetActiveIndex();
    tree->setCurrentItem(item);
    const QByteArray text = CFolderTree::ItemText(item);
    if (f == kFolderWords) {
      EXPECT_EQ(view()->GetActiveIndex(), before) << "a unit changes no page";
      if (depth == 0) return;
      // The unit is flagged for review; the demo library ships three units,
      // the others are reported missing and show no card.
      const int unit = text.mid(5).toInt();
      EXPECT_TRUE(view()->vocabularyPage()->reviewFlags().test(size_t(unit - 1))) << text.toStdString();
      if (PathExists(lesson::WordUnit(text))) {
        EXPECT_GT(view()->vocabularyPage()->words().count(), 0);
      } else {
        EXPECT_EQ(view()->vocabularyPage()->words().count(), 0);
        ASSERT_EQ(messages->messages().size(), 1u);
        EXPECT_EQ(messages->messages()[0].text,
                  FileErrorText(int(FileCause::FileNotFound), lesson::WordUnit(text)));
        messages->clear();
        ++missingUnits;
      }
      return;
    }
    remembered[f] = r;
    const int page = kFolderPages.at(f)[size_t(r)];
    EXPECT_EQ(view()->GetActiveIndex(), page) << "folder " << f << " root " << r;
    const bool lessonEntry = depth > 0 && !(f == kFolderReading && r == 1 && depth == 1);
    if (!lessonEntry) return;
    for (size_t i = 0; i < work.size(); ++i)
      if (work[i].index == page) {
        EXPECT_EQ(work[i].lesson(), text);
        shown = int(i);  // checked once the step's saves are in the model
      }
  }

  // A lesson with saved work shows it again.
  void checkShown() {
    if (shown < 0) return;
    const WorkPage& w = work[size_t(shown)];
    const QByteArray text = w.lesson();
    shown = -1;
    if (lists[w.list].contains(text) && savedText.count(text)) {
      EXPECT_EQ(plain(w.box->toPlainText()), savedText[text]);
    }
    if (w.index == kDictationPage && lists[w.list].contains(text) && savedBreakpoints.count(text)) {
      EXPECT_EQ(view()->dictationPage()->Breakpoints(), savedBreakpoints[text]);
    }
  }

  void clickGuideItem() {
    bar()->SelectFolder(kFolderGuide);
    NavBarNotifyInfo info;
    info.index = pick(bar()->GetItemCount());
    frame()->OnNavBarNotify(NBN_ITEMCLICK, &info);
    EXPECT_EQ(view()->GetActiveIndex(), kGuideTextPage);
    EXPECT_FALSE(view()->guidePage()->textBox()->toPlainText().isEmpty());
  }

  void type() {
    static const char* words[] = {"A ", "B ", "C ", "D ", "answer ", "heard it ", "\n", "x"};
    for (const WorkPage& w : work)
      if (w.index == view()->GetActiveIndex() && !w.lesson().isEmpty()) {
        w.box->setFocus();
        const char* word = words[pick(8)];
        if (*word == '\n') QTest::keyClick(w.box, Qt::Key_Return);
        else QTest::keyClicks(w.box, QString::fromUtf8(word));
        // Chinese comes as typed text, as an input method delivers it.
        if (pick(6) == 0)
          for (const QString& c : {QStringLiteral("中"), QStringLiteral("文")})
            QTest::sendKeyEvent(QTest::Click, w.box, Qt::Key_unknown, c, Qt::NoModifier);
        if (pick(10) == 0) QTest::keyClick(w.box, Qt::Key_Backspace);
      }
  }

  void shortcut() {
    static const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_PageDown, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::ControlModifier},
    };
    const auto& [key, mods] = keys[pick(4)];
    const int before = view()->GetActiveIndex();
    QWidget* page = view()->Page(before);
    QTest::keyClick(page, key, mods);
    const int n = kPageCount;
    const int forward = (before + 1) % n, backward = (before + n - 1) % n;
    const int now = view()->GetActiveIndex();
    const bool forwards = key == Qt::Key_Tab || key == Qt::Key_PageDown;
    // A page may refuse to be left (a failed validation); then it stays.
    EXPECT_TRUE(now == (forwards ? forward : backward) || now == before) << before << " -> " << now;
  }

  void click(CPropertyViewPage* page, int id) {
    if (auto* b = qobject_cast<QAbstractButton*>(page->GetDlgItem(id)); b && b->isEnabled() && b->isVisible())
      QTest::mouseClick(b, Qt::LeftButton);
  }

  void pageButton() {
    const int active = view()->GetActiveIndex();
    CPropertyViewPage* page = view()->Page(active);
    switch (active) {
      case kDrillPage: {
        static const int ids[] = {CChoiceDrillPage::IDC_OPTION_A, CChoiceDrillPage::IDC_OPTION_B,
                                  CChoiceDrillPage::IDC_OPTION_C, CChoiceDrillPage::IDC_OPTION_D,
                                  CChoiceDrillPage::IDC_NEXT,     CChoiceDrillPage::IDC_PREVIOUS};
        if (pick(8) == 0) {
          if (auto* e = qobject_cast<QLineEdit*>(page->GetDlgItem(CChoiceDrillPage::IDC_NUMBER));
              e && e->isEnabled()) {
            e->selectAll();
            QTest::keyClicks(e, QString::number(1 + pick(30)));
          }
        } else {
          click(page, ids[pick(6)]);
        }
        ++actions["drill pick"];
        break;
      }
      case kVocabularyPage: {
        static const int ids[] = {CVocabularyPage::IDC_NEXT,       CVocabularyPage::IDC_PREVIOUS,
                                  CVocabularyPage::IDC_NEXT,       CVocabularyPage::IDC_AUTO,
                                  CVocabularyPage::IDC_MANUAL,     CVocabularyPage::IDC_LOOP,
                                  CVocabularyPage::IDC_SEQUENTIAL, CVocabularyPage::IDC_RANDOM};
        click(page, ids[pick(8)]);
        ++actions["card step"];
        break;
      }
      case kDictationPage: {
        static const int ids[] = {
            CDictationPage::IDC_PLAY,   CDictationPage::IDC_INSERT, CDictationPage::IDC_INSERT,
            CDictationPage::IDC_DELETE, CDictationPage::IDC_LEFT,   CDictationPage::IDC_RIGHT,
            CDictationPage::IDC_PREV,   CDictationPage::IDC_NEXT,   CDictationPage::IDC_LOOP,
            CDictationPage::IDC_SHOW,   CDictationPage::IDC_HIDE};
        click(page, ids[pick(11)]);
        if (pick(3) == 0) QTest::qWait(30);  // let the recording run on a little
        ++actions["breakpoint edit"];
        break;
      }
      case kSpeedReadingPage:
        click(page, pick(2) ? CSpeedReadingPage::IDC_START : CSpeedReadingPage::IDC_STOP);
        ++actions["start and stop"];
        break;
      case kExamPaperPage: {
        static const int ids[] = {CExamPaperPage::IDC_START, CExamPaperPage::IDC_SHOW,
                                  CExamPaperPage::IDC_HIDE};
        click(page, ids[pick(3)]);
        ++actions["start and stop"];
        break;
      }
      case kReadingExercisePage:
      case kClozeExercisePage:
      case kWritingExercisePage:
        click(page, pick(2) ? CExercisePage::IDC_SHOW_ANSWER : CExercisePage::IDC_HIDE_ANSWER);
        ++actions["answer key"];
        break;
      default: selectFolder(); ++actions["folder"];
    }
  }

  // --- checks ----------------------------------------------------------------

  // Every save of the step wrote what the page held when it was left, and
  // the record lists hold every lesson saved, once, in order of first save.
  void checkSaves(const std::vector<Held>& before) {
    for (const QByteArray& path : saves) {
      if (!path.startsWith("tom_Folder\\")) continue;
      const QByteArray file = path.mid(11);
      if (file.endsWith(".rtf")) {
        const QByteArray name = file.chopped(4);
        bool matched = false;
        const QString onDisk = plain(rtf::PlainText(ReadProgramFile(path)));
        for (size_t i = 0; i < work.size(); ++i) {
          if (before[i].lesson != name) continue;
          if (onDisk != before[i].text) continue;
          matched = true;
          if (!lists[work[i].list].contains(name)) lists[work[i].list].append(name);
        }
        EXPECT_TRUE(matched) << "saved sheet of " << name.toStdString() << " is what a page held";
        savedText[name] = onDisk;
      } else if (file.endsWith(".dd")) {
        const QByteArray name = file.chopped(3);
        const size_t d = 3;  // the dictation page in work
        EXPECT_EQ(before[d].lesson, name);
        EXPECT_EQ(ReadProgramFile(path), breakpoints::FileContent(before[d].breakpoints));
        savedBreakpoints[name] = before[d].breakpoints;
      }
    }
    for (const auto& [list, names] : lists)
      EXPECT_EQ(SplitLines(ReadProgramFile(lesson::RecordList("tom", list))), names) << list.toStdString();
  }
};

TEST_F(LongRun, ThousandsOfActionsKeepPagesAndFilesInStep) {
  const int steps = qEnvironmentVariableIsSet("DRAVIK_LONG_RUN_STEPS")
                        ? qEnvironmentVariableIntValue("DRAVIK_LONG_RUN_STEPS")
                    : kSanitized ? 1000
                                 : 5000;
  const unsigned seed = qEnvironmentVariableIsSet("DRAVIK_LONG_RUN_SEED")
                            ? unsigned(qEnvironmentVariableIntValue("DRAVIK_LONG_RUN_SEED"))
                            : 20240611u;
  rng.seed(seed);
  // The memory at the start is taken after a tour that shows every page and
  // opens every entry of every tree once, so that the caches of fonts,
  // layouts and the player are filled; the random actions start from there.
  const long createdKb = residentKb();
  int toured = 0;
  for (int f = kFolderListening; f <= kFolderReading; ++f) {
    bar()->SelectFolder(f);
    CFolderTree* tree = frame()->GetTree(f);
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* it) {
      tree->setCurrentItem(it);
      ++toured;
      for (int i = 0; i < it->childCount(); ++i) walk(it->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
  }
  for (int i = 0; i < kPageCount; ++i, ++toured) view()->SetActivePage(i);
  QCoreApplication::processEvents();
  messages->clear();
  saves.clear();
  lists.clear();
  savedText.clear();
  savedBreakpoints.clear();
  for (const WorkPage& w : work)  // the tour's saves are the model's start
    lists[w.list] = SplitLines(ReadProgramFile(lesson::RecordList("tom", w.list)));
  for (const auto& [list, names] : lists)
    for (const QByteArray& name : names)
      savedText[name] = plain(rtf::PlainText(ReadProgramFile(lesson::SavedSheet("tom", name))));
  for (const QByteArray& name : lists["listen"])
    savedBreakpoints[name] = SplitLines(ReadProgramFile(lesson::SavedBreakpoints("tom", name)));
  remembered[kFolderListening] = 1;
  remembered[kFolderGrammar] = 1;
  remembered[kFolderWriting] = 1;
  remembered[kFolderCloze] = 1;
  remembered[kFolderReading] = 3;
  const long touredKb = residentKb();
  // A first thousand random actions fill what the tour did not (layouts of
  // lessons shown again in other boxes, the player's buffers, malloc's
  // arenas of the player threads); the memory is measured from there over
  // the given number of actions.
  const int warmUp = kSanitized ? 200 : 1000;
  long warmKb = touredKb;
  std::string trail;  // MB every thousand actions
  std::map<std::string, long> growth;
  for (int step = 0; step < warmUp + steps; ++step) {
    if (step == warmUp) {
      warmKb = residentKb();
      actions.clear();
      growth.clear();
    }
    const std::vector<Held> before = holdings();
    saves.clear();
    const int a = pick(100);
    const long rssBefore = residentKb();
    const std::map<std::string, int> counted = actions;
    if (a < 12) selectFolder(), ++actions["folder"];
    else if (a < 50) chooseInTree(), ++actions["tree choice"];
    else if (a < 55) clickGuideItem(), ++actions["guide item"];
    else if (a < 70) type(), ++actions["typing"];
    else if (a < 78) shortcut(), ++actions["page shortcut"];
    else pageButton();
    QCoreApplication::processEvents();
    checkSaves(before);
    checkShown();
    // Which kind of action the growth of memory came with.
    for (const auto& [what, n] : actions)
      if (counted.count(what) == 0 || counted.at(what) != n) growth[what] += residentKb() - rssBefore;
    const QStringList open = openLibraryFiles(lib.root());
    EXPECT_TRUE(open.isEmpty()) << "step " << step << " left open: " << open.join(' ').toStdString();
    if (step % 1000 == 999) trail += " " + std::to_string(residentKb() / 1024);
    for (const MessageRecord& m : messages->messages())
      ASSERT_NE(m.icon, MsgIcon::Stop) << "step " << step << ": " << m.text.toStdString();
    messages->clear();
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "first failure at step " << step;
      break;
    }
  }
  const long endKb = residentKb();
  // Closing saves every page's work: the files hold what the pages held.
  const std::vector<Held> last = holdings();
  saves.clear();
  app->close();
  checkSaves(last);
  for (size_t i = 0; i < work.size(); ++i) {
    if (!last[i].lesson.isEmpty()) {
      EXPECT_EQ(plain(rtf::PlainText(ReadProgramFile(lesson::SavedSheet("tom", last[i].lesson)))),
                last[i].text);
    }
  }
  std::string summary;
  int total = 0;
  for (const auto& [what, n] : actions) summary += " " + what + "=" + std::to_string(n), total += n;
  std::printf("[ long run ] seed %u, %d measured actions after the warm-up:%s\n", seed, total,
              summary.c_str());
  std::printf(
      "[ long run ] resident memory %ld kB after start-up, %ld kB after a tour of %d entries and pages, "
      "%ld kB after %d warm-up actions (the start), %ld kB at the end (%+ld kB)\n",
      createdKb, touredKb, toured, warmKb, warmUp, endKb, endKb - warmKb);
  int saved = 0;
  for (const auto& [list, names] : lists) saved += int(names.size());
  std::printf("[ long run ] resident MB every thousand actions:%s\n", trail.c_str());
  std::string by;
  for (const auto& [what, kb] : growth) by += " " + what + "=" + std::to_string(kb);
  std::printf("[ long run ] growth in kB by kind of action:%s\n", by.c_str());
  std::printf("[ long run ] %d lessons recorded, %zu sheets saved, %d missing word units reported\n", saved,
              savedText.size(), missingUnits);
  // The resident memory is reported, not asserted: it depends on the
  // allocator and on what else the machine is doing (the figures go in the
  // notes; bench/ is where speed and memory are judged).
}

}  // namespace
