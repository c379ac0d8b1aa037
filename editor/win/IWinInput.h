#pragma once

#include <windows.h>

#include "editor/IKeyCode.h"
#include "editor/IMouseKeys.h"

/// The buttons and modifiers of a mouse message's key flags (MK_*); alt is whether the Alt key is
/// down now. The middle button is not represented.
IMouseKeys MouseKeysFromMessage(WPARAM keyFlags) noexcept;

/// The editor's code of a virtual key (space, the arrows, digits, letters); false for any other key,
/// the numeric keypad and the function keys included.
bool EditorKeyFor(WPARAM virtualKey, IKeyCode* key) noexcept;

/// A mouse message's client position: the low and high words of lParam, as signed 16-bit numbers.
inline POINT PointerPosition(LPARAM lParam) noexcept {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}
