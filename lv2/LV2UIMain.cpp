// The UI module's one export: the X11 UI's descriptor, which the host looks up by index.

#include <lv2/ui/ui.h>

#include "lv2/IPlugLV2UI.h"

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index == 0 ? &IPlugLV2UI::Descriptor() : nullptr;
}
