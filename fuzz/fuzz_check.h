// Failing a fuzz check: say what went wrong, then abort so that libFuzzer
// (or the replay) stops and keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace numerast::fuzz {

// The text with every byte outside printable ASCII written as \xNN.
inline std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    }
  }
  return out;
}

[[noreturn]] inline void Fail(const std::string& what, const std::string& context) {
  std::fprintf(stderr, "fuzz check failed: %s\n  %s\n", what.c_str(), context.c_str());
  std::abort();
}

}  // namespace numerast::fuzz
