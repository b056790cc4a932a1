// The engine's functions as the page's script calls them (engine_api.js wraps
// them as web/src/engine.d.ts says). Texts and blocks of bytes pass through
// two buffers: the script writes a call's input (the digits, then the signs,
// then any block) into the input buffer, and reads what a call returns from
// the output buffer. Every call runs to its end on the calling thread; lines
// and progress reach the script through the callbacks below.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/defaults.h"
#include "search/input_check.h"
#include "search/line_value.h"
#include "search/notation.h"
#include "search/rules.h"
#include "search/split_search.h"
#include "search/summary_text.h"
#include "search/table_format.h"
#include "search/table_view.h"
#include "search/target_table.h"
#include "search/text_to_int.h"
#include "search/version.h"
#include "search/work_plan.h"
#include "web/engine/blobs.h"

// NOLINTBEGIN: the script's side of the callbacks.
EM_JS(void, NumerastLine, (const char* text, std::uint32_t size),
      { Module["numerastCallbacks"].line(UTF8ToString(text, size)); });
EM_JS(void, NumerastPump, (std::int32_t position), { Module["numerastCallbacks"].pump(position); });
EM_JS(void, NumerastProgress, (double fraction),
      { Module["numerastCallbacks"].progress(fraction); });
// NOLINTEND

namespace numerast::web {

namespace {

// Bits of a call's flags (the script learns them from NumerastLayout).
constexpr int kFullList = 1;
constexpr int kExact = 2;
constexpr int kLeadingMinus = 4;
constexpr int kUncut = 8;

constexpr int kFailed = -1;  // the output holds the reason

std::vector<std::uint8_t> input;
std::string output;

// The call's input: digits and signs, then the rest.
struct Input {
  std::string digits;
  Rules rules;
  bool fullList = false;
  std::string_view rest;
};

// The input of a call, or nothing (with the reason in the output).
std::optional<Input> ReadInput(std::uint32_t digitsSize, std::uint32_t signsSize, int flags) {
  if (std::size_t{digitsSize} + signsSize > input.size()) {
    output = "the input does not hold the digits and signs";
    return std::nullopt;
  }
  const std::string_view all(reinterpret_cast<const char*>(input.data()), input.size());
  Input in;
  in.digits = std::string(all.substr(0, digitsSize));
  const std::optional<SignSet> signs = SignSetOf(all.substr(digitsSize, signsSize));
  in.rest = all.substr(std::size_t{digitsSize} + signsSize);
  if (!UsableDigits(in.digits, static_cast<std::int32_t>(in.digits.size()))) {
    output = "digits must be 1 to 9 decimal digits";
    return std::nullopt;
  }
  if (!signs) {
    output = "signs must be one or more of +-*/^";
    return std::nullopt;
  }
  if (SignSetHasPower(*signs) && (flags & kExact) == 0) {
    output = "^ needs exact values";
    return std::nullopt;
  }
  in.rules =
      Rules{(flags & kExact) != 0, (flags & kLeadingMinus) != 0, *signs, (flags & kUncut) != 0};
  in.fullList = (flags & kFullList) != 0;
  return in;
}

SearchSettings SettingsOf(const Input& in, std::int32_t target) {
  SearchSettings settings;
  settings.digits = in.digits;
  settings.target = target;
  settings.fullList = in.fullList;
  settings.rules = in.rules;
  return settings;
}

TableRequest RequestOf(const Input& in, std::int32_t from, std::int32_t to) {
  TableRequest request;
  request.digits = in.digits;
  request.from = from;
  request.to = to;
  request.fullList = in.fullList;
  request.rules = in.rules;
  request.threads = 1;  // never a thread of the engine's: the page has none to give
  return request;
}

bool Fail(const char* reason) {
  output = reason;
  return false;
}

bool CheckRange(std::int32_t from, std::int32_t to) {
  return from <= to || Fail("a table's range needs from at most to");
}

int SetOutput(const std::vector<std::uint8_t>& bytes) {
  output.assign(bytes.begin(), bytes.end());
  return 0;
}

// Lines and pumps of a split go to the script. A nine-digit run pumps over a
// million times, thousands of times a millisecond, and a call into the
// script (which then reads its clock) costs far more than the pump itself:
// the script hears of a pump when the signs' position has moved, and
// otherwise of every kPumpsPerCall-th one (well under a millisecond apart).
class PageHost final : public SplitHost {
 public:
  void PumpEvents() override {
    if (position_ == told_ && ++skipped_ < kPumpsPerCall) return;
    skipped_ = 0;
    told_ = position_;
    NumerastPump(position_);
  }
  void SetOperatorProgress(std::int32_t position) override { position_ = position; }
  void AddResult(const std::string& line) override {
    NumerastLine(line.data(), static_cast<std::uint32_t>(line.size()));
  }

