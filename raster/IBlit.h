#pragma once

#include <cstdint>

#include "raster/IRasterBitmap.h"

/// How Blit combines each source pixel s with the destination pixel d. The low byte chooses the
/// combination; kBlitSourceAlpha may be added to any of them.
///
/// kBlitCopy   the result is s.
/// kBlitAdd    each colour channel is d + s, limited to 255.
/// kBlitDodge  each colour channel is brightened by the source: d / (1 - s), limited to 255
///             (0 stays 0, a source of 255 gives 255).
/// Other low bytes behave as kBlitCopy.
///
/// Every pixel moves from d toward the combined result by a weight w of 0..256 steps:
/// channel = d + (result - d) * w / 256, rounded to nearest. Without kBlitSourceAlpha, w is the blit's
/// opacity steps and the alpha channel is combined like the colours (so a copy at opacity 1 replaces all
/// four bytes). With kBlitSourceAlpha, w is additionally scaled by the source pixel's alpha (255
/// counts as the full 256) and the destination's alpha moves toward opaque by the same weight;
/// colours are mixed as over an opaque destination, which the back buffer always is.
enum IBlitMode : int32_t {
  kBlitCopy = 0,
  kBlitAdd = 1,
  kBlitDodge = 2,
  kBlitSourceAlpha = 0x10000,
};

/// A rectangle of a bitmap: right and bottom are exclusive.
struct IPixelRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

/// Opacity in whole steps of 1/256: truncated, 0 for less than one step (or not a number), at most 256.
[[nodiscard]] int OpacitySteps(float opacity) noexcept;

/// Draws the source rectangle of `source` at (destX, destY) of `destination`, clipped to both
/// bitmaps, combined by `mode` (IBlitMode) at `opacity` (0..1, see OpacitySteps). An opacity of less
/// than one step draws nothing; at opacity 1, kBlitCopy is an exact copy of the source words.
/// The two bitmaps must be different. User-interface thread; allocates nothing.
void Blit(IRasterBitmap& destination, const IRasterBitmap& source, int destX, int destY,
          IPixelRect sourceRect, float opacity, int32_t mode) noexcept;

/// Paints `colour` through the alpha of the mask's rectangle at (destX, destY), clipped to both
/// bitmaps: each pixel is blended as Blit with kBlitSourceAlpha at opacity 1 blends a source pixel
/// of the colour's red, green and blue whose alpha is mask alpha x colour alpha / 255, rounded.
/// The mask's colours are not read. This is how text is drawn from a glyph atlas. The two bitmaps
/// must be different. User-interface thread; allocates nothing.
void PaintThroughMask(IRasterBitmap& destination, const IRasterBitmap& mask, int destX, int destY,
                      IPixelRect maskRect, IPixel colour) noexcept;

/// Sets every pixel of the area, clipped to the bitmap, to `colour`, as it is (no blending): the
/// plates and frames the editor's own menus and text entry draw. User-interface thread.
void Fill(IRasterBitmap& destination, IPixelRect area, IPixel colour) noexcept;
