#pragma once

#include <cstddef>

#include "vst3/Vst3Abi.h"

/// Copies a zero-terminated UTF-8 text into a fixed field of capacity UTF-16 units, cut to leave
/// room for the terminating zero; every unit after the text is zero, so that a field filled twice
/// compares equal byte for byte. Code points beyond the first plane become U+FFFD. A null text
/// gives an empty field.
void CopyUtf16(Vst3::char16* destination, std::size_t capacity, const char* text) noexcept;

template <std::size_t N>
void CopyUtf16(Vst3::char16 (&destination)[N], const char* text) noexcept {
  CopyUtf16(destination, N, text);
}

/// Converts a zero-terminated UTF-16 text (at most 127 units read) into UTF-8 in out (capacity
/// bytes, always zero-terminated, cut at a whole character).
void CopyUtf8(char* out, std::size_t capacity, const Vst3::char16* text) noexcept;
