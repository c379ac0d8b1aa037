/*
 * Draws rectangles of pixels, with alpha in bits 24 to 31, from one bitmap onto another, and fills
 * areas with a colour. Blit turns the opacity into a weight from 0 to 256, clips, then chooses a
 * row copy or a per-pixel blend with the channel rule of the mode. PaintThroughMask shares the
 * clipping and BlendPixel, but takes its colour from the caller and just the coverage from the
 * bitmap. The row loops check no bounds, so they rely on ClipToBoth having succeeded first.
 */
#include "raster/IBlit.h"

#include <algorithm>
#include <cstring>

namespace {

// 256 and not 255, so that dividing by the full weight is a shift by 8.
constexpr int kFullWeight = 256;

// The part of a blit that lies inside both bitmaps.
struct ClippedArea {
  int sourceX, sourceY, destX, destY, width, height;
};

// Clips the source rectangle to the source bitmap and its placement to the destination, moving
// both origins together. 64-bit arithmetic, so no rectangle a caller passes can overflow.
bool ClipToBoth(const IRasterBitmap& destination, const IRasterBitmap& source, int destX, int destY,
                IPixelRect rect, ClippedArea* area) {
  int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
  int64_t x = destX, y = destY;
  // Raising an origin on one side raises it on the other by the same amount, so pixels keep their
  // pairing. Example: a 100-wide source placed at x = -10 on a 50-wide destination gives left 10
  // and x 0, then right = min(100, 10 + 50 - 0) = 60, a width of 50.
  if (left < 0) { x -= left; left = 0; }
  if (top < 0) { y -= top; top = 0; }
  right = std::min<int64_t>(right, source.Width());
  bottom = std::min<int64_t>(bottom, source.Height());
  if (x < 0) { left -= x; x = 0; }
  if (y < 0) { top -= y; y = 0; }
  right = std::min<int64_t>(right, left + destination.Width() - x);
  bottom = std::min<int64_t>(bottom, top + destination.Height() - y);
  // Also catches an inverted rectangle or one wholly outside; area is then left unset, so callers
  // must stop on false.
  if (right <= left || bottom <= top) return false;
  *area = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(x), static_cast<int>(y),
           static_cast<int>(right - left), static_cast<int>(bottom - top)};
  return true;
}

inline int Channel(IPixel pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xff); }

// Moves a channel from its value toward a target by weight/256, rounded to nearest; the result
// stays between the two and is exactly the target at the full weight.
inline int Toward(int value, int target, int weight) {
  return value + (((target - value) * weight + 128) >> 8);
}

struct CopyChannel {
  int operator()(int source, int) const { return source; }
};
struct AddChannel {
  int operator()(int source, int dest) const { return std::min(255, source + dest); }
};
// Brightens the destination as the source rises: dest 100 with source 128 gives 25500 / 127 = 200,
// and dest 200 is capped at 255. Zero stays zero even under a source of 255, and the second test
// keeps the divisor from being 0.
struct DodgeChannel {
  int operator()(int source, int dest) const {
    if (dest == 0) return 0;
    if (source == 255) return 255;
    return std::min(255, dest * 255 / (255 - source));
  }
};

template <typename Combine>
IPixel BlendPixel(IPixel dest, IPixel source, int weight, bool sourceAlpha, Combine combine) {
  const int sourceA = Channel(source, 24);
  const int destA = Channel(dest, 24);
  // Adding the top bit stretches alpha 0..255 to 0..256, so an opaque pixel keeps the whole
  // weight: 255 becomes 256, 128 becomes 129, 127 stays. Alpha 128 at weight 128 gives 128 * 129
  // >> 8 = 64.
  if (sourceAlpha) weight = weight * (sourceA + (sourceA >> 7)) >> 8;
  if (weight == 0) return dest;
  // With source alpha the result moves toward opaque, so drawing never lowers the destination's
  // alpha; without it, alpha is combined like a colour channel.
  const int alpha = Toward(destA, sourceAlpha ? 255 : combine(sourceA, destA), weight);
  IPixel result = static_cast<IPixel>(alpha) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = Channel(dest, shift);
    result |= static_cast<IPixel>(Toward(d, combine(Channel(source, shift), d), weight)) << shift;
  }
  return result;
}

