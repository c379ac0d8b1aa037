#pragma once

#include "editor/IRectangle.h"

/// The scales the editor draws at, from the smallest: one set of images each, composed at that
/// scale. Scale index k is a scale's place here.
inline constexpr double kContentScales[] = {1.0, 1.5, 2.0};
inline constexpr int kContentScaleCount = static_cast<int>(sizeof(kContentScales) / sizeof(kContentScales[0]));
/// A host's scale above this is no scale at all, but the largest one is still the nearest.
inline constexpr double kLargestHostScale = 4.0;
/// The images of scale index k are stored under their scale-1 identifier plus k times this.
inline constexpr int kScaledResourceStep = 100;

/// The supported scale nearest to a host's request: the smallest for 0, a negative number or NaN,
/// the largest for anything above the largest (infinity too); the smaller of two equally near.
[[nodiscard]] double NearestContentScale(double requested) noexcept;
/// The index k of the supported scale nearest to scale.
[[nodiscard]] int ContentScaleIndex(double scale) noexcept;
/// The identifier of the image stored under resourceId at scale 1, at the nearest supported scale.
[[nodiscard]] int ScaledResourceId(int resourceId, double scale) noexcept;
/// The folder of the generator's images at the nearest supported scale ("resources/img/" and its
/// "1.5x/" and "2x/"), the path an image is named by beside its identifier.
[[nodiscard]] const char* ScaledImageFolder(double scale) noexcept;
/// A layout coordinate of scale 1 at a supported scale. Every layout coordinate is even, so every
/// scaled one is a whole pixel: the product is exact, and truncation only guards the conversion.
[[nodiscard]] constexpr int ScaledCoordinate(int coordinate, double scale) noexcept {
  return static_cast<int>(coordinate * scale);
}
/// A layout rectangle of scale 1 at a supported scale, every side scaled.
[[nodiscard]] constexpr IRectangle ScaledRectangle(const IRectangle& rectangle, double scale) noexcept {
  return {ScaledCoordinate(rectangle.left, scale), ScaledCoordinate(rectangle.top, scale),
          ScaledCoordinate(rectangle.right, scale), ScaledCoordinate(rectangle.bottom, scale)};
}
