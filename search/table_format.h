// The formats in which a target table's rows are written, the same for the
// command and every other front end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "search/target_table.h"

namespace numerast {

enum class OutputFormat { Lines, Tsv, Json };

// "lines", "tsv" or "json"; nothing for any other text.
std::optional<OutputFormat> OutputFormatNamed(std::string_view name);

// A table row: TARGET, COUNT and LINE separated by tabs (tsv), a JSON object
// {"target":...,"count":...,"line":...} (json), or the line alone (lines).
std::string FormatRow(const TargetRow& row, OutputFormat format);

// A target that nothing reaches: the number (lines, tsv) or {"target":...}.
std::string FormatUnreached(std::int32_t target, OutputFormat format);

// A table as CSV, as spreadsheets read it: the header line CsvHeader, then
// one line a row, TARGET,WAYS,LINE; a field is quoted when it holds a comma,
// a quote or a line end, and every line ends with CRLF.
inline constexpr std::string_view CsvHeader = "Target,Ways,First line\r\n";
std::string CsvLine(std::int32_t target, std::uint64_t ways, std::string_view line);
std::string FormatCsv(std::span<const TargetRow> rows);

// text as a JSON string, quotes included.
std::string JsonString(std::string_view text);

}  // namespace numerast