 private:
  static constexpr std::int32_t kPumpsPerCall = 1024;
  std::int32_t position_ = 0;
  std::int32_t told_ = -1;
  std::int32_t skipped_ = 0;
};

class PageObserver final : public TableObserver {
 public:
  bool Progress(double fraction) override {
    NumerastProgress(fraction);
    return true;
  }
};

bool SameSettings(const SearchSettings& a, const SearchSettings& b) {
  return a.digits == b.digits && a.target == b.target && a.fullList == b.fullList &&
         a.rules.exact == b.rules.exact && a.rules.leadingMinus == b.rules.leadingMinus &&
         a.rules.signs == b.rules.signs && a.rules.uncut == b.rules.uncut;
}

// The most workers a plan is asked for (the page starts at most a few).
constexpr std::int32_t kMostWorkers = 256;

// The plan of a run for that many of the page's workers, and the search that
// runs its units, kept for the next unit of the same run (as each of the
// command's workers keeps its own search). The page's workers are separate
// instances of the engine that share no memory: the answers of the pieces a
// worker searched are held here until the page takes them as bytes, and the
// worker that lists such a split is given the bytes of all its pieces.
struct PagePlan {
  SearchSettings settings;
  unsigned workers = 0;
  std::vector<WorkUnit> units;
  std::unique_ptr<PieceBoard> board;  // unused by whole splits, but RunUnit's
  std::unique_ptr<SplitSearch> search;
  std::map<GapMask, SharedSplitAnswers> held;  // by split, since the last take
};

PagePlan& PlanFor(const SearchSettings& settings, unsigned workers) {
  static PagePlan plan;
  if (!plan.search || plan.workers != workers || !SameSettings(plan.settings, settings)) {
    plan.units = PlanRun(settings, workers, true);
    plan.board = std::make_unique<PieceBoard>(static_cast<int>(settings.digits.size()));
    plan.held.clear();
    if (!plan.search || !SameSettings(plan.settings, settings)) {
      plan.search = std::make_unique<SplitSearch>(settings);
    }
    plan.settings = settings;
    plan.workers = workers;
  }
  return plan;
}

bool CheckWorkers(std::int32_t workers) {
  return (workers >= 1 && workers <= kMostWorkers) || Fail("a plan is for 1 to 256 workers");
}

}  // namespace

}  // namespace numerast::web

using namespace numerast;       // NOLINT(google-build-using-namespace)
using namespace numerast::web;  // NOLINT(google-build-using-namespace)

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint8_t* NumerastInput(std::uint32_t size) {
  input.resize(size);
  return input.data();
}

EMSCRIPTEN_KEEPALIVE const char* NumerastOutput() { return output.data(); }

EMSCRIPTEN_KEEPALIVE std::uint32_t NumerastOutputSize() {
  return static_cast<std::uint32_t>(output.size());
}

// How the script passes the rules and reads and writes rows, as a JSON
// object: "flags" the bit of each flag of a call, "row" a row's layout
// (RowLayoutText), "unit" a unit of a plan's (UnitLayoutText). The script
// reads it once and knows no other.
EMSCRIPTEN_KEEPALIVE int NumerastLayout() {
  output = "{\"flags\":{\"fullList\":" + std::to_string(kFullList) +
           ",\"exact\":" + std::to_string(kExact) +
           ",\"leadingMinus\":" + std::to_string(kLeadingMinus) +
           ",\"uncut\":" + std::to_string(kUncut) + "},\"row\":" + RowLayoutText() +
           ",\"unit\":" + UnitLayoutText() + "}";
  return 0;
}

EMSCRIPTEN_KEEPALIVE int NumerastVersion() {
  output = Version;
  return 0;
}

