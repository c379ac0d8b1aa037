#pragma once

#include <cstddef>

/// Copies a zero-terminated text into a fixed-width field of "capacity" bytes, cut to
/// capacity - 1 bytes when longer; the field always ends with a zero and nothing is written past
/// it. A null source gives an empty text; a capacity of 0 writes nothing.
void CopyText(char* destination, std::size_t capacity, const char* source) noexcept;

/// The same for a field whose size the compiler knows.
template <std::size_t N>
void CopyText(char (&destination)[N], const char* source) noexcept {
  CopyText(destination, N, source);
}
