#include "editor/IContentScale.h"

#include <algorithm>
#include <cmath>

double NearestContentScale(double requested) noexcept {
  // Written so that a NaN fails the test.
  if (!(requested > 0.0)) return kContentScales[0];
  requested = std::min(requested, kLargestHostScale);
  double nearest = kContentScales[0];
  for (double scale : kContentScales) {
    if (std::fabs(scale - requested) < std::fabs(nearest - requested)) nearest = scale;
  }
  return nearest;
}