// What a search starts from when nobody has chosen otherwise, and the
// digits from which a run or a table is shared among the workers, as a JSON
// object in the output: "digits", "digitCount", "target", "from", "to",
// "signs" (every sign) and "parallelDigits".
EMSCRIPTEN_KEEPALIVE int NumerastDefaults() {
  output = "{\"digits\":" + JsonString(DefaultDigits) +
           ",\"digitCount\":" + std::to_string(DefaultDigitCount) +
           ",\"target\":" + std::to_string(DefaultTarget) +
           ",\"from\":" + std::to_string(DefaultTableFrom) +
           ",\"to\":" + std::to_string(DefaultTableTo) +
           ",\"signs\":" + JsonString(SignsText(AllSigns)) +
           ",\"parallelDigits\":" + std::to_string(ParallelDigits) + "}";
  return 0;
}

// The value; the output is "1" when the window takes the text, else "0".
EMSCRIPTEN_KEEPALIVE std::int32_t NumerastTextToInt(std::uint32_t size) {
  const IntConversion conversion =
      TextToInt(std::string_view(reinterpret_cast<const char*>(input.data()), size));
  // Where the reading ended: 0 at the end, 1 before any digit, 2 at another
  // character, 3 on a number too large.
  output = std::to_string(static_cast<int>(conversion.end));
  return conversion.value;
}

// 0 when a run can start on the input's first size bytes and count; else 1
// (the digit count) or 2 (the digits), with the reason in the output.
EMSCRIPTEN_KEEPALIVE int NumerastCheckInput(std::uint32_t size, std::int32_t count) {
  const std::optional<InputProblem> problem =
      CheckSearchInput(std::string_view(reinterpret_cast<const char*>(input.data()), size), count);
  if (!problem) return 0;
  output = problem->reason;
  return problem->field == InputProblem::Field::DigitCount ? 1 : 2;
}

EMSCRIPTEN_KEEPALIVE int NumerastSplitCount(int digits) { return SplitSearch::SplitCount(digits); }

// The plan of the run for workers of the page's workers (1 to 256): its
// units in the order the workers take them, in the output (EncodePlan).
EMSCRIPTEN_KEEPALIVE int NumerastPlan(std::uint32_t digitsSize, std::uint32_t signsSize, int flags,
                                      std::int32_t target, std::int32_t workers) {
  const std::optional<Input> in = ReadInput(digitsSize, signsSize, flags);
  if (!in || !CheckWorkers(workers)) return kFailed;
  const auto count = static_cast<unsigned>(workers);
  const PagePlan& plan = PlanFor(SettingsOf(*in, target), count);
  return SetOutput(EncodePlan(plan.units, HandOutOrder(plan.units, count)));
}

// Runs unit index (its place in the plan, not in the hand-out order) of the
// same run's plan for workers workers: 1 when it listed its split's lines;
// 0 for a piece of a split, whose answers are held for NumerastTakeAnswers.
EMSCRIPTEN_KEEPALIVE int NumerastRunUnit(std::uint32_t digitsSize, std::uint32_t signsSize,
                                         int flags, std::int32_t target, std::int32_t workers,
                                         std::int32_t index) {
  const std::optional<Input> in = ReadInput(digitsSize, signsSize, flags);
  if (!in || !CheckWorkers(workers)) return kFailed;
  PagePlan& plan = PlanFor(SettingsOf(*in, target), static_cast<unsigned>(workers));
  if (index < 0 || static_cast<std::size_t>(index) >= plan.units.size()) {
    output = "no such unit of the plan";
    return kFailed;
  }
  PageHost host;
  const WorkUnit& unit = plan.units[static_cast<std::size_t>(index)];
  if (unit.pieces <= 1) return plan.search->RunUnit(unit, *plan.board, host) ? 1 : 0;
  SharedSplitAnswers& answers =
      plan.held.try_emplace(unit.split, SplitSearch::SplitNumbers(unit.split)).first->second;
  if (!plan.search->SearchPiece(unit, answers, host)) {
    output = "the piece could not be searched";
    return kFailed;
  }
  return 0;
}

// The answers of the pieces this worker searched for the same run's plan
// since the last take, as bytes for NumerastListSplit (a section for each
// split, see SharedSplitAnswers::Export), in the output; they are then
// forgotten here.
EMSCRIPTEN_KEEPALIVE int NumerastTakeAnswers(std::uint32_t digitsSize, std::uint32_t signsSize,
                                             int flags, std::int32_t target, std::int32_t workers) {
  const std::optional<Input> in = ReadInput(digitsSize, signsSize, flags);
  if (!in || !CheckWorkers(workers)) return kFailed;
  PagePlan& plan = PlanFor(SettingsOf(*in, target), static_cast<unsigned>(workers));
  std::vector<std::uint8_t> bytes;
  for (const auto& [split, answers] : plan.held) answers.Export(split, bytes);
  plan.held.clear();
  return SetOutput(bytes);
}

