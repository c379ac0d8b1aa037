#pragma once

#include <lv2/core/lv2.h>

/// The data of the feature with this URI in a host's null-terminated feature array (which may be
/// null), or null when the host does not offer it.
const void* LV2FeatureData(const LV2_Feature* const* features, const char* uri) noexcept;
