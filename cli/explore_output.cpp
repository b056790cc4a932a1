#include "cli/explore_output.h"

#include <cstdio>
#include <vector>

#include "cli/solve_command.h"
#include "search/line_value.h"
#include "search/summary_text.h"

namespace numerast {

std::optional<OutputFormat> OutputFormatNamed(std::string_view name) {
  if (name == "lines") return OutputFormat::Lines;
  if (name == "tsv") return OutputFormat::Tsv;
  if (name == "json") return OutputFormat::Json;
  return std::nullopt;
}

std::optional<TargetSpec> ReadTargetSpec(std::string_view text, std::string& problem) {
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos) {
    if (const auto target = ParseDecimalInt32(text)) return TargetSpec{*target, *target, false};
  } else {
    const auto from = ParseDecimalInt32(text.substr(0, dots));
    const auto to = ParseDecimalInt32(text.substr(dots + 2));
    if (from && to) {
      if (*from <= *to) return TargetSpec{*from, *to, true};
      problem = "TARGET FROM..TO needs FROM at most TO";
      return std::nullopt;
    }
  }
  problem =
      "TARGET must be a whole number, or a range FROM..TO of them, from -2147483648 to "
      "2147483647";
  return std::nullopt;
}

LineValue ValueOfLine(std::string_view line, std::int32_t target) {
  const std::optional<Fraction> value = ExactLineValue(line);
  if (!value) return LineValue{std::nullopt, false};
  return LineValue{value->Text(), *value == Fraction::Whole(target)};
}

std::string JsonString(std::string_view text) {
  std::string json(1, '"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      json += escape;
    } else {
      json += c;
    }
  }
  json += '"';
  return json;
}

std::string FormatLine(std::string_view line, const LineValue& value, OutputFormat format) {
  switch (format) {
    case OutputFormat::Lines:
      return std::string(line);
    case OutputFormat::Tsv:
      return std::string(line) + '\t' + value.value.value_or("") + '\t' +
             (value.exact ? "exact" : "approx");
    case OutputFormat::Json:
      break;
  }
  return "{\"line\":" + JsonString(line) +
         ",\"value\":" + (value.value ? JsonString(*value.value) : std::string("null")) +
         ",\"exact\":" + (value.exact ? "true" : "false") + "}";
}

std::string FormatRow(const TargetRow& row, OutputFormat format) {
  switch (format) {
    case OutputFormat::Lines:
      return row.line;
    case OutputFormat::Tsv:
      return std::to_string(row.target) + '\t' + std::to_string(row.count) + '\t' + row.line;
    case OutputFormat::Json:
      break;
  }
  return "{\"target\":" + std::to_string(row.target) + ",\"count\":" + std::to_string(row.count) +
         ",\"line\":" + JsonString(row.line) + "}";
}

std::string FormatUnreached(std::int32_t target, OutputFormat format) {
  if (format == OutputFormat::Json) return "{\"target\":" + std::to_string(target) + "}";
  return std::to_string(target);
}

std::string RunSummaryText(std::uint64_t lines, std::uint64_t approx, std::uint64_t tried,
                           double seconds) {
  return std::to_string(lines) + (lines == 1 ? " line" : " lines") + " (" + std::to_string(approx) +
         " only within the tolerance), " + std::to_string(tried) +
         (tried == 1 ? " expression" : " expressions") + " tried, " + SecondsText(seconds);
}

std::string NearestNote(std::int32_t target, const std::vector<std::int32_t>& nearest) {
  std::string note = "nothing reaches " + std::to_string(target) + "; ";
  if (nearest.empty()) return note + "nothing reaches any other target either";
  note += "nearest: " + std::to_string(nearest.front());
  if (nearest.size() > 1) note += " and " + std::to_string(nearest.back());
  return note;
}

}  // namespace numerast