// The rest of the input: the bytes NumerastTakeAnswers gave, from every
// worker, for all the pieces of split (one after the other; sections of
// other splits are passed over). Lists split from its pieces' joined
// answers, as the command's last piece does.
EMSCRIPTEN_KEEPALIVE int NumerastListSplit(std::uint32_t digitsSize, std::uint32_t signsSize,
                                           int flags, std::int32_t target, std::int32_t workers,
                                           std::int32_t split) {
  const std::optional<Input> in = ReadInput(digitsSize, signsSize, flags);
  if (!in || !CheckWorkers(workers)) return kFailed;
  PagePlan& plan = PlanFor(SettingsOf(*in, target), static_cast<unsigned>(workers));
  if (split < 0 || split >= SplitSearch::SplitCount(static_cast<int>(in->digits.size()))) {
    output = "no such split";
    return kFailed;
  }
  const auto mask = static_cast<GapMask>(split);
  SharedSplitAnswers joined(SplitSearch::SplitNumbers(mask));
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(in->rest.data()),
                                            in->rest.size());
  if (!joined.Import(static_cast<std::uint32_t>(split), bytes)) {
    output = "the answers are not this split's";
    return kFailed;
  }
  PageHost host;
  plan.search->ListSplit(mask, joined, host);
  return 1;
}

// The share's block in the output.
EMSCRIPTEN_KEEPALIVE int NumerastTablePart(std::uint32_t digitsSize, std::uint32_t signsSize,
                                           int flags, std::int32_t from, std::int32_t to,
                                           std::int32_t part, std::int32_t parts) {
  const std::optional<Input> in = ReadInput(digitsSize, signsSize, flags);
  if (!in || !CheckRange(from, to)) return kFailed;
  if (parts < 1 || part < 0 || part >= parts) {
    output = "a table's part must lie in 0..parts-1";
    return kFailed;
  }
  const TableRequest request = RequestOf(*in, from, to);
  PageObserver observer;
  const auto p = static_cast<unsigned>(part);
  const auto n = static_cast<unsigned>(parts);
  return SetOutput(EncodeShare(request, p, n, ComputeTableShare(request, p, n, &observer)));
}

// The rest of the input: the shares' blocks one after the other. The rows in
// the output.
EMSCRIPTEN_KEEPALIVE int NumerastJoinTable(std::uint32_t digitsSize, std::uint32_t signsSize,
                                           int flags, std::int32_t from, std::int32_t to) {
  const std::optional<Input> in = ReadInput(digitsSize, signsSize, flags);
  if (!in || !CheckRange(from, to)) return kFailed;
  const TableRequest request = RequestOf(*in, from, to);
  const std::optional<std::vector<TableShare>> shares = DecodeShares(request, in->rest);
  if (!shares) {
    output = "the parts are not all the parts of this table";
    return kFailed;
  }
  return SetOutput(EncodeRows(JoinTableShares(request, *shares).rows));
}

// The rest of the input: rows. The summary in the output.
EMSCRIPTEN_KEEPALIVE int NumerastSummary(std::uint32_t digitsSize, std::uint32_t signsSize,
                                         int flags, std::int32_t from, std::int32_t to,
                                         double seconds) {
  const std::optional<Input> in = ReadInput(digitsSize, signsSize, flags);
  if (!in || !CheckRange(from, to)) return kFailed;
  std::optional<std::vector<TargetRow>> rows = DecodeRows(in->rest);
  if (!rows) {
    output = "the rows cannot be read";
    return kFailed;
  }
  TargetTable table;
  table.rows = std::move(*rows);
  output = TableSummaryText(Summarize(table, from, to), from, to, seconds);
  return 0;
}

// The reached targets nearest to target, as int32 values in the output.
EMSCRIPTEN_KEEPALIVE int NumerastNearest(std::uint32_t digitsSize, std::uint32_t signsSize,
                                         int flags, std::int32_t target) {
  const std::optional<Input> in = ReadInput(digitsSize, signsSize, flags);
  if (!in) return kFailed;
  const std::vector<std::int32_t> nearest = NearestReached(RequestOf(*in, target, target), target);
  output.assign(reinterpret_cast<const char*>(nearest.data()),
                nearest.size() * sizeof(std::int32_t));
  return 0;
}

