#pragma once

#include "editor/ISwitchControl.h"

/// A selector: a press with any button opens a popup menu of its parameter's choices (or a text
/// entry for a parameter without them); the value comes only from that choice.
class ISwitchPopUpControl : public ISwitchControl {
public:
  /// Alpha-blended copy at opacity 1, prompting enabled.
  ISwitchPopUpControl(IPlugBase* plugin, int x, int y, int parameterIndex, const IBitmapStrip& strip);

  /// Asks for a value (RequestValueEntry).
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  /// The same as a press.
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  /// Sends the value to the plugin once more, chosen or not.
  void HandlePromptEnded() override;
};
