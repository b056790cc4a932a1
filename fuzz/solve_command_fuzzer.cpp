// The command line of numerast-solve: any argument list (the input split at
// NUL bytes) either gives settings that a search accepts, or exits 0 for
// --help and --version, or exits 2 with one line on stderr. Settings are
// checked against an independent reading of the arguments, and searches
// over at most kSearchedDigits digits are run and their lines checked.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/solve_command.h"
#include "fuzz_check.h"
#include "line_check.h"
#include "search/input_check.h"
#include "search/split_search.h"
#include "search/target_table.h"

namespace {

using numerast::fuzz::Escaped;
using numerast::fuzz::Fail;

// Longer runs take too long for a fuzzer; the engine fuzzer covers the rest.
constexpr std::size_t kSearchedDigits = 5;

class CollectingHost final : public numerast::SplitHost {
 public:
  void PumpEvents() override {}
  void SetOperatorProgress(std::int32_t) override {}
  void AddResult(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), numerast::IsDecimalDigit);
}

// The value of an optionally signed decimal text, or nothing.
std::optional<std::int64_t> DecimalValue(std::string text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.erase(0, 1);
  }
  if (!AllDigits(text)) return std::nullopt;
  text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
  if (text.size() > 12) return std::nullopt;
  const std::int64_t value = std::stoll(text);
  return negative ? -value : value;
}

void CheckSettings(const std::vector<std::string>& args, const numerast::SolveSettings& solve,
                   const std::string& context) {
  const numerast::SearchSettings& settings = solve.search;
  const std::string& digits = settings.digits;
  if (!AllDigits(digits) || digits.size() > 9) Fail("bad digits '" + digits + "'", context);
  const bool fromAnArg = std::any_of(args.begin(), args.end(), [&](const std::string& arg) {
    return AllDigits(arg) && arg.starts_with(digits);
  });
  if (!fromAnArg) Fail("digits '" + digits + "' are no argument's first digits", context);
  // The target, or both ends of the range, from one argument.
  const bool targetFromAnArg = std::any_of(args.begin(), args.end(), [&](const std::string& arg) {
    if (!solve.table) return DecimalValue(arg) == settings.target;
    const std::size_t dots = arg.find("..");
    return dots != std::string::npos && DecimalValue(arg.substr(0, dots)) == solve.from &&
           DecimalValue(arg.substr(dots + 2)) == solve.to && solve.from <= solve.to;
  });
  if (!targetFromAnArg) {
    Fail("target " + std::to_string(settings.target) + " is no argument's value", context);
  }
  if (settings.rules.signs == 0 || settings.rules.signs > numerast::AllSigns) {
    Fail("an empty or impossible set of signs", context);
  }
  if (digits.size() > kSearchedDigits) return;

  if (!numerast::UsableDigits(digits, static_cast<std::int32_t>(digits.size()))) {
    Fail("the search cannot take the digits", context);
  }
  // Every line listed must hit its target (exactly with --exact); with
  // --uncut the digits themselves may be a line, the number they are.
  const auto check = [&](const std::string& line, std::int32_t target) {
    if (settings.rules.uncut && line == digits) {
      if (DecimalValue(digits) != target) Fail("uncut digits '" + line + "' listed", context);
      return;
    }
    const auto fault = settings.rules.exact
                           ? numerast::testing::ExactLineFault(line, digits, target)
                           : numerast::testing::LineFault(line, digits, target);
    if (fault) Fail("line '" + line + "': " + *fault, context);
  };
  if (solve.table) {
    // A table of a range that is small enough to look at whole.
    if (std::int64_t{solve.to} - solve.from > 100000) return;
    numerast::TableRequest request;
    request.digits = digits;
    request.from = solve.from;
    request.to = solve.to;
    request.fullList = settings.fullList;
    request.rules = settings.rules;
    request.threads = 1;
    for (const numerast::TargetRow& row : numerast::ComputeTargetTable(request).rows) {
      if (row.target < solve.from || row.target > solve.to || row.count == 0) {
        Fail("row of target " + std::to_string(row.target) + " out of place", context);
      }
      check(row.line, row.target);
    }
    return;
  }
  // What the command does with the settings: every split.
  numerast::SplitSearch search(settings);
  CollectingHost host;
  const int splits = numerast::SplitSearch::SplitCount(static_cast<int>(digits.size()));
  for (int m = 0; m < splits; ++m) search.Run(static_cast<numerast::GapMask>(m), host);
  for (const std::string& line : host.lines) check(line, settings.target);
}

void CheckExit(const numerast::SolveExit& exit, const std::string& context) {
  if (exit.code == 0) {
    // Only the help (also asked for as -h or inside grouped short flags such
    // as -help) or the version, nothing on stderr.
    static const std::string help = numerast::ParseSolveCommand({"--help"}).exit.out;
    static const std::string version = numerast::ParseSolveCommand({"--version"}).exit.out;
    if (exit.out != help && exit.out != version) {
      Fail("exit 0 without a search, the help or the version", context);
    }
    if (!exit.err.empty()) Fail("exit 0 with a message on stderr", context);
    return;
  }
  if (exit.code != 2) Fail("exit code " + std::to_string(exit.code), context);
  if (!exit.out.empty()) Fail("exit 2 with output on stdout", context);
  // main adds the newline: err must be exactly one printable line.
  if (exit.err.empty() || !exit.err.starts_with("numerast-solve: ")) {
    Fail("exit 2 without a message: '" + Escaped(exit.err) + "'", context);
  }
  const bool control = std::any_of(exit.err.begin(), exit.err.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
  if (control) Fail("message is not one printable line: '" + Escaped(exit.err) + "'", context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  if (size > 0) {
    args.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
      if (data[i] == 0) {
        args.emplace_back();
      } else {
        args.back() += static_cast<char>(data[i]);
      }
    }
  }
  std::string context = "args:";
  for (const auto& arg : args) context += " '" + Escaped(arg) + "'";

  const numerast::SolveCommand command = numerast::ParseSolveCommand(args);
  if (command.settings) {
    CheckSettings(args, *command.settings, context);
  } else {
    CheckExit(command.exit, context);
  }
  return 0;
}
