#pragma once

#include <cstddef>
#include <memory>

#include "raster/IMemoryBitmap.h"

/// Images wider or taller than this, or with more pixels in all than kPngMaxPixels, are refused
/// before any pixel memory is taken.
constexpr int kPngMaxSide = 16384;
constexpr long long kPngMaxPixels = 32LL * 1024 * 1024;

/// Decodes a complete PNG file held in memory into a new bitmap of the image's size. Every colour
/// type and bit depth becomes the IPixel word: palettes are expanded, transparency chunks become
/// alpha, grey becomes RGB, 16-bit samples keep their high byte, and images without alpha are opaque.
/// Null when the bytes do not start with the PNG signature, are truncated or corrupt, or describe an
/// image beyond the limits above; no decoding error escapes. Any thread; the bytes are only read
/// during the call.
[[nodiscard]] std::unique_ptr<IMemoryBitmap> DecodePng(const void* bytes, size_t length) noexcept;
