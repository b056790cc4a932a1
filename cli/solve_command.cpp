#include "cli/solve_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

#include "search/input_check.h"

namespace numerast {

namespace {

constexpr const char* kVersion = "numerast-solve 0.1.0";

SolveCommand Refuse(const std::string& why) {
  SolveCommand command;
  command.exit = {2, {}, "numerast-solve: " + why};
  return command;
}

}  // namespace

std::optional<std::int32_t> ParseDecimalInt32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

SolveCommand ParseSolveCommand(const std::vector<std::string>& args) {
  CLI::App app{
      "Lists every way to reach TARGET from DIGITS: the digits are cut into numbers in\n"
      "their given order, the signs + - * / go between the numbers (and a minus may go\n"
      "in front), and every order of evaluation is tried. Each hit is printed as a fully\n"
      "parenthesised expression, one per line.\n\n"
      "Example: numerast-solve 123456 100 prints ((1+(2/3))*(4+56)) and ten more lines.",
      "numerast-solve"};
  app.set_version_flag("--version", kVersion);
  bool fullList = false;
  bool walk = false;
  unsigned threads = 0;
  std::string count;
  std::string digits;
  std::string target;
  app.add_flag("--full-list", fullList, "Try only the natural (left to right) order of evaluation");
  // Hidden: the plain order walk, for benchmarks and comparisons.
  app.add_flag("--walk", walk, "Walk every evaluation order (slow reference)")->group("");
  app.add_option("--threads", threads, "Worker threads (default: one per core)")
      ->check(CLI::Range(1U, 64U))
      ->group("");
  app.add_option("--count", count, "Use only the first N digits (default: all)")->type_name("N");
  app.add_option("DIGITS", digits, "The digits, 1 to 9 of them (0-9)")->required();
  app.add_option("TARGET", target, "The value to reach, a 32-bit integer (may be negative)")
      ->required();

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    SolveCommand command;
    command.exit = {0, app.help(), {}};
    return command;
  } catch (const CLI::CallForVersion&) {
    SolveCommand command;
    command.exit = {0, std::string(kVersion) + "\n", {}};
    return command;
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    std::replace(what.begin(), what.end(), '\n', ' ');
    return Refuse(what);
  }

  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return Refuse("DIGITS must be decimal digits 0-9, got '" + digits + "'");
  }
  std::int32_t used = static_cast<std::int32_t>(std::min<std::size_t>(digits.size(), 1000));
  if (!count.empty()) {
    const auto n = ParseDecimalInt32(count);
    if (!n) return Refuse("--count must be a whole number, got '" + count + "'");
    used = *n;
  }
  if (used < 1 || used > MaxDigitCount) {
    return Refuse(count.empty() ? "use 1 to 9 digits (or --count N to use the first N)"
                                : "--count must be 1 to 9, got " + count);
  }
  if (static_cast<std::size_t>(used) > digits.size()) {
    return Refuse("--count " + count + " needs " + count + " digits, DIGITS has " +
                  std::to_string(digits.size()));
  }
  const auto value = ParseDecimalInt32(target);
  if (!value) {
    return Refuse("TARGET must be a whole number from -2147483648 to 2147483647, got '" + target +
                  "'");
  }
  SolveCommand command;
  command.settings = SolveSettings{digits.substr(0, static_cast<std::size_t>(used)), *value,
                                   fullList, walk, threads};
  return command;
}

}  // namespace numerast
