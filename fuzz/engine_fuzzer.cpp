// The engine on any digit text, digit count and target, with the settings
// changed, the run stopped and new runs started from inside PumpEvents as
// the window's handlers would. Every listed line must be a valid hit for
// the target and the digits of the run at the moment it is listed, no line
// may be listed once the run has been stopped, and every run must end idle.
//
// Input: flags, digit count, target, digit text, then events; each event
// waits a number of pumps, then clicks Run/Stop (with the text a new run
// would take), sets the target, sets the digit count or toggles "Full list".
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "line_check.h"
#include "search/candidates.h"
#include "search/input_check.h"

namespace {

using numerast::SearchState;
using numerast::fuzz::Escaped;
using numerast::fuzz::Fail;
using numerast::fuzz::FuzzInput;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::array<std::int32_t, 12> kCounts = {1, 2, 3, 4, 5, 6, 0, -1, 7, 10, kMin, kMax};
// Texts of at most 6 characters keep every run quick: a run is only
// started on at most 5 digits, and a count raised during a run to 6 digits
// meets at most 16 masks. (A stopped run of 9 digits can take hours to wind
// down, as designed.)
constexpr std::size_t kLongestText = 6;
constexpr std::int32_t kMostDigitsAtStart = 5;
constexpr std::array<char, 8> kOddCharacters = {' ', '-', '+', '/', 'a', '\0', ':', '9'};
// Past this many pumps the run is stopped and no event fires any more.
constexpr long kPumpBudget = 200000;
constexpr int kDeepestRun = 3;

std::int32_t Target(FuzzInput& in) {
  const std::uint8_t byte = in.Byte();
  return byte < 0xc0 ? std::int32_t{byte} - 96 : in.Int32();
}

std::string DigitText(FuzzInput& in) {
  const std::size_t length = in.Byte() % (kLongestText + 1);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t byte = in.Byte();
    text += byte < 0xe0 ? static_cast<char>('0' + byte % 10)
                        : kOddCharacters[byte % kOddCharacters.size()];
  }
  return text;
}

enum class Action { Click, SetTarget, SetDigitCount, ToggleFullList };

struct Event {
  long wait;  // pumps after the previous event
  Action action;
  std::int32_t value;
  std::string text;
};

class FuzzHost final : public numerast::SearchHost {
 public:
  FuzzHost(std::vector<Event> events, bool fullList, std::string context)
      : events_(std::move(events)), fullList_(fullList), context_(std::move(context)) {}

  SearchState state;

  // StartRun as the Run button calls it, with the checks of its outcome.
  void Run(const std::string& text) {
    const SearchState before = state;
    const long clearsBefore = clears_;
    const long pumpsBefore = pumps_;
    const bool usable = numerast::UsableDigits(text, state.DigitCount);
    countsOfRun_ = {state.DigitCount};
    ++depth_;
    const bool started = numerast::StartRun(state, *this, text);
    --depth_;
    if (started != usable) Fail(started ? "ran on unusable input" : "refused usable input");
    if (state.Running) Fail("still running after StartRun returned");
    if (!started) {
      if (clears_ != clearsBefore || pumps_ != pumpsBefore || state.Digits != before.Digits) {
        Fail("a refused run touched the state or the window");
      }
      return;
    }
    if (clears_ == clearsBefore) Fail("a run did not empty the list");
    // A run started inside another returns while the outer one still moves
    // the bars; once the outermost run has returned both must read 0.
    if (depth_ == 0 && (lastSplit_ != 0 || lastOperator_ != 0)) {
      Fail("a bar is not at 0 after the run");
    }
  }

  void PumpEvents() override {
    ++pumps_;
    if (pumps_ > kPumpBudget) {
      numerast::RequestStop(state);
      return;
    }
    ++sinceEvent_;
    while (next_ < events_.size() && sinceEvent_ >= events_[next_].wait) {
      sinceEvent_ = 0;
      Fire(events_[next_++]);
    }
  }

  std::int32_t ProgressMax(numerast::ProgressBar) override { return 100; }

