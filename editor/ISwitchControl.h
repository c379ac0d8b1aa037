#pragma once

#include "editor/IBitmapControl.h"

/// The switch family: a bitmap control whose value changes only through the user's choice.
class ISwitchControl : public IBitmapControl {
public:
  using IBitmapControl::IBitmapControl;
};
