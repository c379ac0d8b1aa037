#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

/// A four-character code as people read it ('VorD'), or in hexadecimal when a character is not
/// printable.
inline std::string FourCCText(std::int32_t code) {
  std::string text = "'";
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<char>((static_cast<std::uint32_t>(code) >> shift) & 0xFF);
    if (c < 32 || c > 126) {
      char hex[16];
      std::snprintf(hex, sizeof(hex), "0x%08X", static_cast<unsigned>(code));
      return hex;
    }
    text += c;
  }
  return text + "'";
}
