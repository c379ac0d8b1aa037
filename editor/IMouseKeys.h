#pragma once

/// The buttons and modifier keys held at an input event; the window layer fills it.
struct IMouseKeys {
  bool left = false;
  bool right = false;
  bool shift = false;
  bool control = false;
  bool alt = false;
};