  void SetSplitProgress(std::int32_t position) override {
    CheckPosition(position);
    lastSplit_ = position;
  }

  void SetOperatorProgress(std::int32_t position) override {
    CheckPosition(position);
    lastOperator_ = position;
  }

  bool FullListChecked() override { return fullList_; }

  void AddResult(const std::string& line) override {
    if (!state.Running) Fail("line '" + line + "' listed after a stop");
    std::int32_t used = 0;
    for (const char c : line) used += numerast::IsDecimalDigit(c) ? 1 : 0;
    if (!countsOfRun_.contains(used) || static_cast<std::size_t>(used) > state.Digits.size()) {
      Fail("line '" + line + "' uses a number of digits the run never had");
    }
    const std::string digits = state.Digits.substr(0, static_cast<std::size_t>(used));
    if (const auto fault = numerast::testing::LineFault(line, digits, state.Target)) {
      Fail("line '" + line + "' for digits " + Escaped(state.Digits) + " and target " +
           std::to_string(state.Target) + ": " + *fault);
    }
  }

  void ClearResults() override { ++clears_; }

 private:
  void Fire(const Event& event) {
    switch (event.action) {
      case Action::Click:
        if (state.Running) {
          numerast::RequestStop(state);
        } else if (depth_ < kDeepestRun &&
                   !(state.DigitCount > kMostDigitsAtStart &&
                     numerast::UsableDigits(event.text, state.DigitCount))) {
          Run(event.text);
        }
        break;
      case Action::SetTarget:
        state.Target = event.value;
        break;
      case Action::SetDigitCount:
        state.DigitCount = event.value;
        countsOfRun_.insert(event.value);
        countChanged_ = true;
        break;
      case Action::ToggleFullList:
        fullList_ = !fullList_;
        break;
    }
  }

  // Positions stay within the bar while the digit count stays as it was;
  // a count lowered during a run gives larger positions, as designed.
  void CheckPosition(std::int32_t position) {
    if (!countChanged_ && (position < 0 || position > 100)) {
      Fail("bar position " + std::to_string(position));
    }
  }

  [[noreturn]] void Fail(const std::string& what) const { numerast::fuzz::Fail(what, context_); }

  std::vector<Event> events_;
  bool fullList_;
  std::string context_;
  std::size_t next_ = 0;
  long sinceEvent_ = 0;
  long pumps_ = 0;
  long clears_ = 0;
  int depth_ = 0;
  bool countChanged_ = false;
  std::set<std::int32_t> countsOfRun_;
  std::int32_t lastSplit_ = 0;
  std::int32_t lastOperator_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const bool fullList = (in.Byte() & 1) != 0;
  const std::int32_t count = kCounts[in.Byte() % kCounts.size()];
  const std::int32_t target = Target(in);
  const std::string text = DigitText(in);
  if (count > kMostDigitsAtStart && numerast::UsableDigits(text, count)) return 0;

  std::vector<Event> events;
  std::string context = "digits '" + Escaped(text) + "' count " + std::to_string(count) +
                        " target " + std::to_string(target) + (fullList ? " full list" : "");
  while (!in.Empty() && events.size() < 16) {
    Event event{in.Uint16(), static_cast<Action>(in.Byte() % 4), 0, {}};
    context += "; after " + std::to_string(event.wait) + " pumps ";
    switch (event.action) {
      case Action::Click:
        event.text = DigitText(in);
        context += "click (text '" + Escaped(event.text) + "')";
        break;
      case Action::SetTarget:
        event.value = Target(in);
        context += "target " + std::to_string(event.value);
        break;
      case Action::SetDigitCount:
        event.value = kCounts[in.Byte() % kCounts.size()];
        context += "count " + std::to_string(event.value);
        break;
      case Action::ToggleFullList:
        context += "toggle full list";
        break;
    }
    events.push_back(std::move(event));
  }

  FuzzHost host(std::move(events), fullList, context);
  host.state.DigitCount = count;
  host.state.Target = target;
  host.Run(text);
  return 0;
}