template <typename Combine>
void BlendArea(IRasterBitmap& destination, const IRasterBitmap& source, const ClippedArea& area,
               int weight, bool sourceAlpha, Combine combine) {
  for (int row = 0; row < area.height; ++row) {
    const IPixel* from = source.Row(area.sourceY + row) + area.sourceX;
    IPixel* to = destination.Row(area.destY + row) + area.destX;
    for (int column = 0; column < area.width; ++column) {
      to[column] = BlendPixel(to[column], from[column], weight, sourceAlpha, combine);
    }
  }
}

// memcpy requires that the source and destination rows do not overlap.
void CopyArea(IRasterBitmap& destination, const IRasterBitmap& source, const ClippedArea& area) {
  for (int row = 0; row < area.height; ++row) {
    std::memcpy(destination.Row(area.destY + row) + area.destX, source.Row(area.sourceY + row) + area.sourceX,
                static_cast<size_t>(area.width) * sizeof(IPixel));
  }
}

void PaintArea(IRasterBitmap& destination, const IRasterBitmap& mask, const ClippedArea& area, IPixel colour) {
  const int colourAlpha = Channel(colour, 24);
  const IPixel colourOnly = colour & 0x00ffffffu;
  for (int row = 0; row < area.height; ++row) {
    const IPixel* from = mask.Row(area.sourceY + row) + area.sourceX;
    IPixel* to = destination.Row(area.destY + row) + area.destX;
    for (int column = 0; column < area.width; ++column) {
      // The product of two alphas, rounded to nearest: 128 with 128 gives 16511 / 255 = 64, and a
      // mask alpha of 255 keeps the colour's own alpha.
      const int alpha = (Channel(from[column], 24) * colourAlpha + 127) / 255;
      if (alpha == 0) continue;
      // The full weight is passed because the opacity already sits in the pixel's alpha, which
      // BlendPixel turns into the weight.
      to[column] = BlendPixel(to[column], colourOnly | static_cast<IPixel>(alpha) << 24, kFullWeight, true,
                              CopyChannel{});
    }
  }
}

}  // namespace

int OpacitySteps(float opacity) noexcept {
  // Written so that a NaN fails the first test.
  if (!(opacity >= 1.0f / kFullWeight)) return 0;
  if (opacity >= 1.0f) return kFullWeight;
  // Truncates, so 0.5 gives 128 and a value just below 1 gives 255; the first test has ruled out
  // results below 1.
  return static_cast<int>(opacity * kFullWeight);
}

void Blit(IRasterBitmap& destination, const IRasterBitmap& source, int destX, int destY,
          IPixelRect sourceRect, float opacity, int32_t mode) noexcept {
  const int weight = OpacitySteps(opacity);
  ClippedArea area;
  if (weight == 0 || !ClipToBoth(destination, source, destX, destY, sourceRect, &area)) return;

  const bool sourceAlpha = (mode & kBlitSourceAlpha) != 0;
  // The low byte selects the operation; a value with no case of its own is treated as a copy.
  switch (mode & 0xff) {
    case kBlitAdd:
      BlendArea(destination, source, area, weight, sourceAlpha, AddChannel{});
      break;
    case kBlitDodge:
      BlendArea(destination, source, area, weight, sourceAlpha, DodgeChannel{});
      break;
    default:
      // At full weight without source alpha a blend would yield the source pixel unchanged, alpha
      // included, so whole rows can be copied.
      if (!sourceAlpha && weight == kFullWeight) {
        CopyArea(destination, source, area);
      } else {
        BlendArea(destination, source, area, weight, sourceAlpha, CopyChannel{});
      }
      break;
  }
}

void PaintThroughMask(IRasterBitmap& destination, const IRasterBitmap& mask, int destX, int destY,
                      IPixelRect maskRect, IPixel colour) noexcept {
  ClippedArea area;
  if (ClipToBoth(destination, mask, destX, destY, maskRect, &area)) PaintArea(destination, mask, area, colour);
}

void Fill(IRasterBitmap& destination, IPixelRect area, IPixel colour) noexcept {
  const int left = std::max(area.left, 0);
  const int right = std::min(area.right, destination.Width());
  // std::fill needs an ordered range: an area starting at 120 on a 100-wide bitmap would give left
  // 120 and right 100.
  if (left >= right) return;
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, destination.Height()); ++y) {
    // Overwrites the pixels, alpha included, without blending.
    std::fill(destination.Row(y) + left, destination.Row(y) + right, colour);
  }
}
