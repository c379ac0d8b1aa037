#pragma once
// A picture the host took of a window, and its PNG file.

#include <cstdint>
#include <vector>

/// Pixels row after row from the top, four bytes each: red, green, blue, alpha.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

/// The picture as a complete PNG file (8-bit RGBA); empty when the encoder fails.
std::vector<std::uint8_t> EncodePng(const Picture& picture);
