// The bytes that pass between the engine and the page's script: shares of a
// target table (opaque to the page) and rows of a table (read and written by
// engine_api.js in the layout RowLayoutText gives it). Little-endian, as
// WebAssembly is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/target_table.h"
#include "search/work_plan.h"

namespace numerast::web {

using Bytes = std::vector<std::uint8_t>;

// A share with the request and the part it was computed for.
Bytes EncodeShare(const TableRequest& request, unsigned part, unsigned parts,
                  const TableShare& share);

// The shares of request in bytes (several encoded shares one after the
// other): nothing unless they are exactly the parts 0..parts-1, each once,
// of this very request.
std::optional<std::vector<TableShare>> DecodeShares(const TableRequest& request,
                                                    std::string_view bytes);

// Rows, one after the other, each as its target, its ways, the line's length
// in bytes and the line (UTF-8), in these types at these offsets from the
// row's start.
using RowTarget = std::int32_t;
using RowWays = double;  // whole, below 2^53
using RowLineSize = std::uint32_t;
inline constexpr std::size_t kRowTargetAt = 0;
inline constexpr std::size_t kRowWaysAt = kRowTargetAt + sizeof(RowTarget);
inline constexpr std::size_t kRowLineSizeAt = kRowWaysAt + sizeof(RowWays);
inline constexpr std::size_t kRowLineAt = kRowLineSizeAt + sizeof(RowLineSize);

// The layout of a row for the page's script, as a JSON object: for target,
// ways and lineSize the offset ("at") and the type as DataView names it
// ("type": "Int32", "Uint32" or "Float64"); for line the offset.
std::string RowLayoutText();

Bytes EncodeRows(const std::vector<TargetRow>& rows);

// The units of a run's plan in the order the workers take them: each as its
// place in the plan, its split, its piece, the pieces of its split and its
// weight, in these types at these offsets from the unit's start, every unit
// kUnitSize bytes.
using UnitIndex = std::uint32_t;
using UnitSplit = std::int32_t;
using UnitPiece = std::int32_t;
using UnitWeight = double;
inline constexpr std::size_t kUnitIndexAt = 0;
inline constexpr std::size_t kUnitSplitAt = kUnitIndexAt + sizeof(UnitIndex);
inline constexpr std::size_t kUnitPieceAt = kUnitSplitAt + sizeof(UnitSplit);
inline constexpr std::size_t kUnitPiecesAt = kUnitPieceAt + sizeof(UnitPiece);
inline constexpr std::size_t kUnitWeightAt = kUnitPiecesAt + sizeof(UnitPiece);
inline constexpr std::size_t kUnitSize = kUnitWeightAt + sizeof(UnitWeight);

// The layout of a unit for the page's script, as a JSON object: for index,
// split, piece, pieces and weight the offset and type (as for a row), and
// the size of a unit.
std::string UnitLayoutText();

// The units of plan in the order order gives (HandOutOrder's).
Bytes EncodePlan(const std::vector<WorkUnit>& plan, const std::vector<std::size_t>& order);
std::optional<std::vector<TargetRow>> DecodeRows(std::string_view bytes);

}  // namespace numerast::web
