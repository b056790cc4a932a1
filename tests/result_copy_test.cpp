/*
 * Checks the copy actions that AddCopyActions puts on a result list: which lines reach the
 * clipboard, in what order, and when each action is enabled. The fixture gives each of its tests a
 * fresh three-line list and empties the application-wide clipboard, so text left by one test can't
 * satisfy the next. The last two tests do without the fixture: one deletes a filled list, the
 * other reads the help texts and selection mode of a real form.
 */
#include "window/result_copy.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QTest>

#include "qt_printers.h"
#include "window/main_window.h"
#include "window/spin_edit.h"

namespace numerast {
namespace {

class ResultCopyTest : public ::testing::Test {
 protected:
  ResultCopyTest() {
    list.addItems({"((1+2)+3)", "((1*2)*3)", "(-5)"});
    AddCopyActions(list);
    QApplication::clipboard()->clear();
  }

  // Matches the label exactly and gives null when none fits, so a renamed action must be renamed
  // in these tests too.
  QAction* Action(const QString& text) {
    for (QAction* action : list.actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  QListWidget list;
};

TEST_F(ResultCopyTest, CtrlCCopiesTheSelectedLinesInListOrder) {
  // Selected bottom line first: a copy in order of selection would put (-5) before ((1+2)+3) and
  // fail.
  list.item(2)->setSelected(true);
  list.item(0)->setSelected(true);
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "((1+2)+3)\n(-5)\n");
}

TEST_F(ResultCopyTest, ContextMenuOffersCopyAndCopyAll) {
  ASSERT_NE(Action("Copy"), nullptr);
  ASSERT_NE(Action("Copy all"), nullptr);
  EXPECT_FALSE(Action("Copy")->isEnabled());  // nothing selected yet

  list.item(1)->setSelected(true);
  EXPECT_TRUE(Action("Copy")->isEnabled());
  Action("Copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "((1*2)*3)\n");

  Action("Copy all")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "((1+2)+3)\n((1*2)*3)\n(-5)\n");
}

TEST_F(ResultCopyTest, AnEmptyListOffersNothing) {
  // Removes the lines but not the list's actions, so Action still finds both.
  list.clear();
  EXPECT_FALSE(Action("Copy all")->isEnabled());
  EXPECT_FALSE(Action("Copy")->isEnabled());
  list.addItem("(-5)");
  EXPECT_TRUE(Action("Copy all")->isEnabled());
}

// The list's model resets itself while the list is being destroyed; the
// copy actions once asked the half-destroyed list about its lines then
// (UndefinedBehaviorSanitizer: not a QListWidget any more).
TEST(ResultCopyLifetime, AListWithLinesAndASelectionIsDestroyedCleanly) {
  auto* list = new QListWidget;
  list->addItems({"((1+2)+3)", "(-5)"});
  AddCopyActions(*list);
  list->item(1)->setSelected(true);
  delete list;
}

TEST(WindowHelp, TheUnlabelledInputsSayWhatTheyAre) {
  TForm1 form;
  EXPECT_EQ(form.SpinEdit1->toolTip(), "How many digits to use");
  EXPECT_EQ(form.Edit2->toolTip(), "Target");
  EXPECT_EQ(form.Edit1->toolTip(), "Digits");
  EXPECT_EQ(form.SpinEdit1->accessibleName(), "How many digits to use");
  EXPECT_EQ(form.Edit2->accessibleName(), "Target");
  EXPECT_EQ(form.Edit1->accessibleName(), "Digits");
  EXPECT_EQ(form.ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
}

}  // namespace
}  // namespace numerast
