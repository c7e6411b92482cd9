// The command line and the choice of the library the program opens.
#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/CommandLine.h"
#include "app/DravikApp.h"
#include "app/MainFrame.h"
#include "library/LibraryFolder.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "testutil.h"

namespace {

struct ArgsCase {
  QStringList args;
  CommandLine::Action action;
  QString library;
};

const ArgsCase kArgsCases[] = {
    {{}, CommandLine::Action::Run, ""},
    {{"/srv/cet4"}, CommandLine::Action::Run, "/srv/cet4"},
    {{"--help"}, CommandLine::Action::Help, ""},
    {{"-h"}, CommandLine::Action::Help, ""},
    {{"lib", "--version"}, CommandLine::Action::Version, ""},
    {{"-v"}, CommandLine::Action::Version, ""},
    {{"--library"}, CommandLine::Action::Wrong, ""},
    {{"a", "b"}, CommandLine::Action::Wrong, ""},
    {{"--", "-odd name"}, CommandLine::Action::Run, "-odd name"},
};

}  // namespace

class CommandLineArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineArgs, GiveTheActionAndTheLibrary) {
  const ArgsCase& c = GetParam();
  const CommandLine cl = ParseCommandLine(c.args);
  EXPECT_EQ(cl.action, c.action);
  if (c.action == CommandLine::Action::Run) EXPECT_EQ(cl.library, c.library);
  if (c.action == CommandLine::Action::Wrong) EXPECT_FALSE(cl.wrong.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineArgs, ::testing::ValuesIn(kArgsCases),
                         [](const ::testing::TestParamInfo<ArgsCase>& i) {
                           return CaseName(i.index, i.param.args.join(' ').toStdString());
                         });

TEST(CommandLine, NameAndVersion) {
  EXPECT_TRUE(ProgramNameAndVersion().startsWith("Dravik "));
  EXPECT_GT(ProgramNameAndVersion().size(), 7);
}

// The toolkit's options and their values are passed over before the window
// system starts; what is left is read as the program's own command line.
TEST(CommandLine, ToolkitOptionsArePassedOverBeforeTheToolkitStarts) {
  struct Case {
    QStringList args, rest;
  } cases[] = {
      {{"-platform", "offscreen", "/srv/cet4"}, {"/srv/cet4"}},
      {{"--style", "Fusion", "-reverse", "--bogus"}, {"--bogus"}},
      {{"-style=Fusion", "-qwindowtitle", "-x", "lib"}, {"lib"}},
      {{"-display", ":1", "-sync", "--version"}, {"--version"}},
      {{"--", "-platform", "x"}, {"--", "-platform", "x"}},
      {{"-", "-styles"}, {"-", "-styles"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithoutToolkitOptions(c.args), c.rest) << c.args.join(' ').toStdString();
}

// The program itself, with no display and no platform named: a wrong command
// line is refused with exit status 2 before the window system is asked for,
// and help and version are printed.
TEST(CommandLine, TheProgramAnswersWithoutADisplay) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
  struct Case {
    QStringList args;
    int code;
    const char* out;  // in standard output
    const char* err;  // in standard error
  } cases[] = {
      {{"--bogus"}, 2, "", "unknown option --bogus"},
      {{"-platform", "offscreen", "-x"}, 2, "", "unknown option -x"},
      {{"one", "two"}, 2, "", "only one library folder"},
      {{"--help"}, 0, "usage: dravik [LIBRARY]", ""},
      {{"-style", "Fusion", "--version"}, 0, "Dravik ", ""},
  };
  for (const Case& c : cases) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DRAVIK_PROGRAM), c.args);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    const std::string what = c.args.join(' ').toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
    EXPECT_EQ(p.exitCode(), c.code) << what << ": " << err.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.out))) << what << ": " << out.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << what << ": " << err.toStdString();
    if (c.code == 2) EXPECT_TRUE(err.contains("usage: dravik")) << what;
    // Nothing of the window system was tried.
    EXPECT_FALSE(err.contains("qt.qpa")) << what << ": " << err.toStdString();
  }
}

namespace {

// Settings, XDG data folders and the working directory of a test of its own.
class LibraryChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldCwd = QDir::currentPath();
    m_oldDataDirs = qgetenv("XDG_DATA_DIRS");
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_top.path() + "/config");
    qputenv("XDG_DATA_DIRS", (m_top.path() + "/share").toUtf8());
    qputenv("XDG_DATA_HOME", (m_top.path() + "/home-data").toUtf8());
    AppSettings::SetLastLibrary(QString());
    QDir().mkpath(empty());
    QDir::setCurrent(empty());
  }
  void TearDown() override {
    QDir::setCurrent(m_oldCwd);
    qputenv("XDG_DATA_DIRS", m_oldDataDirs);
    qputenv("XDG_DATA_HOME", m_oldDataHome);
    SetWorkFolder(QByteArray(), nullptr);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
  QString empty() const { return m_top.path() + "/empty"; }
  QString library(const QString& name) const {
    const QString p = m_top.path() + "/" + name;
    if (!QFileInfo::exists(p)) CopyDemoLibrary(p);
    return QFileInfo(p).canonicalFilePath();
  }
  // A folder dialog that answers in turn and records what it was told.
  FolderAsker asker(QStringList answers) {
    return [this, answers](const QString& explanation) mutable {
      m_told.append(explanation);
      return answers.isEmpty() ? QString() : answers.takeFirst();
    };
  }

  QTemporaryDir m_top;
  QStringList m_told;
  QString m_oldCwd;
  QByteArray m_oldDataDirs, m_oldDataHome;
};

}  // namespace

