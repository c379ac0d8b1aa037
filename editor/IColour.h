#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "raster/IRasterBitmap.h"

/// A colour with opacity, each channel 0..255 in this order: alpha, red, green, blue.
struct IColour {
  int32_t alpha = 255;
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
};
static_assert(sizeof(IColour) == 16 && offsetof(IColour, red) == 4 && offsetof(IColour, blue) == 12);

inline constexpr IColour kOpaqueBlack{255, 0, 0, 0};
inline constexpr IColour kOpaqueWhite{255, 255, 255, 255};
/// The light text the editor writes on its dark plates (the menus' names, the readouts, the text
/// entry), the colour its images print their captions in.
inline constexpr IColour kPlateTextColour{255, 232, 234, 238};

/// The raster layer's pixel of a colour, each channel limited to 0..255.
constexpr IPixel PixelOf(const IColour& colour) noexcept {
  const auto channel = [](int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); };
  return MakePixel(channel(colour.alpha), channel(colour.red), channel(colour.green), channel(colour.blue));
}