// The rest of the input: rows. In the output, as doubles: 1 when the rows'
// ways want the log scale (else 0), how many targets of from..to no row
// reaches, then the first limit of them.
EMSCRIPTEN_KEEPALIVE int NumerastTableView(std::uint32_t digitsSize, std::uint32_t signsSize,
                                           int flags, std::int32_t from, std::int32_t to,
                                           std::int32_t limit) {
  const std::optional<Input> in = ReadInput(digitsSize, signsSize, flags);
  if (!in || !CheckRange(from, to)) return kFailed;
  const std::optional<std::vector<TargetRow>> rows = DecodeRows(in->rest);
  if (!rows) {
    output = "the rows cannot be read";
    return kFailed;
  }
  std::vector<double> view = {WantsLogScale(*rows) ? 1.0 : 0.0,
                              static_cast<double>(UnreachedCount(*rows, from, to))};
  VisitUnreached(*rows, from, to, [&](std::int64_t target) {
    if (static_cast<std::int64_t>(view.size()) - 2 >= limit) return false;
    view.push_back(static_cast<double>(target));
    return true;
  });
  output.assign(reinterpret_cast<const char*>(view.data()), view.size() * sizeof(double));
  return 0;
}

// The rest of the input: rows; format 1 tsv, 2 json, 3 csv (with its header).
// The text in the output.
EMSCRIPTEN_KEEPALIVE int NumerastFormatRows(std::uint32_t digitsSize, std::uint32_t signsSize,
                                            int flags, int format) {
  const std::optional<Input> in = ReadInput(digitsSize, signsSize, flags);
  if (!in) return kFailed;
  const std::optional<std::vector<TargetRow>> rows = DecodeRows(in->rest);
  if (!rows) {
    output = "the rows cannot be read";
    return kFailed;
  }
  if (format == 3) {
    output = FormatCsv(*rows);
    return 0;
  }
  const OutputFormat outputFormat = format == 2 ? OutputFormat::Json : OutputFormat::Tsv;
  std::string text;
  for (const TargetRow& row : *rows) {
    text += FormatRow(row, outputFormat);
    text += '\n';
  }
  output = std::move(text);
  return 0;
}

// The input: lines of a run for target, each ending in a newline; minimal
// writes them with the fewest brackets; format 0 lines, 1 tsv. The lines as
// numerast-solve writes them in that format in the output.
EMSCRIPTEN_KEEPALIVE int NumerastFormatLines(std::int32_t target, int minimal, int format) {
  const std::string_view all(reinterpret_cast<const char*>(input.data()), input.size());
  const Brackets brackets = minimal != 0 ? Brackets::Minimal : Brackets::Full;
  const OutputFormat outputFormat = format == 1 ? OutputFormat::Tsv : OutputFormat::Lines;
  std::string text;
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = all.find('\n', at);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(at, end - at);
    const LineValue value =
        outputFormat == OutputFormat::Tsv ? ValueOfLine(line, target) : LineValue{};
    text += FormatLine(LineIn(brackets, line), value, outputFormat);
    text += '\n';
    at = end + 1;
  }
  output = std::move(text);
  return 0;
}

// The input's first size bytes: a line. Its operations in the output, one a
// line: the part of the line (with the fewest brackets when minimal), the
// left operand, the sign, the right operand and the value in exact
// fractions (empty where a part divides by 0 in fractions), then the 80-bit
// value, empty when it is the exact one; separated by tabs.
EMSCRIPTEN_KEEPALIVE int NumerastExplainLine(std::uint32_t size, int minimal) {
  const std::string_view line(reinterpret_cast<const char*>(input.data()),
                              std::min<std::size_t>(size, input.size()));
  const std::optional<std::vector<LineStep>> steps = LineSteps(line);
  if (!steps) return Fail("not a line of a run") ? 0 : kFailed;
  const Brackets brackets = minimal != 0 ? Brackets::Minimal : Brackets::Full;
  const auto text = [](const std::optional<Fraction>& value) {
    return value ? value->Text() : std::string();
  };
  std::string out;
  for (const LineStep& step : *steps) {
    out += LineIn(brackets, step.part) + '\t' + text(step.left) + '\t' + step.sign + '\t' +
           text(step.right) + '\t' + text(step.exact) + '\t' +
           (step.exact && SameValue(step.approx, *step.exact) ? std::string()
                                                              : ExtendedText(step.approx)) +
           '\n';
  }
  output = std::move(out);
  return 0;
}

}  // extern "C"