TEST_F(LibraryChoice, AGivenFolderIsOpenedWithoutAsking) {
  const QString lib = library("given");
  EXPECT_EQ(ChooseLibrary(lib, asker({})), lib);
  EXPECT_TRUE(m_told.isEmpty());
}

TEST_F(LibraryChoice, TheWorkingFolderThenTheLastLibraryThenTheInstalledDemo) {
  const QString last = library("last");
  const QString demo = library("share/dravik/demo");
  AppSettings::SetLastLibrary(last);
  // The working folder holds a library: it wins.
  const QString here = library("here");
  QDir::setCurrent(here);
  EXPECT_EQ(ChooseLibrary(QString(), asker({})), here);
  // From an empty folder: the library used last.
  QDir::setCurrent(empty());
  EXPECT_EQ(ChooseLibrary(QString(), asker({})), last);
  // The last library has gone: the installed demo under the XDG data folders.
  QDir(last).removeRecursively();
  EXPECT_EQ(ChooseLibrary(QString(), asker({})), demo);
  EXPECT_TRUE(m_told.isEmpty());
}

TEST_F(LibraryChoice, WithNoneTheFolderDialogIsAskedAndToldWhatALibraryHolds) {
  const QString lib = library("picked");
  EXPECT_EQ(ChooseLibrary(QString(), asker({empty(), lib})), lib);
  ASSERT_EQ(m_told.size(), 2);
  EXPECT_TRUE(m_told[0].isEmpty());
  EXPECT_TRUE(m_told[1].contains(QDir::toNativeSeparators(empty())));
  EXPECT_TRUE(m_told[1].contains("listen\\listen.txt"));
  EXPECT_TRUE(m_told[1].contains("test\\test.txt"));
  // Cancel: nothing to open.
  m_told.clear();
  EXPECT_EQ(ChooseLibrary(QString(), asker({})), QString());
  EXPECT_EQ(m_told.size(), 1);
}

TEST_F(LibraryChoice, OpeningALibraryMakesItTheWorkingFolderAndTheLastOne) {
  const QString lib = library("opened");
  CDravikApp app;
  ASSERT_TRUE(app.OpenStartLibrary(lib));
  EXPECT_EQ(QDir::currentPath(), lib);
  EXPECT_EQ(AppSettings::LastLibrary(), lib);
  // A writable library keeps every file in itself.
  EXPECT_TRUE(app.openedLibrary().workFolder.isEmpty());
  EXPECT_TRUE(WorkFolder().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(m_top.path() + "/home-data/dravik"));
}

TEST(LibraryFolder, DataFoldersOfTwoLibrariesNeverMeet) {
  QTemporaryDir top;
  QDir().mkpath(top.path() + "/a/demo");
  QDir().mkpath(top.path() + "/b/demo");
  const QString a = library::DataFolderFor(top.path() + "/a/demo");
  const QString b = library::DataFolderFor(top.path() + "/b/demo");
  EXPECT_NE(a, b);
  EXPECT_TRUE(QFileInfo(a).fileName().startsWith("demo-"));
  // The same library by another path names the same folder.
  EXPECT_EQ(library::DataFolderFor(top.path() + "/a/../a/demo"), a);
}

TEST_F(LibraryChoice, TheInstalledDemoIsReadInPlaceAndTheNoticeSaysOnceWhereWorkIsKept) {
  const QString demo = library("share/dravik/demo");
  qputenv("DRAVIK_SLIDE_DELAY_MS", "0");
  // The sign-in makes the user folder, as signing up does.
  CDravikApp::SetLoginHook([](QByteArray& name) {
    name = "tom";
    MakeFolder("tom_Folder");
    return true;
  });
  MessageRecorder messages;
  {
    CDravikApp app;
    ASSERT_TRUE(app.OpenStartLibrary(QString()));
    EXPECT_EQ(QDir::currentPath(), demo);
    const QString work = app.openedLibrary().workFolder;
    EXPECT_TRUE(work.startsWith(m_top.path() + "/home-data/dravik/libraries/demo-")) << work.toStdString();
    EXPECT_TRUE(app.openedLibrary().workFolderMade);
    ASSERT_TRUE(app.InitInstance());
    app.TellWhereWorkIsKept();
    auto* notice = app.mainFrame()->findChild<QMessageBox*>("workFolderNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_TRUE(notice->text().contains(QDir::toNativeSeparators(work)));
  }
  // The pages saved on closing, into the data folder; the demo is as installed.
  EXPECT_FALSE(QFileInfo::exists(demo + "/tom_Folder"));
  EXPECT_FALSE(QFileInfo::exists(demo + "/user.inf") && QFileInfo(demo + "/user.inf").size() > 0);
  {
    CDravikApp app;
    ASSERT_TRUE(app.OpenStartLibrary(QString()));
    EXPECT_FALSE(app.openedLibrary().workFolderMade);
    ASSERT_TRUE(app.InitInstance());
    app.TellWhereWorkIsKept();
    EXPECT_EQ(app.mainFrame()->findChild<QMessageBox*>("workFolderNotice"), nullptr);
  }
  CDravikApp::SetLoginHook({});
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_TRUE(QFileInfo(m_top.path() + "/home-data/dravik/libraries").isDir());
}
