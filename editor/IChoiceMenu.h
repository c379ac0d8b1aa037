#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct IChoiceMenu;

/// One entry of a popup menu.
struct IChoiceItem {
  enum Flags : int32_t {
    kGreyed = 1,   ///< shown dimmed, not selectable
    kHeading = 2,  ///< shown normally, not selectable
    kTicked = 4,   ///< a check mark
    kDivider = 8,  ///< a separator line; text, other flags and submenu are then ignored
  };

  std::string text;  ///< an empty text shows as an empty label
  std::unique_ptr<IChoiceMenu> submenu;  ///< none for a plain item
  int32_t flags = 0;
};

/// A popup menu, built by the editor core and shown by the window layer's OpenPopupMenu, which
/// writes the chosen item's position into the menu (or submenu) it was chosen in before it reports
/// the closing. The menu owns its items and their submenus; whoever builds the menu owns the menu.
struct IChoiceMenu {
  /// 0 no number; 1, 2 or 3: the item's 1-based position in front of its text, "%1d: %s",
  /// "%02d: %s" or "%03d: %s".
  int32_t numbering = 0;
  /// The 0-based position of the chosen item in this menu; -1 until one is chosen.
  int32_t chosenIndex = -1;
  std::vector<IChoiceItem> items;
};

/// The label a window layer shows for item `position` of the menu: its text, numbered as the
/// menu's numbering asks. Any thread.
std::string ChoiceLabel(const IChoiceMenu& menu, size_t position);
