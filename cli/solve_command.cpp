#include "cli/solve_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

#include "search/input_check.h"

namespace numerast {

namespace {

constexpr const char* kVersion = "numerast-solve 0.1.0";

// The message quotes what was typed; a control character in it (a newline,
// an escape sequence) is written as \xNN so that the message stays one
// plain line.
std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    }
  }
  return out;
}

SolveCommand Refuse(const std::string& why) {
  SolveCommand command;
  command.exit = {2, {}, "numerast-solve: " + Printable(why)};
  return command;
}

}  // namespace

std::optional<std::int32_t> ParseDecimalInt32(std::string_view text) {
  // from_chars takes a '-' of its own, so after a '+' no sign may follow.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

SolveCommand ParseSolveCommand(const std::vector<std::string>& args) {
  CLI::App app{"Lists every way to reach TARGET with the digits of DIGITS.", "numerast-solve"};
  app.footer(
      "The puzzle: keep the digits in their order and cut them into numbers (a number\n"
      "may have leading zeros), put one of + - * / between each two numbers and, if you\n"
      "like, a minus in front of the first. Every order of evaluation counts, so\n"
      "1+2*3 may be (1+2)*3 or 1+(2*3). numerast-solve prints each way that hits the\n"
      "target (within 0.00001), one fully parenthesised expression per line, at most\n"
      "one line per expression, in a fixed order. Exit status: 0 when the search ran,\n"
      "also with no hits; 2 on bad input.\n"
      "\n"
      "Examples:\n"
      "  numerast-solve 123456 100      eleven lines, the first ((1+(2/3))*(4+56))\n"
      "  numerast-solve 5 -5            (-5)\n"
      "  numerast-solve --count 3 1234567 6\n"
      "                                 ((1+2)+3) and ((1*2)*3)");
  app.set_version_flag("--version", kVersion);
  bool fullList = false;
  bool walk = false;
  unsigned threads = 0;
  std::string count;
  std::string digits;
  std::string target;
  app.add_flag("--full-list", fullList, "Try each expression only left to right (no other orders)");
  // Hidden: the plain order walk, for benchmarks and comparisons.
  app.add_flag("--walk", walk, "Walk every evaluation order (slow reference)")->group("");
  app.add_option("--threads", threads, "Worker threads (default: one per core)")
      ->check(CLI::Range(1U, 64U))
      ->group("");
  app.add_option("--count", count, "Use only the first N digits (default: all)")->type_name("N");
  app.add_option("DIGITS", digits, "The digits 0-9 to use, 1 to 9 of them")
      ->required()
      ->type_name("");
  app.add_option("TARGET", target, "The whole number to reach (may be negative)")
      ->required()
      ->type_name("");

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

  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDecimalDigit)) {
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
  command.settings.emplace();
  SearchSettings& search = command.settings->search;
  search.digits = digits.substr(0, static_cast<std::size_t>(used));
  search.target = *value;
  search.fullList = fullList;
  search.orderSearch = walk ? OrderSearch::Walk : OrderSearch::Fast;
  command.settings->threads = threads;
  return command;
}

}  // namespace numerast
