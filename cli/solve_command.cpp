/*
 * Turns the argument list into a SolveCommand holding either an exit (a status with text to print
 * or an error line) or the settings for a search. ParseSolveCommand answers help and version
 * requests first, then ReadArguments fills a Reading by way of the kOptions table, whose entries
 * each store their own value. Checks that need several arguments, such as the digit count or
 * --nearest with a range, wait until all have been read, so options may stand in any order and
 * after TARGET. The first problem found ends the parsing and becomes the error line.
 */
#include "cli/solve_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

#include "cli/printable.h"
#include "search/defaults.h"
#include "search/input_check.h"
#include "search/version.h"

namespace numerast {

namespace {

// The check and the message of --threads use this constant, but the option's help text spells out
// 64, so the two must change together.
constexpr unsigned kMostThreads = 64;

// What the arguments say, before the values that depend on each other are
// checked.
struct Reading {
  SolveSettings settings;
  // Kept as text because its check needs DIGITS, which may come later on the command line.
  // UsedDigits parses it, so a bad count that a later --count overrides is never reported.
  std::optional<std::string> count;  // as written
  // Lets UsedDigits name the option the way the user wrote it, long after ReadArguments has moved
  // on.
  std::string countSpelling;         // "-c" or "--count", as written
  std::vector<std::string> positionals;
};

// A message about what the user wrote.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += Printable(text);
  quoted += '\'';
  return quoted;
}

// One option of the command. A flag has no value name. Options without a
// help text are not shown (they are for benchmarks).
struct Option {
  std::string_view name;  // "--count"
  char shortName;         // 'c' for -c; 0 for none
  std::string_view valueName;
  std::string_view help;
  // Takes the value (empty for a flag); a message when it is wrong.
  std::optional<std::string> (*take)(Reading& reading, std::string_view spelling,
                                     const std::string& value);
};

// Gives the lambdas below a result of the full optional type. A lambda with several returns needs
// the same type in each, and the conversion to Option::take needs exactly this one, so a bare
// std::nullopt would not compile.
std::optional<std::string> Fine() { return std::nullopt; }

// Both the parser and the help text read this table, and the help lists the options in this order.
// The lambdas capture nothing, which is what lets them become plain function pointers. The size
// must match the entries: with too few, the rest would be filled with empty options.
constexpr std::array<Option, 15> kOptions = {{
    {"--count", 'c', "N", "Use only the first N digits (default: all)",
     [](Reading& r, std::string_view spelling, const std::string& value) {
       r.count = value;
       r.countSpelling = spelling;
       return std::optional<std::string>();
     }},
    {"--full-list", 0, "", "Try each expression only left to right (no other orders)",
     [](Reading& r, std::string_view, const std::string&) {
       r.settings.search.fullList = true;
       return std::optional<std::string>();
     }},
    {"--threads", 0, "N", "Search on N threads, 1 to 64 (default: see below)",
     [](Reading& r, std::string_view spelling, const std::string& value) {
       const auto n = ParseDecimalInt32(value);
       // ParseDecimalInt32 gives nothing for text that is no number or does not fit 32 bits, so
       // "x", "0", "65" and "99999999999" all end in the same message.
       if (!n || *n < 1 || *n > static_cast<std::int32_t>(kMostThreads)) {
         return std::optional<std::string>(std::string(spelling) +
                                           " must be a whole number from 1 to " +
                                           std::to_string(kMostThreads) + ", got " + Quoted(value));
       }
       r.settings.threads = static_cast<unsigned>(*n);
       return std::optional<std::string>();
     }},
    {"--exact", 0, "", "Hit only exactly (in fractions), not within 0.00001",
     [](Reading& r, std::string_view, const std::string&) {
       r.settings.search.rules.exact = true;
       return Fine();
     }},
    {"--no-leading-minus", 0, "", "Leave out expressions with a minus in front",
     [](Reading& r, std::string_view, const std::string&) {
       r.settings.search.rules.leadingMinus = false;
       return Fine();
     }},
    {"--signs", 0, "SET", "Only these signs between numbers, e.g. +- (default +-*/; ^ too)",
     [](Reading& r, std::string_view spelling, const std::string& value) {
       const std::optional<SignSet> signs = SignSetOf(value);
       if (!signs) {
         return std::optional<std::string>(std::string(spelling) +
                                           " must be one or more of the signs + - * / ^, got " +
                                           Quoted(value));
       }
       // "--signs --" would be the set of one minus: a slip rather than a
       // set.
       for (std::size_t i = 0; i < value.size(); ++i) {
         // find returns the first place of a character, so any other place is a repeat. In "+-+"
         // the last sign is at 2 but is found at 0, which refuses the set; in "+-" each sign is
         // found at its own place.
         if (value.find(value[i]) != i) {
           return std::optional<std::string>(std::string(spelling) + " names the sign '" +
                                             value[i] + "' twice, got " + Quoted(value));
         }
       }
       r.settings.search.rules.signs = *signs;
       return Fine();
     }},
    {"--uncut", 0, "", "Count the digits left uncut (no sign) as an expression too",
     [](Reading& r, std::string_view, const std::string&) {
       r.settings.search.rules.uncut = true;
       return Fine();
     }},
    {"--unreached", 0, "", "With a range: list the targets nothing reaches instead",
     [](Reading& r, std::string_view, const std::string&) {
       // Whether TARGET is a range may not be known yet, so ParseSolveCommand checks that this
       // option fits it.
       r.settings.unreached = true;
       return Fine();
     }},
    {"--nearest", 0, "", "If nothing hits TARGET: the lines of the nearest one hit",
     [](Reading& r, std::string_view, const std::string&) {
       r.settings.nearest = true;
       return Fine();
     }},
    {"--format", 0, "FORMAT", "lines, tsv or json (default: lines; for a range: tsv)",
     [](Reading& r, std::string_view spelling, const std::string& value) {
       const std::optional<OutputFormat> format = OutputFormatNamed(value);
       if (!format) {
         return std::optional<std::string>(std::string(spelling) +
                                           " must be lines, tsv or json, got " + Quoted(value));
       }
       r.settings.format = *format;
       return Fine();
     }},
    {"--brackets", 0, "WHICH", "full (the default) or minimal: ((1*2)+3) or 1*2+3",
     [](Reading& r, std::string_view spelling, const std::string& value) {
       const std::optional<Brackets> brackets = BracketsNamed(value);
       if (!brackets) {
         return std::optional<std::string>(std::string(spelling) +
                                           " must be full or minimal, got " + Quoted(value));
       }
       r.settings.brackets = *brackets;
       return Fine();
     }},
    {"--summary", 0, "", "At the end, one line on stderr: what was found, time",
     [](Reading& r, std::string_view, const std::string&) {
       r.settings.summary = true;
       return Fine();
     }},
    {"--walk", 0, "", "",  // every evaluation order in turn: the slow reference
     [](Reading& r, std::string_view, const std::string&) {
       // Reachable although the help does not show it: HelpText skips entries with an empty help
       // text, while FindLong does not.
       r.settings.search.orderSearch = OrderSearch::Walk;
       return std::optional<std::string>();
     }},
    // Answered before the other arguments are read (ParseSolveCommand).
    {"--help", 'h', "", "Print this help and exit",
     [](Reading&, std::string_view, const std::string&) { return std::optional<std::string>(); }},
    {"--version", 0, "", "Print the version and exit",
     [](Reading&, std::string_view, const std::string&) { return std::optional<std::string>(); }},
}};

// Compares whole names, so an abbreviation such as "--coun" is not found. The pointer refers to
// the static table and stays valid; null means there is no such option.
const Option* FindLong(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

const Option* FindShort(char name) {
  for (const Option& option : kOptions) {
    // Options without a short name hold 0 here; the first test keeps a NUL character in an
    // argument from matching one of them.
    if (option.shortName != 0 && option.shortName == name) return &option;
  }
  return nullptr;
}

// An argument that names an option: "-x..." or "--x...". A minus before a
// digit starts a negative number, and "-" alone is no option either.
bool IsOptionLike(const std::string& arg) {
  // "-5" and "-10..10" therefore pass as positionals without a "--" before them. "--" itself
  // counts as option-like, and ReadArguments picks it out before looking up names.
  return arg.size() >= 2 && arg[0] == '-' && !IsDecimalDigit(arg[1]);
}

// The long option that "-name" or "-name=value" would be with one more minus.
const Option* LongWithOneMinus(const std::string& arg) {
  // At least two characters must follow the minus, so that a plain "-c" is never taken for a long
  // option; arguments that already have two minuses are left out as well.
  if (arg.size() < 3 || arg[1] == '-') return nullptr;
  std::string name(1, '-');
  // Copies up to the '=', or the whole argument when there is none, since find then returns npos.
  // "-count=3" gives "--count".
  name.append(arg, 0, arg.find('='));
  return FindLong(name);
}

std::string UnknownOption(const std::string& arg) {
  const std::string message = "unknown option " + Quoted(arg);
  // For an argument of minuses alone, such as "---", the search returns npos; the minimum turns
  // that into the size, so that substr yields an empty rest instead of throwing.
  const std::size_t start = std::min(arg.find_first_not_of('-'), arg.size());
  const std::string_view rest = std::string_view(arg).substr(start);
  // "--5" leaves the rest "5" and gets the hint to write -5. The test for empty is needed because
  // all_of is true for an empty range.
  if (!rest.empty() && std::all_of(rest.begin(), rest.end(), IsDecimalDigit)) {
    return message + " (a negative TARGET is written -" + Printable(rest) + ")";
  }
  // arg already has one minus, so putting another before it gives the right spelling: "-help" is
  // answered with "--help".
  if (LongWithOneMinus(arg) != nullptr) return message + " (did you mean -" + Printable(arg) + "?)";
  return message + " (see --help)";
}

std::string HelpText() {
  // Padded to 31 columns where it is appended near the end. Capping its length at 30 there leaves
  // at least one space and keeps the unsigned subtraction from wrapping.
  const std::string example =
      "numerast-solve " + std::string(DefaultDigits) + " " + std::to_string(DefaultTarget);
  std::string text =
      "Lists every way to reach TARGET with the digits of DIGITS.\n"
      "\n"
      "Usage: numerast-solve [OPTIONS] DIGITS TARGET\n"
      "\n"
      "Arguments:\n"
      "  DIGITS                The digits 0-9 to use, 1 to 9 of them\n"
      "  TARGET                The whole number to reach (may be negative), or a range\n"
      "                        FROM..TO: a table of the targets the digits reach\n"
      "\n"
      "Options:\n";
  for (const Option& option : kOptions) {
    if (option.help.empty()) continue;
    // The six columns hold the short name or stay blank, so that long names line up: "  -c,
    // --count N" above "      --threads N".
    std::string names(6, ' ');  // "  -c, " or as wide
    if (option.shortName != 0) {
      names[2] = '-';
      names[3] = option.shortName;
      names[4] = ',';
    }
    names += option.name;
    if (!option.valueName.empty()) (names += ' ') += option.valueName;
    // Help texts start at column 24, like those under Arguments. A longer name gets two spaces
    // instead: "--no-leading-minus" already ends at column 24, so its text starts at 26.
    names.resize(std::max<std::size_t>(names.size() + 2, 24), ' ');
    text += names;
    (text += option.help) += '\n';
  }
  // This text repeats limits and behaviour set elsewhere, such as the 0.7 s of
  // ProgressLine::kQuiet, the nine digits and the exit statuses. Nothing ties them together, so a
  // change there needs one here too.
  text +=
      "\n"
      "The puzzle: keep the digits in their order and cut them into numbers (a number\n"
      "may have leading zeros), put one of + - * / between each two numbers and, if you\n"
      "like, a minus in front of the first. Every order of evaluation counts, so\n"
      "1+2*3 may be (1+2)*3 or 1+(2*3). numerast-solve prints each way that hits the\n"
      "target (within 0.00001), one fully parenthesised expression per line, at most\n"
      "one line per expression, in a fixed order. Each line is written as soon as\n"
      "every line before it is known. From seven digits on the search runs on one\n"
      "thread per core (or on N with --threads N).\n"
      "\n"
      "Exploring:\n"
      "  --exact lists only expressions whose value is the target exactly (in\n"
      "  fractions), each with its first order that is. --no-leading-minus and\n"
      "  --signs SET leave out expressions (SET names each sign once); the others\n"
      "  come in the usual order. --uncut also counts the digits left uncut, a plain\n"
      "  number without a sign, as an expression, the first of the run:\n"
      "  numerast-solve --uncut 123 123 prints 123 (without --uncut, nothing).\n"
      "  Powers: --signs with ^ (e.g. '+-*/^', only with --exact) adds the power\n"
      "  sign: a^b has a value only for a whole b: a^0 = 1 (also 0^0), a^-n = 1/a^n,\n"
      "  0^-n none; a value whose numerator or denominator in lowest terms needs more\n"
      "  than 64 bits has none either (too large). The sign choices come in the usual\n"
      "  order, with ^ after /: numerast-solve --exact --signs '+-*/^' 22 4 prints\n"
      "  (2+2), (2*2), (2^2) and ((-2)^2).\n"
      "  TARGET as a range FROM..TO (32-bit, FROM <= TO; a negative one may follow\n"
      "  --) prints one row per target of the range that something hits, ascending:\n"
      "  TARGET, COUNT and LINE, separated by tabs, where COUNT is the number of\n"
      "  lines numerast-solve DIGITS TARGET lists with the same options and LINE the\n"
      "  first of them; --unreached prints instead the targets nothing hits, one per\n"
      "  line. The whole 32-bit range is an ordinary range.\n"
      "  --format tsv adds to each line its exact value and \"exact\" or \"approx\"\n"
      "  (only within the tolerance), separated by tabs; --format json writes one JSON\n"
      "  object per line with the fields line, value and exact (for a table: target,\n"
      "  count and line); --format lines writes only the lines (for a table, the\n"
      "  first line of each row). A line can hit within the tolerance although its\n"
      "  exact value does not exist (it divides by a part that is 0 in fractions,\n"
      "  not after 80-bit rounding): its value is then an empty field in tsv and\n"
      "  null in json. --brackets minimal writes every line, in every format and in\n"
      "  table rows, in the usual notation: * and / before + and -, equal ranks from\n"
      "  left to right, a leading minus in front, and only the brackets that keep the\n"
      "  exact value and the grouping where it matters: ((1+(2/3))*(4+56)) is\n"
      "  (1+2/3)*(4+56), (((-1)*2)+3) is -1*2+3, (1-(2-3)) stays 1-(2-3); ^ binds\n"
      "  tighter than * and / and groups from the right: (2^(3^2)) is 2^3^2,\n"
      "  ((2^3)^2) stays (2^3)^2, ((-2)^2) stays (-2)^2, (2^(1-3)) stays 2^(1-3).\n"
      "  --nearest: when nothing hits TARGET, the lines of the nearest target that\n"
      "  something hits (both, lower first, when two are as near), after a line on\n"
      "  stderr saying so. --summary: at the end, one line on stderr with the lines\n"
      "  listed (and how many only within the tolerance), the expressions tried\n"
      "  (each once, also with --nearest) and the time; for a table, the targets\n"
      "  reached, the smallest positive one not reached and the one with the most\n"
      "  ways. An option given more than once counts as given the last time.\n"
      "\n"
      "Progress:\n"
      "  While a run that has taken more than 0.7 s goes on, a line on stderr such as\n"
      "  \"numerast-solve:  47% searched, 3 s\" says how far it has come, when stderr is\n"
      "  a terminal. It is wiped before result lines are written to the same terminal,\n"
      "  and when the run ends.\n"
      "\n"
      "Exit status:\n"
      "  0  the search ran to its end (also when nothing hits), or the help or the\n"
      "     version was printed\n"
      "  1  the output could not be written, e.g. to a full disk (one line on stderr;\n"
      "     none for a closed pipe), or the system refused memory or threads\n"
      "  2  the arguments are wrong (one line on stderr says which and why)\n"
      "  130  interrupted by SIGINT (Ctrl+C), 143 by SIGTERM: the output ends on a\n"
      "     whole line, and the progress line is wiped\n"
      "\n"
      "Examples:\n"
      "  " +
      example + std::string(31 - std::min<std::size_t>(example.size(), 30), ' ') +
      "eleven lines, the first ((1+(2/3))*(4+56))\n"
      "  numerast-solve 5 -5            (-5)\n"
      "  numerast-solve -c 3 1234567 6  ((1+2)+3) and ((1*2)*3)\n"
      "  numerast-solve 123456789 0 | head -1\n"
      "                                 the first line, as soon as it is known\n"
      "  numerast-solve --exact 1234567 0\n"
      "                                 3903 of the 3921 lines, e.g. not (1/234567)\n"
      "  numerast-solve -- 1234 -10..10 a table, from  -10  12  (-(((1+2)+3)+4))\n"
      "  numerast-solve --unreached 123456 1..1000\n"
      "                                 the numbers up to 1000 that nothing makes\n";
  return text;
}

// Fills only exit and leaves settings as constructed, as Print does; a command that is to search
// gets its settings at the end of ParseSolveCommand instead.
SolveCommand Refuse(const std::string& why) {
  SolveCommand command;
  command.exit = {kExitBadInput, {}, "numerast-solve: " + why};
  return command;
}

SolveCommand Print(std::string text) {
  SolveCommand command;
  command.exit = {kExitSearched, std::move(text), {}};
  return command;
}

// Reads the options and collects the other arguments; a message for the
// first argument that is wrong. An option given again overrides what it said
// before, as in GNU tools.
std::optional<std::string> ReadArguments(const std::vector<std::string>& args, Reading& reading) {
  bool onlyPositionals = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--" even "--exact" is a positional. Positionals are only collected here;
    // ParseSolveCommand checks how many there are.
    if (onlyPositionals || !IsOptionLike(arg)) {
      reading.positionals.push_back(arg);
      continue;
    }
    // Must come before the lookup, which would refuse "--" as an unknown long option.
    if (arg == "--") {
      onlyPositionals = true;
      continue;
    }
    // "--name", "--name=value", "-x", "-xvalue".
    const bool isLong = arg[1] == '-';
    // Only long options split at '='. In "-c=3" the value is "=3", which UsedDigits then refuses
    // as a count.
    const std::size_t equals = isLong ? arg.find('=') : std::string::npos;
    const std::string spelling = isLong ? arg.substr(0, equals) : arg.substr(0, 2);
    const Option* option = isLong ? FindLong(spelling) : FindShort(arg[1]);
    if (option == nullptr) return UnknownOption(arg);
    // Being optional, it tells an empty value from none: "--count=" has an empty one and does not
    // take the next argument, while "--count" does.
    std::optional<std::string> value;
    if (isLong && equals != std::string::npos) value = arg.substr(equals + 1);
    if (!isLong && arg.size() > 2) value = arg.substr(2);
    // "-help" or "-count=3": a long option with one minus.
    if (!isLong && value && LongWithOneMinus(arg) != nullptr) return UnknownOption(arg);
    if (option->valueName.empty()) {
      // Also refuses "--exact=", whose value is present though empty.
      if (value) return Quoted(arg) + ": " + spelling + " takes no value";
      // A flag's take ignores the value, but the call below dereferences it, so there must be one.
      value.emplace();
    } else if (!value) {
      if (i + 1 == args.size()) {
        return spelling + " needs a value: " + spelling + " " + std::string(option->valueName);
      }
      // Takes the next argument whatever it looks like, so that "--signs -+" works and "--count
      // -3" is refused for its number rather than as an option. Advancing i keeps the loop from
      // reading the value again.
      value = args[++i];
    }
    if (auto problem = option->take(reading, spelling, *value)) return problem;
  }
  return std::nullopt;
}

// The used digits, from DIGITS and --count.
std::optional<std::string> UsedDigits(const Reading& reading, std::string& used) {
  // Relies on at least one positional, which ParseSolveCommand has made sure of before the call.
  const std::string& digits = reading.positionals[0];
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDecimalDigit)) {
    return "DIGITS must be decimal digits 0-9, got " + Quoted(digits);
  }
  if (!reading.count) {
    // Too many digits are refused rather than cut silently; with --count, DIGITS may be longer
    // than nine.
    if (digits.size() > static_cast<std::size_t>(MaxDigitCount)) {
      return "use 1 to 9 digits, DIGITS has " + std::to_string(digits.size()) +
             " (--count N uses the first N)";
    }
    used = digits;
    return std::nullopt;
  }
  const std::string& spelling = reading.countSpelling;
  const auto n = ParseDecimalInt32(*reading.count);
  // Checked before the comparison with the length of DIGITS, because a negative count would turn
  // into a huge number when cast to size_t.
  if (!n || *n < 1 || *n > MaxDigitCount) {
    return spelling + " must be a whole number from 1 to 9, got " + Quoted(*reading.count);
  }
  // "-c 5 123" is refused with "-c 5 needs 5 digits, DIGITS has 3", while "-c 3 1234567" goes on
  // with "123".
  if (static_cast<std::size_t>(*n) > digits.size()) {
    return spelling + " " + std::to_string(*n) + " needs " + std::to_string(*n) +
           " digits, DIGITS has " + std::to_string(digits.size());
  }
  used = digits.substr(0, static_cast<std::size_t>(*n));
  return std::nullopt;
}

}  // namespace

