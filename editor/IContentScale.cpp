/*
 * Reduces any requested scale to one index, from which the supported scale, image identifier and
 * folder all follow.
 */
#include "editor/IContentScale.h"

#include <algorithm>
#include <cmath>

double NearestContentScale(double requested) noexcept {
  return kContentScales[ContentScaleIndex(requested)];
}

int ContentScaleIndex(double scale) noexcept {
  // Written so that a NaN fails the test.
  if (!(scale > 0.0)) return 0;
  // Uncapped, infinity would be equally far from every scale and leave index 0 instead of the
  // largest.
  scale = std::min(scale, kLargestHostScale);
  int nearest = 0;
  for (int k = 1; k < kContentScaleCount; ++k) {
    // Strictly less, so a tie such as 1.25 stays at index 0.
    if (std::fabs(kContentScales[k] - scale) < std::fabs(kContentScales[nearest] - scale)) nearest = k;
  }
  return nearest;
}

int ScaledResourceId(int resourceId, double scale) noexcept {
  return resourceId + kScaledResourceStep * ContentScaleIndex(scale);
}

const char* ScaledImageFolder(double scale) noexcept {
  static constexpr const char* kFolders[kContentScaleCount] = {"resources/img/", "resources/img/1.5x/",
                                                               "resources/img/2x/"};
  return kFolders[ContentScaleIndex(scale)];
}
