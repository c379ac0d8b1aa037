#include "editor/ISwitchPopUpControl.h"

ISwitchPopUpControl::ISwitchPopUpControl(IPlugBase* plugin, int x, int y, int parameterIndex,
                                         const IBitmapStrip& strip)
    : ISwitchControl(plugin, x, y, parameterIndex, strip, IBlendMode::kAlphaCopy) {
  EnablePrompt();
}

void ISwitchPopUpControl::HandlePress(int, int, const IMouseKeys&) {
  RequestValueEntry();
  // Sent again whether or not a choice was made, inside the edit the press began.
  MarkChanged(true);
}

void ISwitchPopUpControl::HandleDoubleClick(int x, int y, const IMouseKeys& keys) { HandlePress(x, y, keys); }
