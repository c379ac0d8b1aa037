#pragma once

/// The scales the editor draws at, from the smallest: one set of images each. Only 1 so far.
inline constexpr double kContentScales[] = {1.0};
/// A host's scale above this is no scale at all, but the largest one is still the nearest.
inline constexpr double kLargestHostScale = 4.0;

/// The supported scale nearest to a host's request: the smallest for 0, a negative number or NaN,
/// the largest for anything above the largest (infinity too); the smaller of two equally near.
[[nodiscard]] double NearestContentScale(double requested) noexcept;
