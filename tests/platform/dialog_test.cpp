#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/dialog.h"
#include "platform/msgbox.h"

TEST(DialogTemplate, ParsesControlsWithQuotedCaptions) {
  const DialogTemplate t = ParseDialogTemplate(
      "# comment\nDIALOG 380 331\nFONT 10 \"System\"\nCAPTION \"Page\"\n"
      "CONTROL 1005 RICHEDIT \"\" 26 30 339 276 multiline vscroll border\n"
      "CONTROL -1 STATIC \"答题纸：\" 7 244 34 10\n"
      "CONTROL 7 BUTTON \"say \\\"hi\\\"\" 1 2 3 4 pushbutton\n");
  EXPECT_EQ(t.size, QSize(380, 331));
  EXPECT_EQ(t.fontFace, "System");
  ASSERT_EQ(t.controls.size(), 3u);
  EXPECT_EQ(t.controls[0].cls, "RICHEDIT");
  EXPECT_EQ(t.controls[0].rect, QRect(26, 30, 339, 276));
  EXPECT_TRUE(t.controls[0].has("vscroll"));
  EXPECT_EQ(t.controls[1].caption, QString::fromUtf8("答题纸："));
  EXPECT_EQ(t.controls[2].caption, "say \"hi\"");
}

TEST(DialogTemplate, DialogUnitsMapThroughBaseUnits) {
  // System font: 8 x 16 pixel base units, 4 x units and 8 y units a character.
  EXPECT_EQ(MapDialogRect(QRect(26, 30, 339, 276), QSize(8, 16)), QRect(52, 60, 678, 552));
  EXPECT_EQ(DialogBaseUnits("System", 10), QSize(8, 16));
  EXPECT_EQ(DialogBaseUnits(QString::fromUtf8("宋体"), 9), QSize(6, 12));
}

TEST(DialogTemplate, AboutDialogIsBuiltFromItsTemplate) {
  CDialog about(100);
  ASSERT_TRUE(about.hasTemplate());
  QTimer::singleShot(0, [&] {
    auto* ok = about.item<QPushButton>(1);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QString::fromUtf8("确定"));
    EXPECT_EQ(ok->geometry(), MapDialogRect(QRect(111, 117, 50, 14), QSize(6, 12)));
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_EQ(about.DoModal(), IDOK);
}

TEST(DialogTemplate, MissingTemplateIsNotCreated) {
  CDialog d(99999);
  EXPECT_FALSE(d.hasTemplate());
  QWidget host;
  EXPECT_FALSE(d.Create(&host));
}

TEST(DataExchange, ValidatesIntegersWithThePlatformMessages) {
  // A dialog built from a template given as text through a resource-less path:
  // the test template lives in the resources as 9001.
  auto t = LoadDialogTemplate(9001);
  ASSERT_TRUE(t.has_value());
  QWidget host;  // destroyed after the dialog, which is its child
  class D : public CDialog {
   public:
    D() : CDialog(9001) {}
    int number = 5;
    int choice = 1;
    void DoDataExchange(CDataExchange* dx) override {
      DDX_Text(dx, 10, number);
      DDV_MinMaxInt(dx, number, 1, 30);
      DDX_Radio(dx, 20, choice);
    }
  } d;
  ASSERT_TRUE(d.Create(&host));
  auto* edit = d.item<QLineEdit>(10);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "5");
  EXPECT_TRUE(d.item<QRadioButton>(21)->isChecked());
  EXPECT_FALSE(d.item<QRadioButton>(20)->isChecked());

  MessageRecorder rec;
  struct Row {
    const char* typed;
    bool ok;
    const char* message;
    int after;
  };
  const Row rows[] = {
      {"12", true, nullptr, 12},
      {"abc", false, "请键入一个整数。", 12},
      {"31", false, "“请填入一个在1和30之间的整数。”", 12},
      {"0", false, "“请填入一个在1和30之间的整数。”", 12},
      {" 30 ", true, nullptr, 30},
  };
  for (const Row& r : rows) {
    rec.clear();
    edit->setText(QString::fromUtf8(r.typed));
    EXPECT_EQ(d.UpdateData(true), r.ok) << r.typed;
    if (r.message) {
      ASSERT_EQ(rec.messages().size(), 1u) << r.typed;
      EXPECT_EQ(rec.messages()[0].text, QString::fromUtf8(r.message));
    } else {
      EXPECT_TRUE(rec.messages().empty());
    }
    // A value outside the range is stored before the range check fails, as
    // the platform does; a non-number leaves the member as it was.
    if (std::string(r.typed) == "31" || std::string(r.typed) == "0") EXPECT_EQ(d.number, std::atoi(r.typed));
    else EXPECT_EQ(d.number, r.after) << r.typed;
    d.number = r.after;
  }
  // Checking an automatic radio button unchecks the others of its group,
  // and the group's index counts its radio buttons only.
  d.item<QRadioButton>(22)->setChecked(true);
  EXPECT_FALSE(d.item<QRadioButton>(21)->isChecked());
  edit->setText("3");
  EXPECT_TRUE(d.UpdateData(true));
  EXPECT_EQ(d.choice, 2);
  d.item<QRadioButton>(24)->setChecked(true);
  EXPECT_TRUE(d.item<QRadioButton>(22)->isChecked());  // another group
  // The number style takes digits only.
  edit->clear();
  QTest::keyClicks(edit, "1a2");
  EXPECT_EQ(edit->text(), "12");
}

// Arrow keys inside a group of automatic radio buttons check the next one
// with the same command as a click, within the group, skipping what cannot
// take it.
TEST(DialogRadioGroups, ArrowKeysCheckTheNextButtonOfTheGroup) {
  QWidget host;
  class D : public CDialog {
   public:
    D() : CDialog(9001) {}
    std::vector<int> commands;
    void OnCommand(int id) override { commands.push_back(id); }
  } d;
  ASSERT_TRUE(d.Create(&host));
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  auto* a = d.item<QRadioButton>(20);
  auto* b = d.item<QRadioButton>(21);
  auto* c = d.item<QRadioButton>(22);
  auto* x = d.item<QRadioButton>(23);
  auto* y = d.item<QRadioButton>(24);
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Down);
  EXPECT_TRUE(b->isChecked());
  EXPECT_TRUE(b->hasFocus());
  EXPECT_FALSE(a->isChecked());
  EXPECT_EQ(d.commands, std::vector<int>{21});
  // The static between b and c is no part of it; past c it wraps to a.
  QTest::keyClick(b, Qt::Key_Right);
  EXPECT_TRUE(c->isChecked());
  QTest::keyClick(c, Qt::Key_Down);
  EXPECT_TRUE(a->isChecked());
  EXPECT_FALSE(c->isChecked());
  // Up from a goes to c; a disabled b and a hidden c are passed over, and a
  // button left alone in its group keeps the focus with no command.
  b->setEnabled(false);
  QTest::keyClick(a, Qt::Key_Up);
  EXPECT_TRUE(c->isChecked());
  c->hide();
  d.commands.clear();
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Down);
  EXPECT_TRUE(a->hasFocus());
  EXPECT_TRUE(d.commands.empty());
  // The second group keeps to itself.
  y->setFocus();
  QTest::keyClick(y, Qt::Key_Down);
  EXPECT_TRUE(x->isChecked());
  EXPECT_EQ(d.commands, std::vector<int>{23});
  EXPECT_TRUE(c->isChecked());  // the first group's choice stays
}
