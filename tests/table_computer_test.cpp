// The targets window's worker when memory or threads run out: the table
// fails with a message, the window says so, and the next table is computed.
#include "window/table_computer.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <string>

#include "search/worker_pool.h"
#include "window/main_window.h"
#include "window/spin_edit.h"
#include "window/targets_window.h"

namespace numerast {
namespace {

// An upper limit, not a delay: QSignalSpy::wait returns as soon as the signal arrives.
constexpr int kWaitMs = 60000;

// A table of 21 targets, both ends included, small enough to compute twice in a test.
TableRequest SmallTable() {
  TableRequest request;
  request.digits = "1234";
  request.from = -10;
  request.to = 10;
  return request;
}

struct ComputerFault {
  const char* name;
  WorkerFault fault;
  unsigned skip;  // 0: the worker's own thread; 1: the first of the table's workers
};

void PrintTo(const ComputerFault& c, std::ostream* os) { *os << c.name; }

class TableComputerFault : public ::testing::TestWithParam<ComputerFault> {
 protected:
  // The injected fault outlives the test body, so it is cleared here. The destructor also runs
  // when an ASSERT leaves the body early, which keeps a fault that has not struck from reaching
  // the next test.
  ~TableComputerFault() override { InjectWorkerFault(WorkerFault::None); }
};

TEST_P(TableComputerFault, FailsTheTableAndComputesTheNext) {
  TableComputer computer;
  // The spies are connected before Start(), so no signal can be missed.
  QSignalSpy failed(&computer, &TableComputer::Failed);
  QSignalSpy done(&computer, &TableComputer::Done);
  QSignalSpy idle(&computer, &TableComputer::Idle);
  InjectWorkerFault(GetParam().fault, GetParam().skip);
  computer.Start(SmallTable());
  ASSERT_TRUE(failed.wait(kWaitMs));
  EXPECT_EQ(failed.at(0).at(0).toString(), "out of memory");
  EXPECT_FALSE(computer.Computing());
  // Idle may already have arrived while the test waited for Failed. wait() only notices new
  // signals, so the count is looked at first.
  EXPECT_TRUE(idle.count() > 0 || idle.wait(kWaitMs));
  EXPECT_EQ(computer.InFlight(), 0);
  EXPECT_EQ(done.count(), 0);

  // The fault is not cleared before this second start: it must strike once only, and the same
  // computer must then deliver a table.
  computer.Start(SmallTable());
  ASSERT_TRUE(done.wait(kWaitMs));
  // Compared with the same request computed directly, without the worker.
  EXPECT_EQ(done.at(0).at(0).value<std::shared_ptr<const ComputedTable>>()->table.rows.size(),
            ComputeTargetTable(SmallTable()).rows.size());
  // Still the one failure from the first start.
  EXPECT_EQ(failed.count(), 1);
}

// Both kinds of fault, each at the worker's own thread and at the first thread of the table.
INSTANTIATE_TEST_SUITE_P(
    Faults, TableComputerFault,
    ::testing::Values(ComputerFault{"worker_cannot_start", WorkerFault::ThreadStart, 0},
                      ComputerFault{"worker_out_of_memory", WorkerFault::OutOfMemory, 0},
                      ComputerFault{"table_worker_cannot_start", WorkerFault::ThreadStart, 1},
                      ComputerFault{"table_worker_out_of_memory", WorkerFault::OutOfMemory, 1}),
    [](const ::testing::TestParamInfo<ComputerFault>& param) {
      return std::string(param.param.name);
    });

// The targets window tells of the failure in its status line and keeps the
// table it showed.
TEST(TargetsWindowFault, SaysTheTableCouldNotBeComputed) {
  TForm1 form;
  form.SpinEdit1->setText("4");
  // The global points to a form on this test's stack, so it is set back to null at the end.
  Form1 = &form;
  form.show();
  form.activateWindow();
  static_cast<void>(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
  TargetsWindow* window = form.Targets();
  ASSERT_NE(window, nullptr);
  QSignalSpy shown(window, &TargetsWindow::TableShown);
  // The first table may be finished before the spy exists. Waiting is right only while it is still
  // being computed, as otherwise no further signal would come.
  if (window->Computer().Computing()) {
    ASSERT_TRUE(shown.wait(kWaitMs));
  }
  // Keeps the address of the table on show. Finding the same address after the failure proves that
  // the table was not replaced.
  const ComputedTable* before = window->Shown();
  ASSERT_NE(before, nullptr);

  QSignalSpy failed(&window->Computer(), &TableComputer::Failed);
  InjectWorkerFault(WorkerFault::OutOfMemory);
  QTest::mouseClick(window->computeButton, Qt::LeftButton);
  ASSERT_TRUE(failed.wait(kWaitMs));
  InjectWorkerFault(WorkerFault::None);
  EXPECT_EQ(window->summaryLabel->text(), "The table could not be computed: out of memory.");
  EXPECT_FALSE(window->stopButton->isEnabled());
  EXPECT_EQ(window->Shown(), before);
  Form1 = nullptr;
}

}  // namespace
}  // namespace numerast
