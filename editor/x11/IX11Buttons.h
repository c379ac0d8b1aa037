#pragma once

/// The X server's pointer button numbers as the X11 layer reads them: three buttons, then the
/// wheel, whose every notch arrives as a press (and a release) of button 4 (away from the user) or
/// 5 (towards). Buttons past the wheel (tilt, side buttons) mean nothing to the editor.
namespace x11buttons {

inline constexpr unsigned kLeft = 1;
inline constexpr unsigned kMiddle = 2;
inline constexpr unsigned kRight = 3;
inline constexpr unsigned kWheelUp = 4;
inline constexpr unsigned kWheelDown = 5;

inline constexpr bool IsWheel(unsigned button) noexcept { return button == kWheelUp || button == kWheelDown; }
/// The left, middle or right button.
inline constexpr bool IsPointerButton(unsigned button) noexcept { return button >= kLeft && button <= kRight; }

}  // namespace x11buttons
