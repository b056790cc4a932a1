// Reads the values a fuzz target needs from its input bytes; once the bytes
// run out every read gives zeros, so any input decodes to something.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace numerast::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return pos_ == size_; }

  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : std::uint8_t{0}; }

  std::uint16_t Uint16() {
    const auto low = Byte();
    return static_cast<std::uint16_t>(low | Byte() << 8);
  }

  std::int32_t Int32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return static_cast<std::int32_t>(value);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace numerast::fuzz
