/*
 * Drives the login dialog through its real widgets and checks what the user sees, what lands in
 * user.inf and which name the caller gets back. Scripts run inside the dialog's own event loop,
 * and the test sees the result only after that loop has ended. The user file is therefore written
 * before run(), because the dialog has already read it when the script starts. Several tests call
 * run() more than once against the same temporary library, so a later run meets the accounts and
 * folders an earlier one left. The last test compares pixels of the painted dialog instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "library/LessonPaths.h"
#include "widgets/Gradient.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "splash/FadeSplash.h"
#include "login_script.h"
#include "testutil.h"
#include "widgets/BalloonWnd.h"
#include "users/LoginDlg.h"
#include "users/UserFile.h"

namespace {

// GoogleTest builds a new Login for each test, so the library and userName start afresh. The
// environment variable and the balloon belong to the whole process, which is why TearDown has to
// reset them.
class Login : public ::testing::Test {
 protected:
  // Without this variable SplashWaitMs() answers 2000, and that would apply to each dialog opened
  // here.
  void SetUp() override { qputenv("DRAVIK_SPLASH_WAIT_MS", "0"); }
  // A balloon left on screen would make the dialog of the next test drop its first error, so it is
  // closed even when a test has failed.
  void TearDown() override {
    closeBalloon();
    qunsetenv("DRAVIK_SPLASH_WAIT_MS");
  }
  // Closing may need the event loop to finish, so this keeps events running for up to 2000 ms
  // until no balloon is shown. With no balloon up, the condition holds at once.
  static void closeBalloon() {
    if (CBalloonWnd* b = CBalloonWnd::Current()) b->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return !CBalloonWnd::IsShown(); }, 2000));
  }

  // Runs the dialog modally; script works it from inside its event loop.
  // A dialog still open when the script ends is cancelled.
  int run(const std::function<void(CLoginDlg&)>& script) { return RunLoginDialog(userName, script); }

  // Sets the text without key events, so Enter handling plays no part and the focus stays where
  // the test put it. The arguments are UTF-8, while user.inf and userName hold code page 936
  // bytes.
  static void type(CLoginDlg& d, const char* nameUtf8, const char* passwordUtf8) {
    d.userBox()->setEditText(QString::fromUtf8(nameUtf8));
    d.passwordBox()->setText(QString::fromUtf8(passwordUtf8));
  }

  // The balloon now on screen must show text (string id) pointing at control.
  static void expectBalloonAt(CLoginDlg& d, QWidget* control, int stringId) {
    CBalloonWnd* b = CBalloonWnd::Current();
    // A failed ASSERT leaves only this helper; the script that called it carries on.
    ASSERT_NE(b, nullptr) << "no balloon for string " << stringId;
    // The balloon keeps its text as code page bytes, so the loaded string is converted before the
    // two are compared.
    EXPECT_EQ(b->text(), cp936::fromText(LoadString(stringId)));
    EXPECT_TRUE(b->above());
    // The dialog's focus (the offscreen platform may leave another window
    // active, so ask the dialog rather than the application).
    EXPECT_TRUE(d.focusWidget() == control ||
                (control == d.userBox() && d.focusWidget() == d.userBox()->lineEdit()))
        << "the focus moves to the control first";
    const QPoint tl = control->mapToGlobal(QPoint(0, 0));
    // The centre is half the sum of the two edges, in whole pixels: a control at x = 100 that is
    // 51 wide gives (100 + 151) / 2 = 125.
    const int cx = (tl.x() + tl.x() + control->width()) / 2;
    const int cy = (tl.y() + tl.y() + control->height()) / 2;
    // The length counts bytes, not characters: a Chinese character is 2 and a Latin letter 1. The
    // extent is computed from this count, so a count of characters would give another rectangle
    // for Chinese text.
    const qint64 bytes = cp936::fromText(LoadString(stringId)).size();
    const BalloonExtent e = ComputeBalloonExtent(cx, cy, d.clientRect().width(), d.baseUnits().width() + 5,
                                                 d.baseUnits().height(), bytes, true);
    EXPECT_EQ(b->geometry(), e.rect);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 for the edge below it. A
    // centre above the top of the screen counts as 0.
    EXPECT_EQ(b->geometry().bottom() + 1, std::max(0, cy)) << "the tail's tip on the control's centre";
  }

  TempLibrary lib;
  // The dialog gets this by reference. It starts non-empty so that a cancelled run that clears it
  // fails just like one that overwrites it.
  QByteArray userName = "previous";
};

TEST_F(Login, AMissingFileGivesAnEmptyListAndAnyNameIsRefused) {
  const int r = run([&](CLoginDlg& d) {
    EXPECT_EQ(d.userCount(), 0);
    EXPECT_EQ(d.userBox()->count(), 0);
    EXPECT_TRUE(d.userBox()->currentText().isEmpty());
    // With no entries no name can match, so a typed name gets the "choose" message and not the one
    // for an empty name.
    type(d, "tom", "pw");
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    expectBalloonAt(d, d.userBox(), IDS_CHOOSE_USER);
    EXPECT_TRUE(d.isVisible());
  });
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_EQ(userName, "previous");
  EXPECT_TRUE(lib.exists("user.inf")) << "opened with create";
}

TEST_F(Login, SignsInIgnoringCaseWithTheNameAsTyped) {
  // The file is a count line, then a name line and a password line for each user. These passwords
  // are in the old clear form, which still signs in.
  lib.write("user.inf", "2\nanna\nsecret\ntom\npw\n");
  const int r = run([&](CLoginDlg& d) {
    // A failed ASSERT ends only this lambda. RunLoginDialog then cancels the open dialog, so the
    // test fails instead of hanging in DoModal.
    ASSERT_EQ(d.userBox()->count(), 2);
    EXPECT_EQ(d.userBox()->itemText(0), "anna");
    EXPECT_EQ(d.userBox()->itemText(1), "tom");
    type(d, "TOM", "pw");
    // A successful click hides the dialog, so the cancel that follows the script is skipped and
    // IDOK survives.
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(userName, "TOM");
}

TEST_F(Login, RefusalsShowTheirBalloonAtTheirControl) {
  lib.write("user.inf", gbk("2\ntom\npw\n汤姆\n密码\n"));
  const int r = run([&](CLoginDlg& d) {
    // One refused click: what is typed, the button pressed, and the control and message the
    // balloon must show. The table is built inside the script because its pointers belong to this
    // dialog.
    struct Step {
      const char* name;
      const char* password;
      CEmbossButton* button;
      QWidget* control;
      int message;
    };
    // The same empty password is "wrong" when signing in but "empty" when signing up. "密" is only
    // the first half of the stored "密码" and must not pass, and "Tom" collides with the listed
    // "tom".
    const std::vector<Step> steps{
        {"", "pw", d.okButton(), d.userBox(), IDS_EMPTY_USER},
        {"nobody", "pw", d.okButton(), d.userBox(), IDS_CHOOSE_USER},
        {"tom", "wrong", d.okButton(), d.passwordBox(), IDS_WRONG_PASSWORD},
        {"tom", "", d.okButton(), d.passwordBox(), IDS_WRONG_PASSWORD},
        {"汤姆", "密", d.okButton(), d.passwordBox(), IDS_WRONG_PASSWORD},
        {"", "pw", d.newUserButton(), d.userBox(), IDS_EMPTY_USER},
        {"Tom", "pw", d.newUserButton(), d.userBox(), IDS_USER_EXISTS},
        {"anna", "", d.newUserButton(), d.passwordBox(), IDS_EMPTY_PASSWORD},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(s.name) + "/" + s.password + "/" + std::to_string(s.message));
      // Start with the focus elsewhere, so the move to the control shows.
      d.cancelButton()->setFocus();
      type(d, s.name, s.password);
      QTest::mouseClick(s.button, Qt::LeftButton);
      expectBalloonAt(d, s.control, s.message);
      EXPECT_TRUE(d.isVisible());
      // Without this the next step would find the old balloon, since an error raised while one is
      // shown is dropped.
      closeBalloon();
    }
  });
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_EQ(userName, "previous");
  EXPECT_EQ(lib.read("user.inf"), gbk("2\ntom\npw\n汤姆\n密码\n")) << "refusals change nothing";
  // "anna" is the one unlisted name tried with the new-user button, so a folder made too early
  // would show here.
  EXPECT_FALSE(lib.exists("anna_Folder"));
}

TEST_F(Login, ASecondErrorWhileTheFirstBalloonIsShownIsDropped) {
  run([&](CLoginDlg& d) {
    type(d, "", "");
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    type(d, "nobody", "");
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    ASSERT_NE(CBalloonWnd::Current(), nullptr);
    // "nobody" would have raised IDS_CHOOSE_USER, so the first text proves that the second error
    // did not replace it.
    EXPECT_EQ(CBalloonWnd::Current()->text(), cp936::fromText(LoadString(IDS_EMPTY_USER)));
    // Once it has closed by itself, the next error shows normally.
    EXPECT_EVENTUALLY(!CBalloonWnd::IsShown());
    // The boxes still hold "nobody", so the same click now brings up the message that was dropped
    // before.
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    ASSERT_NE(CBalloonWnd::Current(), nullptr);
    EXPECT_EQ(CBalloonWnd::Current()->text(), cp936::fromText(LoadString(IDS_CHOOSE_USER)));
  });
}

TEST_F(Login, ANewUserGetsAFolderAHashedEntryAndSignsInNextTime) {
  // tom's password is in the clear on purpose: adding another user must hash it along the way.
  lib.write("user.inf", "1\ntom\nclear-pw\n");
  int r = run([&](CLoginDlg& d) {
    type(d, "学生Anna", "新密码");
    QTest::mouseClick(d.newUserButton(), Qt::LeftButton);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(userName, gbk("学生Anna"));
  EXPECT_TRUE(lib.exists(QString::fromUtf8("学生Anna_Folder")));
  const QByteArray text = lib.read("user.inf");
  // The count has gone from 1 to 2, and tom keeps his place ahead of the new user.
  EXPECT_TRUE(text.startsWith("2\ntom\n$argon2id$")) << text.toStdString();
  EXPECT_FALSE(text.contains("clear-pw"));
  EXPECT_FALSE(text.contains(gbk("新密码")));

  // The next run: both the new user and the old one (now hashed) sign in.
  userName.clear();
  r = run([&](CLoginDlg& d) {
    EXPECT_EQ(d.userBox()->count(), 2);
    // The small "a" differs from the stored "Anna", so Latin letters match in any case beside
    // Chinese characters too.
    type(d, "学生anna", "新密码");
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(userName, gbk("学生anna"));
  r = run([&](CLoginDlg& d) {
    type(d, "tom", "clear-pw");
    // Enter in the password box takes the place of the OK click here.
    QTest::keyClick(d.passwordBox(), Qt::Key_Return);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(userName, "tom");
}

TEST_F(Login, TomAndTOMShareOneUserFolder) {
  // No user.inf exists yet, so this sign-up has to create the file as well as tom_Folder.
  int r = run([&](CLoginDlg& d) {
    type(d, "tom", "pw");
    QTest::mouseClick(d.newUserButton(), Qt::LeftButton);
  });
  ASSERT_EQ(r, IDOK);
  r = run([&](CLoginDlg& d) {
    type(d, "TOM", "pw");
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
  });
  ASSERT_EQ(r, IDOK);
  EXPECT_EQ(userName, "TOM");
  // The pages compose the folder from the name as signed in; on disk it is
  // the folder made for tom.
  EXPECT_EQ(MapPath(lesson::UserFile(userName, "renew.txt")).native, "tom_Folder/renew.txt");
  EXPECT_FALSE(lib.exists("TOM_Folder"));
}

TEST_F(Login, ANameThatCannotBeAFolderDoesNothingVisible) {
  lib.write("user.inf", "1\ntom\npw\n");
  lib.write("cy_Folder", "a file where the folder would go");
  // Records message boxes, so the empty list checked below rules them out as well as balloons.
  MessageRecorder messages;
  run([&](CLoginDlg& d) {
    // The first four are names that IsUsableUserName rejects. "cy" is an ordinary name, blocked
    // only by the plain file that lies where cy_Folder would go.
    for (const char* name : {"a/b", "a\\b", "..", ".", "cy"}) {
      SCOPED_TRACE(name);
      type(d, name, "pw");
      QTest::mouseClick(d.newUserButton(), Qt::LeftButton);
      EXPECT_TRUE(d.isVisible());
      EXPECT_FALSE(CBalloonWnd::IsShown());
    }
  });
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_EQ(userName, "previous");
  EXPECT_EQ(lib.read("user.inf"), "1\ntom\npw\n");
  EXPECT_FALSE(lib.exists("a"));
  EXPECT_FALSE(lib.exists(".._Folder"));
  EXPECT_EQ(lib.read("cy_Folder"), "a file where the folder would go");
}

// A sign-up cut short after making the folder leaves a folder without an
// account; signing up that name again takes the folder over with what it
// holds, also when it was made in another letter case.
TEST_F(Login, ASignUpAfterAnInterruptedOneTakesTheFolderOver) {
  lib.write("user.inf", "1\ntom\npw\n");
  // The folder has a capital B and the sign-up below uses "bob", so it is found only if letter
  // case is ignored.
  lib.mkdir("Bob_Folder");
  lib.write("Bob_Folder/reading.tst", "L1\n");
  lib.write("Bob_Folder/L1.rtf", "{\\rtf1 work\\par}");
  MessageRecorder messages;
  const int r = run([&](CLoginDlg& d) {
    type(d, "bob", "pw2");
    QTest::mouseClick(d.newUserButton(), Qt::LeftButton);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(userName, "bob");
  EXPECT_TRUE(messages.messages().empty());
  const std::vector<UserEntry> users = ParseUserList(lib.read("user.inf"));
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[1].name, "bob");
  // The stored line is a salted hash that differs from run to run, so it can only be verified, not
  // compared with a fixed text.
  EXPECT_TRUE(CheckPassword(users[1].password, "pw2"));
  EXPECT_EQ(lib.read("Bob_Folder/reading.tst"), "L1\n");
  EXPECT_EQ(lib.read("Bob_Folder/L1.rtf"), "{\\rtf1 work\\par}");
  EXPECT_FALSE(lib.exists("bob_Folder"));
  // The name exists now: a second sign-up is refused as before.
  run([&](CLoginDlg& d) {
    type(d, "BOB", "pw3");
    QTest::mouseClick(d.newUserButton(), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    ASSERT_NE(CBalloonWnd::Current(), nullptr);
    EXPECT_EQ(CBalloonWnd::Current()->text(), cp936::fromText(LoadString(IDS_USER_EXISTS)));
    d.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(ParseUserList(lib.read("user.inf")).size(), 2u);
}

TEST_F(Login, AShortFileListsEmptyEntries) {
  // The count line promises 3 users but only one pair follows. The two missing ones become empty
  // rows, so the box still has as many rows as userCount().
  lib.write("user.inf", "3\ntom\npw\n");
  run([&](CLoginDlg& d) {
    EXPECT_EQ(d.userCount(), 3);
    ASSERT_EQ(d.userBox()->count(), 3);
    EXPECT_EQ(d.userBox()->itemText(0), "tom");
    EXPECT_EQ(d.userBox()->itemText(1), "");
    EXPECT_EQ(d.userBox()->itemText(2), "");
  });
}

TEST_F(Login, EnterMovesOnFromTheNameAndSignsInFromThePassword) {
  lib.write("user.inf", "1\ntom\npw\n");
  const int r = run([&](CLoginDlg& d) {
    d.userBox()->setFocus();
    // The combo box hands its focus to its line edit, and that may take a turn of the event loop.
    EXPECT_EVENTUALLY(d.userBox()->lineEdit()->hasFocus());
    QTest::keyClicks(d.userBox()->lineEdit(), "tom");
    QTest::keyClick(d.userBox()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible()) << "Enter in the name box does not sign in";
    EXPECT_EQ(d.userBox()->count(), 1) << "nor does it add to the list";
    EXPECT_EQ(d.userBox()->currentText(), "tom");
    EXPECT_EQ(d.focusWidget(), d.passwordBox());
    QTest::keyClicks(d.passwordBox(), "pw");
    // Key_Enter is the keypad key and Key_Return the main one; the name box above got Key_Return,
    // so both are covered.
    QTest::keyClick(d.passwordBox(), Qt::Key_Enter);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(userName, "tom");
}

TEST_F(Login, EnterOnAButtonPressesThatButton) {
  lib.write("user.inf", "1\ntom\npw\n");
  const int r = run([&](CLoginDlg& d) {
    // The name and password are valid, so if Enter were taken as OK the run would end with IDOK
    // and "tom".
    type(d, "tom", "pw");
    d.cancelButton()->setFocus();
    QTest::keyClick(d.cancelButton(), Qt::Key_Return);
  });
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_EQ(userName, "previous");
}

TEST_F(Login, TheCloseBoxCancels) {
  const int r = run([&](CLoginDlg& d) {
    ASSERT_NE(d.closeBox(), nullptr);
    QTest::mouseClick(d.closeBox(), Qt::LeftButton);
  });
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_EQ(userName, "previous");
}

TEST_F(Login, AnUnreadableUserFileIsReportedAndTheDialogGoesOn) {
  lib.mkdir("user.inf");  // cannot be opened as a file, nor rewritten
  MessageRecorder messages;
  const int r = run([&](CLoginDlg& d) {
    // This message was raised while the dialog read its list, before the script began; the sign-up
    // below adds the second.
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(d.userCount(), 0);
    type(d, "anna", "pw");
    QTest::mouseClick(d.newUserButton(), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()) << "a failed rewrite keeps the dialog open";
  });
  EXPECT_EQ(r, IDCANCEL);
  ASSERT_EQ(messages.messages().size(), 2u);
  EXPECT_EQ(messages.messages()[1].icon, MsgIcon::Stop);
  EXPECT_EQ(userName, "previous") << "the document keeps its user when no account was made";
  EXPECT_FALSE(lib.exists("anna_Folder")) << "the folder made for the failed account is gone again";
}

TEST_F(Login, TheSplashShowsWhileTheDialogPreparesAndThenFades) {
  run([&](CLoginDlg& d) {
    // A QPointer turns null when its object is destroyed. That is how the last check sees the
    // splash go, where a plain pointer would dangle.
    QPointer<CFadeSplash> s = d.splash();
    ASSERT_TRUE(s) << "the splash is on screen when the dialog's loop starts";
    EXPECT_EQ(s->timeout(), 100);
    EXPECT_EQ(s->splashStyle(), 15);
    EXPECT_EQ(s->pictureSize(), QSize(565, 403));
    EXPECT_EVENTUALLY(!s);
  });
}

// This is outside the fixture, so it sets and clears the variable itself. A negative value such as
// -4 is ignored and gives the default of 2000.
TEST(LoginWait, TheWaitIsTheProgramsUnlessATestShortensIt) {
  qunsetenv("DRAVIK_SPLASH_WAIT_MS");
  EXPECT_EQ(CLoginDlg::SplashWaitMs(), 2000);
  qputenv("DRAVIK_SPLASH_WAIT_MS", "15");
  EXPECT_EQ(CLoginDlg::SplashWaitMs(), 15);
  qputenv("DRAVIK_SPLASH_WAIT_MS", "-4");
  EXPECT_EQ(CLoginDlg::SplashWaitMs(), 2000);
  qunsetenv("DRAVIK_SPLASH_WAIT_MS");
}

TEST_F(Login, PaintsGradientLabelsAndTheCaptionBand) {
  run([&](CLoginDlg& d) {
    const QImage img = d.grab().toImage();
    SaveShot(img, QStringLiteral("users_login"));
    const QRect c = d.clientRect();
    // The width has a border on both sides, but the height has only one, at the bottom, because
    // the band takes the place of the top border.
    EXPECT_EQ(d.size(),
              QSize(c.width() + 2 * d.borderWidth(), c.height() + d.bandHeight() + d.borderWidth()));
    // Client: white at the top turning to button face at the bottom, ruled every 8 rows.
    const std::vector<QRgb> rows = GradientRows(0, c.height(), qRgb(255, 255, 255), qRgb(212, 208, 200));
    for (int y : {1, 2, 50, 100, c.height() - 2}) {
      // 50 and 100 leave 2 and 4 when divided by 8, so only the last sample, which depends on the
      // client height, can fall on a ruled line.
      if (y % 8 == 0) continue;  // a ruled line
      EXPECT_EQ(img.pixel(c.left() + 5, c.top() + y), rows[size_t(y)]) << y;
    }
    EXPECT_EQ(img.pixel(c.left() + 5, c.top() + 8), qRgb(245, 245, 225));
    // QRect::bottom() is the last row inside, so this is the row at height - 2, the last one
    // sampled in the loop. Its red must lie in 212 to 219, next to the button face's 212.
    const QRgb low = img.pixel(c.left() + 5, c.bottom() - 1);
    EXPECT_LT(qRed(low), 220);
    EXPECT_GE(qRed(low), 212);
    // The labels are painted at (50, 20) and (50, 60).
    auto inked = [&](int x0, int y0) {
      // One dark pixel in a 40 by 16 block is enough, so the check does not depend on the font.
      // The gradient stays at 200 or above in each channel and cannot count as ink.
      for (int y = y0; y < y0 + 16; ++y)
        for (int x = x0; x < x0 + 40; ++x)
          if (qGray(img.pixel(c.left() + x, c.top() + y)) < 100) return true;
      return false;
    };
    EXPECT_TRUE(inked(50, 20));
    EXPECT_TRUE(inked(50, 60));
    // The left margin beside the first label must be empty, which shows that the background alone
    // does not trip the test.
    EXPECT_FALSE(inked(5, 20));
    // The band: blue stripes on even rows, white between, dark outline at the left edge.
    EXPECT_EQ(img.pixel(60, 0), qRgb(123, 200, 243));
    EXPECT_EQ(img.pixel(60, 1), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(60, 2), qRgb(123, 200, 243));
    EXPECT_EQ(img.pixel(0, 10), qRgb(33, 120, 120));
    // The icon at (10, (c - 16) / 2), 16 x 16.
    bool icon = false;
    // Centres the 16 rows in the band: a band 24 high would give (24 - 16) / 2 = 4, so rows 4 to
    // 19.
    const int iy = (d.bandHeight() - 16) / 2;
    for (int y = iy; y < iy + 16; ++y)
      for (int x = 10; x < 26; ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255) && img.pixel(x, y) != qRgb(123, 200, 243)) icon = true;
    EXPECT_TRUE(icon);
  });
}

}  // namespace
