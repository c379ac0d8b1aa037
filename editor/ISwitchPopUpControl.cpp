#include "editor/ISwitchPopUpControl.h"

ISwitchPopUpControl::ISwitchPopUpControl(IPlugBase* plugin, int x, int y, int parameterIndex,
                                         const IBitmapStrip& strip)
    : ISwitchControl(plugin, x, y, parameterIndex, strip, IBlendMode::kAlphaCopy) {
  EnablePrompt();
}

void ISwitchPopUpControl::HandlePress(int, int, const IMouseKeys&) { RequestValueEntry(); }

void ISwitchPopUpControl::HandleDoubleClick(int x, int y, const IMouseKeys& keys) { HandlePress(x, y, keys); }

// Sent again whether or not a choice was made, inside the edit of the press that asked (which a
// menu staying open after the press ends when it closes).
void ISwitchPopUpControl::HandlePromptEnded() { MarkChanged(true); }
