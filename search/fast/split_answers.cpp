/*
 * Turns the first orders found for one digit split into bytes and joins such bytes back in, so
 * that searches sharing no memory can pool their answers. Export writes only the slots that hold
 * an order, behind a head that gives their count. Import walks the sections twice, first to check
 * them and then to join, so bytes it refuses change nothing. Joining keeps the lower order, so
 * neither the sequence of sections nor a repeated one alters the result.
 */
#include "search/fast/split_answers.h"

#include <array>

namespace numerast {

namespace {

void Put(std::vector<std::uint8_t>& bytes, std::uint64_t value, int size) {
  for (int b = 0; b < size; ++b) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

std::uint64_t Get(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int b = 0; b < size; ++b) {
    value |= std::uint64_t{bytes[at + static_cast<std::size_t>(b)]} << (8 * b);
  }
  return value;
}

// A section's head, and where its answers end; nothing when bytes do not
// hold the whole section from at.
struct Section {
  std::uint32_t split = 0;
  std::uint32_t numbers = 0;
  std::size_t answersAt = 0;
  std::size_t end = 0;
};

// Needs at to be no greater than bytes.size(), or the subtraction wraps; Import's loops call it
// only while at is below the size.
bool ReadSection(std::span<const std::uint8_t> bytes, std::size_t at, Section& section) {
  if (bytes.size() - at < SharedSplitAnswers::kSectionHead) return false;
  section.split = static_cast<std::uint32_t>(Get(bytes, at, 4));
  section.numbers = static_cast<std::uint32_t>(Get(bytes, at + 4, 4));
  const std::uint64_t count = Get(bytes, at + 8, 4);
  section.answersAt = at + SharedSplitAnswers::kSectionHead;
  // Dividing the bytes left, rather than multiplying count, cannot overflow where size_t has 32
  // bits.
  if (count > (bytes.size() - section.answersAt) / SharedSplitAnswers::kAnswerSize) return false;
  section.end =
      section.answersAt + static_cast<std::size_t>(count) * SharedSplitAnswers::kAnswerSize;
  return true;
}

}  // namespace

void SharedSplitAnswers::Export(std::uint32_t split, std::vector<std::uint8_t>& bytes) const {
  const std::array<const std::vector<OrderKey>*, 3> kinds{&plain, &minus, &lead};
  std::size_t count = 0;
  for (const std::vector<OrderKey>* kind : kinds) {
    for (const OrderKey key : *kind) count += key != 0 ? 1 : 0;
  }
  const std::size_t size = plain.size();
  bytes.reserve(bytes.size() + kSectionHead + count * kAnswerSize);
  Put(bytes, split, 4);
  Put(bytes, static_cast<std::uint64_t>(numberCount), 4);
  Put(bytes, count, 4);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const std::vector<OrderKey>& kind = *kinds[k];
    for (std::size_t e = 0; e < kind.size(); ++e) {
      if (kind[e] == 0) continue;
      // With 3 numbers each kind has 16 slots, so lead[5] is written as 2 * 16 + 5 = 37; Import
      // gets back 37 / 16 = 2 and 37 % 16 = 5.
      Put(bytes, k * size + e, 4);
      Put(bytes, kind[e], 8);
    }
  }
}

bool SharedSplitAnswers::Import(std::uint32_t split, std::span<const std::uint8_t> bytes) {
  const std::size_t size = plain.size();
  if (numberCount < 1) return false;
  // Every section checked before any answer is joined.
  Section section;
  for (std::size_t at = 0; at < bytes.size(); at = section.end) {
    if (!ReadSection(bytes, at, section)) return false;
    if (section.split != split) continue;
    if (section.numbers != static_cast<std::uint32_t>(numberCount)) return false;
    for (std::size_t a = section.answersAt; a < section.end; a += kAnswerSize) {
      // An order of 0 means unanswered, and Export leaves those out, so one found here marks bad
      // bytes.
      if (Get(bytes, a, 4) >= 3 * size || Get(bytes, a + 4, 8) == 0) return false;
    }
  }
  const std::array<std::vector<OrderKey>*, 3> kinds{&plain, &minus, &lead};
  for (std::size_t at = 0; at < bytes.size(); at = section.end) {
    // The result can be ignored: the first pass read these same heads successfully.
    ReadSection(bytes, at, section);
    if (section.split != split) continue;
    for (std::size_t a = section.answersAt; a < section.end; a += kAnswerSize) {
      const auto slot = static_cast<std::size_t>(Get(bytes, a, 4));
      OrderKey& best = (*kinds[slot / size])[slot % size];
      const OrderKey key = Get(bytes, a + 4, 8);
      if (best == 0 || key < best) best = key;
    }
  }
  return true;
}

}  // namespace numerast
