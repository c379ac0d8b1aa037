// The UI module's one export: the X11 UI's descriptor, which the host looks up by index
// (LV2_SYMBOL_EXPORT gives it C linkage and default visibility).

#include <lv2/ui/ui.h>

#include "lv2/IPlugLV2UI.h"

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index == 0 ? &IPlugLV2UI::Descriptor() : nullptr;
}
