#pragma once

#include "editor/IControl.h"

/// Turns vertical or horizontal pointer travel and wheel turns into value changes, and a click of
/// the right button into a text entry for typing its value: a right-button press released without
/// moving, a gesture that changes nothing otherwise (a right drag turns the knob as a left one
/// does; a double click is the left button's).
class IKnobControl : public IControl {
public:
  enum Direction : int32_t { kVertical = 0, kHorizontal = 1 };

  /// gearing: how many times its own height (or width) the pointer travels for the whole range.
  IKnobControl(IPlugBase* plugin, const IRectangle& rectangle, int parameterIndex, Direction direction,
               double gearing, int32_t blendMethod, float opacity);

  /// Notes whether the press may become the click that opens the entry: the right button alone.
  /// Asks for nothing at the press, so that a right drag stays a drag.
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  /// A right click that did not move asks for the value (RequestValueEntry): a text entry holding
  /// the value as the host shows it, in the parameter's own units.
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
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
  /// The press was the right button's, and the pointer has not moved since.
  bool mEntryClick = false;
};
