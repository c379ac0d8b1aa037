#pragma once

#include <string>

#include "editor/IColour.h"
#include "editor/IControl.h"

/// The program menu: a plate printed on the background shows the current program's name, written
/// with the glyph atlas in the text box; a press with the left button opens a menu of every program
/// slot by number and name (the current one ticked) to load one, then, past a divider, an item that
/// stores the current settings in the current slot and one that renames it: a text entry over the
/// name's box holding the current name, free text of printable ASCII (what every host can show and
/// every format's program name carries) up to the slot name's length. Bound to no parameter; it
/// redraws itself when the host changes the program or its name.
class IProgramMenuControl final : public IControl {
public:
  /// rectangle: where a press opens the menu; textBox: where the name is written.
  IProgramMenuControl(IPlugBase* plugin, const IRectangle& rectangle, const IRectangle& textBox);

  bool Render(IGraphics& editor) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleMenuChoice(int index) override;
  /// The name typed in the rename entry: the current slot takes it and keeps the settings it holds
  /// (storing them is the store item's), and the host hears that the program list changed
  /// (PresetListChanged) and is asked to update its display (which a VST 2 host does by reading the
  /// names again). False, nothing renamed, for an empty name, one of spaces only, or one with a
  /// character outside printable ASCII.
  bool ApplyEnteredText(const char* text) override;
  /// Also true when the current program or its name is not the one last drawn.
  bool NeedsRedraw() override;

  /// The menu's items after the programs and the divider.
  static constexpr int kStoreItemOffset = 1;
  static constexpr int kRenameItemOffset = 2;

private:
  /// The current program's name, read under the plugin lock.
  std::string CurrentName() const;

  IRectangle mTextBox;
  std::string mDrawnName;
  int mDrawnIndex = -1;
};
