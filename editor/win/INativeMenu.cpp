/*
 * Turns a menu record into a native popup menu and a command identifier back into the record's
 * item. Both walks reserve a menu's whole block of numbers before entering its submenus, so they
 * agree only when started with the same counter on an unchanged record. With three items and a
 * two-item submenu, the top level holds 0 to 2 and the submenu 3 and 4; command 4 gives index 1
 * there.
 */
#include "editor/win/INativeMenu.h"

#include <string>

namespace {

UINT StringFlags(int32_t flags) {
  UINT native = MF_STRING;
  if (flags & IChoiceItem::kGreyed) native |= MF_GRAYED;
  // A heading cannot be picked, but unlike a greyed item it is not dimmed.
  if (flags & IChoiceItem::kHeading) native |= MF_DISABLED;
  if (flags & IChoiceItem::kTicked) native |= MF_CHECKED;
  return native;
}

}  // namespace

HMENU BuildNativeMenu(const IChoiceMenu& menu, int& counter) {
  HMENU native = CreatePopupMenu();
  if (!native) return nullptr;
  const int base = counter;
  counter += static_cast<int>(menu.items.size());
  for (size_t position = 0; position < menu.items.size(); ++position) {
    const IChoiceItem& item = menu.items[position];
    if (item.flags & IChoiceItem::kDivider) {
      AppendMenuA(native, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::string label = ChoiceLabel(menu, position);
    if (item.submenu) {
      HMENU submenu = BuildNativeMenu(*item.submenu, counter);
      // Once attached, the submenu belongs to its parent and is destroyed with it.
      if (submenu) AppendMenuA(native, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), label.c_str());
    } else {
      AppendMenuA(native, StringFlags(item.flags), static_cast<UINT_PTR>(base) + position, label.c_str());
    }
  }
  return native;
}

IChoiceMenu* FindChosenMenu(int command, int* index, int& counter, IChoiceMenu& menu) {
  const int base = counter;
  counter += static_cast<int>(menu.items.size());
  if (command >= base && command < counter) {
    *index = command - base;
    return &menu;
  }
  for (IChoiceItem& item : menu.items) {
    if (!item.submenu) continue;
    if (IChoiceMenu* found = FindChosenMenu(command, index, counter, *item.submenu)) return found;
  }
  return nullptr;
}
