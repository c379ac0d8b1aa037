#pragma once

#include "editor/IColour.h"
#include "editor/IControl.h"

/// The scale menu: a plate printed on the background shows the editor's scale ("100%", "150%",
/// "200%"), written with the glyph atlas in the text box; a press with the left button opens a menu
/// of the three, the current one ticked. A choice asks the editor for that scale
/// (IGraphics::RequestContentScale), which asks the host for the size and takes the scale only
/// when the host agrees. Greyed while a host's scale holds (IGraphics::HostScaleHolds), which then
/// decides the scale. Bound to no parameter.
class IScaleMenuControl final : public IControl {
public:
  /// rectangle: where a press opens the menu; textBox: where the scale is written.
  IScaleMenuControl(IPlugBase* plugin, const IRectangle& rectangle, const IRectangle& textBox);

  bool Render(IGraphics& editor) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleMenuChoice(int index) override;
  /// Greys the control, or enables it again, when a host's scale has come to hold or not; true
  /// then, and whenever the base needs a redraw.
  bool NeedsRedraw() override;

private:
  /// Greyed while the editor's host scale holds, enabled otherwise; SetGreyed marks a change drawn.
  void FollowHostScale(const IGraphics& editor);

  IRectangle mTextBox;
};

/// The text the scale menu shows for a supported scale: its percentage ("150%").
const char* ScaleMenuText(double scale) noexcept;