// Accepts a whole decimal number with at most one sign, without spaces: "+5" gives 5 and "-5"
// gives -5. The option checks rely on getting nothing, rather than a clipped value, when the text
// does not fit.
std::optional<std::int32_t> ParseDecimalInt32(std::string_view text) {
  // from_chars takes a '-' of its own, so after a '+' no sign may follow.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // Refuses "", "+", "++5" and "+-5". Without the last test from_chars would read "+-5" as -5.
  if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  // from_chars stops at the first character that does not fit and still reports success, so "12x"
  // is caught only by ptr falling short of end. 2147483648 is caught by ec.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

SolveCommand ParseSolveCommand(const std::vector<std::string>& args) {
  // A request for help or the version is answered even beside wrong arguments.
  const auto end = std::find(args.begin(), args.end(), "--");
  if (std::find(args.begin(), end, "--help") != end || std::find(args.begin(), end, "-h") != end) {
    return Print(HelpText());
  }
  // Comes second, so the help wins when both are asked for.
  if (std::find(args.begin(), end, "--version") != end)
    return Print("numerast-solve " + std::string(Version) + "\n");

  Reading reading;
  // Runs before the positionals are counted, so a mistyped option is reported as such and not as a
  // missing TARGET.
  if (const auto problem = ReadArguments(args, reading)) return Refuse(*problem);

  const std::vector<std::string>& positionals = reading.positionals;
  if (positionals.empty()) return Refuse("DIGITS and TARGET are missing (see --help)");
  if (positionals.size() == 1) {
    return Refuse("TARGET is missing after DIGITS " + Quoted(positionals[0]));
  }
  if (positionals.size() > 2) {
    return Refuse("unexpected argument " + Quoted(positionals[2]) + " after DIGITS " +
                  Quoted(positionals[0]) + " and TARGET " + Quoted(positionals[1]));
  }
  std::string used;
  if (const auto digitsProblem = UsedDigits(reading, used)) return Refuse(*digitsProblem);
  std::string targetProblem;
  const std::optional<TargetSpec> target = ReadTargetSpec(positionals[1], targetProblem);
  if (!target) return Refuse(targetProblem + ", got " + Quoted(positionals[1]));
  const SolveSettings& settings = reading.settings;
  // This and the next two checks look at the final settings, not at single options. "--signs '+^'
  // --signs '+-'" therefore passes without --exact, as the later set has replaced the one with the
  // power sign.
  if (settings.unreached && !target->range) {
    return Refuse("--unreached needs a range FROM..TO as TARGET, got " + Quoted(positionals[1]));
  }
  if (SignSetHasPower(settings.search.rules.signs) && !settings.search.rules.exact) {
    return Refuse(
        "--signs with ^ needs --exact: a power has no value that every platform rounds "
        "alike");
  }
  if (settings.nearest && target->range) {
    return Refuse("--nearest needs a single TARGET, not the range " + Quoted(positionals[1]));
  }

  SolveCommand command;
  // The move comes first because it replaces the settings as a whole; digits and target set before
  // it would be lost. The reference settings above refers to the moved object and must not be read
  // after this.
  command.settings = std::move(reading.settings);
  // Holds the digits already cut by --count, so the search needs to know nothing of that option.
  command.settings->search.digits = std::move(used);
  command.settings->search.target = target->from;
  // Tells a table run from a single target. search.target is set to from in both cases, so it does
  // not show which of the two was asked for.
  command.settings->table = target->range;
  command.settings->from = target->from;
  command.settings->to = target->to;
  return command;
}

}  // namespace numerast
