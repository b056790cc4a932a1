/*
 * Turns table shares, table rows and work units into flat bytes and reads the first two back, and
 * describes the row and unit layouts as JSON for a reader that uses DataView. Encoders append
 * fields one after another through Put; decoders take them off the front in the same order through
 * Reader, so a field changed on one side must change on the other. Values keep the byte order of
 * the machine, which both ends must share. Decoders give nullopt for the whole input when a record
 * fails its checks, never a partial result.
 */
#include "web/engine/blobs.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>

namespace numerast::web {

namespace {

constexpr std::uint32_t kShareMagic = 0x314D4E53;  // "SNM1"
constexpr std::size_t kHeaderSize = 5 * 4;
constexpr std::size_t kHitSize = 4 + 4 + 8 + 8;

// The name DataView gives the type T (as in getInt32).
template <class T>
constexpr const char* DataViewType() {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    return "Int32";
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    return "Uint32";
  } else {
    static_assert(std::is_same_v<T, double>, "a type that DataView reads");
    return "Float64";
  }
}

// Gives one JSON member without a comma, so callers join them: a double named ways at 4 becomes
// "ways":{"at":4,"type":"Float64"}. The name goes in unescaped.
template <class T>
std::string FieldText(const char* name, std::size_t at) {
  return std::string("\"") + name + "\":{\"at\":" + std::to_string(at) + ",\"type\":\"" +
         DataViewType<T>() + "\"}";
}

// Appends the value's own bytes with no padding, so a record's size is the sum of its fields'
// sizes, not the sizeof of a struct.
template <class T>
void Put(Bytes& bytes, T value) {
  std::array<std::uint8_t, sizeof(T)> raw{};
  std::memcpy(raw.data(), &value, sizeof(T));
  bytes.insert(bytes.end(), raw.begin(), raw.end());
}

// Reads values from the front of bytes; false once they run out.
class Reader {
 public:
  // Only a view is kept: the bytes must outlive the reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& value) {
    // A failed read consumes nothing and leaves the value as it was.
    if (bytes_.size() < sizeof(T)) return false;
    // Copied rather than cast, since a field may start at an unaligned address.
    std::memcpy(&value, bytes_.data(), sizeof(T));
    bytes_.remove_prefix(sizeof(T));
    return true;
  }
  bool Get(std::string& text, std::size_t size) {
    if (bytes_.size() < size) return false;
    text.assign(bytes_.substr(0, size));
    bytes_.remove_prefix(size);
    return true;
  }
  std::size_t Left() const { return bytes_.size(); }

 private:
  std::string_view bytes_;
};

// Tells the shares of one request and part count from those of any other
// (FNV-1a over everything that decides the table).
std::uint32_t Fingerprint(const TableRequest& request, unsigned parts) {
  std::uint32_t hash = 2166136261U;
  const auto mix = [&hash](std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) {
      // Takes the lowest byte first by shifting, so the hash is the same whatever the machine's
      // byte order; the product wraps modulo 2^32.
      hash = (hash ^ ((value >> (8 * byte)) & 0xFFU)) * 16777619U;
    }
  };
  for (const char c : request.digits) mix(static_cast<unsigned char>(c));
  mix(static_cast<std::uint32_t>(request.from));
  mix(static_cast<std::uint32_t>(request.to));
  // The three flags fill bits 0 to 2 and the signs start at bit 3, so they can't overlap: exact
  // and leadingMinus with signs 5 give 2 + 4 + 40 = 46.
  mix((request.fullList ? 1U : 0U) | (request.rules.exact ? 2U : 0U) |
      (request.rules.leadingMinus ? 4U : 0U) | (std::uint32_t{request.rules.signs} << 3));
  mix(parts);
  return hash;
}

}  // namespace

Bytes EncodeShare(const TableRequest& request, unsigned part, unsigned parts,
                  const TableShare& share) {
  Bytes bytes;
  // A share with two hits takes 20 + 2 * 24 = 68 bytes.
  bytes.reserve(kHeaderSize + kHitSize * share.hits.size());
  Put(bytes, kShareMagic);
  Put(bytes, Fingerprint(request, parts));
  Put(bytes, std::uint32_t{part});
  Put(bytes, std::uint32_t{parts});
  Put(bytes, static_cast<std::uint32_t>(share.hits.size()));
  for (const TargetHits& hits : share.hits) {
    Put(bytes, hits.target);
    Put(bytes, hits.first);
    Put(bytes, hits.count);
    Put(bytes, hits.firstOrder);
  }
  return bytes;
}

