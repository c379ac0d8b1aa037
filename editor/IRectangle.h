#pragma once

#include <cstddef>
#include <cstdint>

/// A rectangle of the editor's client area in pixels, origin top left; right and bottom are
/// exclusive. A rectangle is empty exactly when all four numbers are 0: one whose right equals its
/// left but whose numbers are not all 0 is not empty.
struct IRectangle {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool Empty() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  int32_t Width() const noexcept { return right - left; }
  int32_t Height() const noexcept { return bottom - top; }
  /// False for an empty rectangle; otherwise left <= x < right and top <= y < bottom.
  bool Contains(int x, int y) const noexcept {
    return !Empty() && left <= x && x < right && top <= y && y < bottom;
  }
  bool operator==(const IRectangle&) const = default;
};
static_assert(sizeof(IRectangle) == 16 && offsetof(IRectangle, top) == 4 && offsetof(IRectangle, bottom) == 12);

/// False when either is empty. Inclusive on one side and strict on the other: a rectangle whose
/// right edge equals the other's left edge overlaps it, one whose left edge equals the other's right
/// edge does not.
inline bool Overlaps(const IRectangle& a, const IRectangle& b) noexcept {
  if (a.Empty() || b.Empty()) return false;
  return a.right >= b.left && a.left < b.right && a.bottom >= b.top && a.top < b.bottom;
}

/// The common part when they overlap; the empty rectangle otherwise.
inline IRectangle Intersection(const IRectangle& a, const IRectangle& b) noexcept {
  if (!Overlaps(a, b)) return IRectangle{};
  return IRectangle{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                    a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

/// b when a is empty, a when b is empty, else the smallest rectangle holding both.
inline IRectangle Union(const IRectangle& a, const IRectangle& b) noexcept {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return IRectangle{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                    a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}
