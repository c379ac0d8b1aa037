// The DSP module's one export: the plug-in's descriptor, which the host looks up by index
// (LV2_SYMBOL_EXPORT gives it C linkage and default visibility).

#include <lv2/core/lv2.h>

#include "lv2/IPlugLV2.h"

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index == 0 ? &IPlugLV2::Descriptor() : nullptr;
}