std::optional<std::vector<TableShare>> DecodeShares(const TableRequest& request,
                                                    std::string_view bytes) {
  Reader reader(bytes);
  std::map<std::uint32_t, TableShare> shares;
  // Zero means that no share has been read yet; it can't be mistaken for a real count, as a share
  // naming zero parts is refused.
  std::uint32_t parts = 0;
  while (reader.Left() > 0) {
    std::uint32_t magic = 0;
    std::uint32_t fingerprint = 0;
    std::uint32_t part = 0;
    std::uint32_t partsHere = 0;
    std::uint32_t count = 0;
    // The reads come first, so the checks after them see only values that were really read.
    if (!reader.Get(magic) || !reader.Get(fingerprint) || !reader.Get(part) ||
        !reader.Get(partsHere) || !reader.Get(count) || magic != kShareMagic ||
        (parts != 0 && partsHere != parts) || partsHere == 0 || part >= partsHere ||
        fingerprint != Fingerprint(request, partsHere) || shares.count(part) != 0 ||
        reader.Left() < std::size_t{count} * kHitSize) {
      return std::nullopt;
    }
    parts = partsHere;
    TableShare& share = shares[part];
    share.hits.resize(count);
    for (TargetHits& hits : share.hits) {
      reader.Get(hits.target);
      reader.Get(hits.first);
      reader.Get(hits.count);
      reader.Get(hits.firstOrder);
    }
  }
  // Each part number is below parts and none repeats, so as many shares as parts means that none
  // is missing. Empty input is refused here.
  if (parts == 0 || shares.size() != parts) return std::nullopt;
  std::vector<TableShare> all;
  all.reserve(parts);
  // The map is ordered by part number, so the shares come out in part order however they were
  // joined.
  for (auto& [part, share] : shares) all.push_back(std::move(share));
  return all;
}

// The line has a start but no type or length here: its length differs from row to row and stands
// in lineSize.
std::string RowLayoutText() {
  return "{" + FieldText<RowTarget>("target", kRowTargetAt) + "," +
         FieldText<RowWays>("ways", kRowWaysAt) + "," +
         FieldText<RowLineSize>("lineSize", kRowLineSizeAt) +
         ",\"line\":{\"at\":" + std::to_string(kRowLineAt) + "}}";
}

// EncodeRows and DecodeRows put and get the fields in their order.
static_assert(kRowTargetAt == 0 && std::is_same_v<RowTarget, decltype(TargetRow::target)>);

Bytes EncodeRows(const std::vector<TargetRow>& rows) {
  Bytes bytes;
  for (const TargetRow& row : rows) {
    Put(bytes, RowTarget{row.target});
    Put(bytes, static_cast<RowWays>(row.count));
    Put(bytes, static_cast<RowLineSize>(row.line.size()));
    // The text has no terminator; the next row starts right after its last byte.
    bytes.insert(bytes.end(), row.line.begin(), row.line.end());
  }
  return bytes;
}

std::optional<std::vector<TargetRow>> DecodeRows(std::string_view bytes) {
  Reader reader(bytes);
  std::vector<TargetRow> rows;
  while (reader.Left() > 0) {
    TargetRow row;
    RowWays ways = 0.0;
    RowLineSize size = 0;
    // The size must be read before the line that it measures. The range test is negated as a whole
    // so that NaN fails it too; below 2^53 a whole number is exact in a double, so the cast to an
    // integer loses nothing.
    if (!reader.Get(row.target) || !reader.Get(ways) || !reader.Get(size) ||
        !reader.Get(row.line, size) || !(ways >= 0.0 && ways < 0x1p53) ||
        ways != std::floor(ways)) {
      return std::nullopt;
    }
    row.count = static_cast<std::uint64_t>(ways);
    rows.push_back(std::move(row));
  }
  // Empty input gives an empty list, not a failure.
  return rows;
}

std::string UnitLayoutText() {
  return "{" + FieldText<UnitIndex>("index", kUnitIndexAt) + "," +
         FieldText<UnitSplit>("split", kUnitSplitAt) + "," +
         FieldText<UnitPiece>("piece", kUnitPieceAt) + "," +
         FieldText<UnitPiece>("pieces", kUnitPiecesAt) + "," +
         FieldText<UnitWeight>("weight", kUnitWeightAt) + ",\"size\":" + std::to_string(kUnitSize) +
         "}";
}

// EncodePlan puts the fields in their order.
static_assert(kUnitIndexAt == 0 && kUnitSplitAt < kUnitPieceAt && kUnitPieceAt < kUnitPiecesAt &&
              kUnitPiecesAt < kUnitWeightAt);

Bytes EncodePlan(const std::vector<WorkUnit>& plan, const std::vector<std::size_t>& order) {
  Bytes bytes;
  bytes.reserve(order.size() * kUnitSize);
  // Records follow the given order, but each carries its unit's place in the plan: order {2, 0}
  // writes unit 2 first, with index 2. An index outside the plan throws from at().
  for (const std::size_t index : order) {
    const WorkUnit& unit = plan.at(index);
    Put(bytes, static_cast<UnitIndex>(index));
    Put(bytes, static_cast<UnitSplit>(unit.split));
    Put(bytes, UnitPiece{unit.piece});
    Put(bytes, UnitPiece{unit.pieces});
    Put(bytes, UnitWeight{unit.weight});
  }
  return bytes;
}

}  // namespace numerast::web
