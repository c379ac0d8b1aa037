#pragma once

#include "editor/IControl.h"

/// Turns vertical or horizontal pointer travel and wheel turns into value changes.
class IKnobControl : public IControl {
public:
  enum Direction : int32_t { kVertical = 0, kHorizontal = 1 };

  /// gearing: how many times its own height (or width) the pointer travels for the whole range.
  IKnobControl(IPlugBase* plugin, const IRectangle& rectangle, int parameterIndex, Direction direction,
               double gearing, int32_t blendMethod, float opacity);

  /// Up (or right) raises the value by the travel over the control's extent and the gearing, ten
  /// times finer with shift or control. A control without extent (its bitmap is missing) keeps
  /// its value.
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  /// 0.01 of the range per notch, 0.001 with shift or control.
  void HandleWheel(int x, int y, const IMouseKeys& keys, int notches) override;

  Direction KnobDirection() const noexcept { return mDirection; }
  double Gearing() const noexcept { return mGearing; }

private:
  Direction mDirection;
  double mGearing;
};
