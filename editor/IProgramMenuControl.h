#pragma once

#include <string>

#include "editor/IColour.h"
#include "editor/IControl.h"

/// The program menu: a plate printed on the background shows the current program's name, written
/// with the glyph atlas in the text box; a press with the left button opens a menu of every program
/// slot by number and name (the current one ticked) to load one, then, past a divider, an item that
/// stores the current settings in the current slot. Bound to no parameter; it redraws itself when
/// the host changes the program or its name.
class IProgramMenuControl final : public IControl {
public:
  static constexpr IColour kTextColour{255, 232, 234, 238};

  /// rectangle: where a press opens the menu; textBox: where the name is written.
  IProgramMenuControl(IPlugBase* plugin, const IRectangle& rectangle, const IRectangle& textBox);

  bool Render(IGraphics& editor) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleMenuChoice(int index) override;
  /// Also true when the current program or its name is not the one last drawn.
  bool NeedsRedraw() override;

  /// The menu's item after the programs and the divider.
  static constexpr int kStoreItemOffset = 1;

private:
  /// The current program's name, read under the plugin lock.
  std::string CurrentName() const;

  IRectangle mTextBox;
  std::string mDrawnName;
  int mDrawnIndex = -1;
};
