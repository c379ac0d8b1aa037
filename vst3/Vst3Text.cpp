/*
 * Converts text between UTF-8 and the UTF-16 units of host fields, one character at a time, always
 * within the destination's capacity.
 */
#include "vst3/Vst3Text.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The code point starting at text, advancing text past it; malformed bytes give U+FFFD.
uint32_t NextCodePoint(const unsigned char*& text) noexcept {
  const unsigned char lead = *text++;
  if (lead < 0x80) return lead;
  // A stray continuation byte (0x80 to 0xBF) gives -1 and is consumed alone.
  int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (following < 0) return kReplacement;
  // The mask keeps the lead's payload bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  uint32_t point = lead & (0x3F >> following);
  for (; following > 0; --following) {
    // The offending byte stays unread, so it is decoded afresh; this also stops a truncated
    // sequence at the terminating zero instead of running past it.
    if ((*text & 0xC0) != 0x80) return kReplacement;
    point = point << 6 | (*text++ & 0x3F);
  }
  return point;
}

// Bytes of the UTF-8 form of a code point in the first plane.
int EncodeUtf8(uint32_t point, char* out) noexcept {
  if (point < 0x80) {
    out[0] = static_cast<char>(point);
    return 1;
  }
  if (point < 0x800) {
    out[0] = static_cast<char>(0xC0 | point >> 6);
    out[1] = static_cast<char>(0x80 | (point & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | point >> 12);
  out[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (point & 0x3F));
  return 3;
}

}  // namespace

void CopyUtf16(Vst3::char16* destination, std::size_t capacity, const char* text) noexcept {
  if (capacity == 0) return;
  std::memset(destination, 0, capacity * sizeof(Vst3::char16));
  if (!text) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // The last unit is never written, so the zero from memset terminates the text.
  for (std::size_t unit = 0; unit + 1 < capacity && *bytes;) {
    const uint32_t point = NextCodePoint(bytes);
    destination[unit++] = point > 0xFFFF ? kReplacement : static_cast<Vst3::char16>(point);
  }
}

void CopyUtf8(char* out, std::size_t capacity, const Vst3::char16* text) noexcept {
  if (capacity == 0) return;
  std::size_t used = 0;
  for (int unit = 0; text && unit < 127 && text[unit] != 0; ++unit) {
    char encoded[3];
    const int length = EncodeUtf8(text[unit], encoded);
    // The extra 1 reserves the terminator: with capacity 4, one- and two-byte characters fill 3
    // bytes, and a following three-byte one is dropped whole.
    if (used + static_cast<std::size_t>(length) + 1 > capacity) break;
    std::memcpy(out + used, encoded, static_cast<std::size_t>(length));
    used += static_cast<std::size_t>(length);
  }
  out[used] = '\0';
}
