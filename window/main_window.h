// The program's window: the inputs of a search, the Run/Stop button, the
// progress bars and the result list. It is also the engine's host: the
// search runs inside Button1Click and handles window events while it works.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <cstdint>

#include "search/input_check.h"
#include "search/search_state.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;

namespace numerast {

class TSpinEdit;
class TargetsWindow;

class TForm1 : public QWidget, public SearchHost {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The controls, owned by the window.
  QLineEdit* Edit1 = nullptr;            // digit text
  QPushButton* Button1 = nullptr;        // "Run" / "Stop"
  QCheckBox* CheckBox1 = nullptr;        // "Full list"
  TSpinEdit* SpinEdit1 = nullptr;        // digit count
  QLineEdit* Edit2 = nullptr;            // target
  QProgressBar* ProgressBar1 = nullptr;  // operator assignments (inner loop)
  QProgressBar* ProgressBar2 = nullptr;  // digit splittings (outer loop)
  QListWidget* ListBox1 = nullptr;       // results

  // The result list's context menu. It opens without a loop of its own, so
  // a run goes on while it is open.
  QMenu* ResultMenu = nullptr;

 public slots:
  // Starts a run, or asks a running one to stop.
  void Button1Click();
  // Sets the search settings to their defaults.
  void FormCreate();
  // Takes the digit count from the spin edit and cuts the digit text to it.
  void SpinEdit1Click();
  // Takes the target from its edit box.
  void Edit2Change();
  // Opens the targets window (Ctrl+T, or "Targets..." in the list's menu).
  void ShowTargets();

 public:
  // SearchHost, on the controls.
  void PumpEvents() override;
  std::int32_t ProgressMax(ProgressBar bar) override;
  void SetSplitProgress(std::int32_t position) override;
  void SetOperatorProgress(std::int32_t position) override;
  bool FullListChecked() override;
  void AddResult(const std::string& line) override;
  void ClearResults() override;

  // While a search runs, pending events are handled at most once per
  // interval: the engine asks far more often than is useful. Reading the
  // clock costs about as much as a short evaluation, so it is read only at
  // every kRequestsPerClockRead-th request. An interval of 0 handles events
  // at every request.
  static constexpr std::chrono::nanoseconds kPumpInterval = std::chrono::milliseconds(5);
  static constexpr int kRequestsPerClockRead = 4;
  void SetPumpInterval(std::chrono::nanoseconds interval) { pumpInterval_ = interval; }
  // New lines go into the list when events are handled, but at most once per
  // this time for every line it already holds: a long list takes them less
  // often.
  static constexpr std::chrono::nanoseconds kListPacePerLine = std::chrono::microseconds(5);
  void SetListPace(std::chrono::nanoseconds perLine) { listPace_ = perLine; }

  // The targets window, once it has been opened.
  TargetsWindow* Targets() const { return targets_; }

 protected:
  // A close during a run stops the run; the window goes at once and the
  // program ends when the run has unwound.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void CreateResultMenu();
  void PlaceOnScreen();
  void RefuseInput(const InputProblem& problem);
  bool LinesDue() const;
  // Whether the progress bars paint their changes (off while a search runs,
  // except when events are handled).
  void SetBarsPaint(bool paint);
  void ShowLines();

  int runs_ = 0;          // searches in progress, nested ones included
  bool closing_ = false;  // closed while a search was in progress
  bool placed_ = false;   // placed on its screen at the first show
  std::chrono::nanoseconds pumpInterval_ = kPumpInterval;
  std::chrono::nanoseconds listPace_ = kListPacePerLine;
  int untilClockRead_ = 1;
  QStringList newLines_;      // found, not yet in the list
  QElapsedTimer sinceLines_;  // since lines were last put in the list
  QElapsedTimer sincePump_;
  TargetsWindow* targets_ = nullptr;  // a child window
};

// The window of the program, once it has been created.
extern TForm1* Form1;

// The settings and flags of the search, one set for the whole program.
extern SearchState State;

}  // namespace numerast
