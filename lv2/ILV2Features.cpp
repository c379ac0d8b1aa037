/*
 * Finds a host feature by comparing URIs in array order; the first match wins.
 */
#include "lv2/ILV2Features.h"

#include <cstring>

const void* LV2FeatureData(const LV2_Feature* const* features, const char* uri) noexcept {
  for (int i = 0; features && features[i]; ++i) {
    if (features[i]->URI && std::strcmp(features[i]->URI, uri) == 0) return features[i]->data;
  }
  return nullptr;
}
