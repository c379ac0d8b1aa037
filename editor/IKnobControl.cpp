/*
 * Turns pointer and wheel input into value changes or a text entry request, with mEntryClick
 * carrying the press's outcome to the release that consumes it.
 */
#include "editor/IKnobControl.h"

#include <utility>

namespace {

// Fine adjustment with shift or control.
constexpr double kFineFactor = 10.0;
constexpr double kWheelStep = 0.01;
constexpr double kFineWheelStep = 0.001;

bool FineAdjustment(const IMouseKeys& keys) { return keys.shift || keys.control; }

}  // namespace

IKnobControl::IKnobControl(IPlugBase* plugin, const IRectangle& rectangle, int parameterIndex,
                           Direction direction, double gearing, int32_t blendMethod, float opacity)
    : IControl(plugin, rectangle, parameterIndex, blendMethod, opacity), mDirection(direction), mGearing(gearing) {
  EnablePrompt();
}

void IKnobControl::HandlePress(int, int, const IMouseKeys& keys) { mEntryClick = keys.right && !keys.left; }

void IKnobControl::HandleRelease(int, int, const IMouseKeys&) {
  // Clears the flag before asking, so another release without a new press asks for nothing.
  if (std::exchange(mEntryClick, false)) RequestValueEntry();
}

void IKnobControl::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  // Comes before the extent checks, so a drag that changes no value still cancels the entry.
  mEntryClick = false;
  const double gearing = FineAdjustment(keys) ? mGearing * kFineFactor : mGearing;
  const IRectangle& area = Rectangle();
  if (mDirection == kVertical) {
    // top - bottom is minus the height: moving up raises the value.
    if (area.Height() == 0) return;
    // Height 50, gearing 2, dy -10: -10 / -50 / 2 adds 0.1; without the cast, integer division
    // would give 0.
    SetValue(Value() + dy / static_cast<double>(area.top - area.bottom) / gearing);
  } else {
    if (area.Width() == 0) return;
    SetValue(Value() + dx / static_cast<double>(area.right - area.left) / gearing);
  }
  MarkChanged(true);
}

void IKnobControl::HandleWheel(int, int, const IMouseKeys& keys, int notches) {
  // Gearing plays no part: -3 notches ask for 0.03 less, or 0.003 when fine.
  SetValue(Value() + notches * (FineAdjustment(keys) ? kFineWheelStep : kWheelStep));
  MarkChanged(true);
}
