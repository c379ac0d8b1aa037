#pragma once

#include <windows.h>

#include "editor/IChoiceMenu.h"

/// Builds the native popup menu of a menu record. Command identifiers are numbered depth first with
/// one counter for the whole tree: this menu's items take `counter` .. counter + items - 1 (dividers
/// included), then each submenu numbers its own items as it is built. A numbering of 1, 2 or 3 puts
/// the item's 1-based position before its text. A submenu that cannot be made is left out. Null
/// when the menu itself cannot be made. The caller destroys the menu (DestroyMenu); UI thread.
[[nodiscard]] HMENU BuildNativeMenu(const IChoiceMenu& menu, int& counter);

/// The menu (or submenu) whose item carries the command identifier, walking the tree with the same
/// counter as BuildNativeMenu; the item's position in that menu in *index. Null when none does.
[[nodiscard]] IChoiceMenu* FindChosenMenu(int command, int* index, int& counter, IChoiceMenu& menu);
