/*
 * Translates Windows mouse flags and virtual keys into the editor's own input values.
 */
#include "editor/win/IWinInput.h"

IMouseKeys MouseKeysFromMessage(WPARAM keyFlags) noexcept {
  IMouseKeys keys;
  keys.left = (keyFlags & MK_LBUTTON) != 0;
  keys.right = (keyFlags & MK_RBUTTON) != 0;
  keys.shift = (keyFlags & MK_SHIFT) != 0;
  keys.control = (keyFlags & MK_CONTROL) != 0;
  // The message's key flags carry no Alt bit, so the key state is asked; its high bit means down.
  keys.alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  return keys;
}

bool EditorKeyFor(WPARAM virtualKey, IKeyCode* key) noexcept {
  int code = -1;
  switch (virtualKey) {
    case VK_SPACE: code = kKeySpace; break;
    case VK_UP: code = kKeyUp; break;
    case VK_DOWN: code = kKeyDown; break;
    case VK_LEFT: code = kKeyLeft; break;
    case VK_RIGHT: code = kKeyRight; break;
    default:
      // Digit and capital letter virtual keys equal their ASCII codes, so 'C' gives kKeyLetterA +
      // 2.
      if (virtualKey >= '0' && virtualKey <= '9') code = kKeyDigit0 + static_cast<int>(virtualKey - '0');
      else if (virtualKey >= 'A' && virtualKey <= 'Z') code = kKeyLetterA + static_cast<int>(virtualKey - 'A');
  }
  // *key is left untouched here.
  if (code < 0) return false;
  *key = static_cast<IKeyCode>(code);
  return true;
}
