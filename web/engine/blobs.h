// The bytes that pass between the engine and the page's script: shares of a
// target table (opaque to the page) and rows of a table (read and written by
// engine_api.js). Little-endian, as WebAssembly is.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "search/target_table.h"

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

// Rows, each as target (int32), ways (float64), the line's length in bytes
// (uint32) and the line (UTF-8).
Bytes EncodeRows(const std::vector<TargetRow>& rows);
std::optional<std::vector<TargetRow>> DecodeRows(std::string_view bytes);

}  // namespace numerast::web
