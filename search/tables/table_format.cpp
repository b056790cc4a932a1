/*
 * Writes table rows and unreached targets as plain lines, tab-separated text, JSON objects or CSV.
 * FormatRow and FormatUnreached leave any line break to the caller, whereas CsvLine ends its own
 * record, so FormatCsv only strings records together after the header.
 */
#include "search/table_format.h"

#include <cstdio>

namespace numerast {

std::optional<OutputFormat> OutputFormatNamed(std::string_view name) {
  if (name == "lines") return OutputFormat::Lines;
  if (name == "tsv") return OutputFormat::Tsv;
  if (name == "json") return OutputFormat::Json;
  return std::nullopt;
}

std::string JsonString(std::string_view text) {
  std::string json(1, '"');
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below 0x20;
    // unsigned, it is copied unchanged.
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

namespace {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field(1, '"');
  for (const char c : text) {
    // Inside quotes a quote is doubled, so a"b becomes "a""b".
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

}  // namespace

std::string CsvLine(std::int32_t target, std::uint64_t ways, std::string_view line) {
  return std::to_string(target) + ',' + std::to_string(ways) + ',' + CsvField(line) + "\r\n";
}

std::string FormatCsv(std::span<const TargetRow> rows) {
  std::string text(CsvHeader);
  for (const TargetRow& row : rows) text += CsvLine(row.target, row.count, row.line);
  return text;
}

std::string FormatUnreached(std::int32_t target, OutputFormat format) {
  // The other two formats share the bare number.
  if (format == OutputFormat::Json) return "{\"target\":" + std::to_string(target) + "}";
  return std::to_string(target);
}

}  // namespace numerast
