#pragma once

#include "editor/IKnobMultiControl.h"
#include "editor/IValueReadout.h"

/// The delay editor's knob: a vertical IKnobMultiControl, alpha-blended at opacity 1, that chooses
/// its frame by truncation: frame k for values from k/N up to (k + 1)/N, the first frame for every
/// value below 2/N and the last only at 1 itself (N the strip's frame count).
///
/// Given a plate, it shows its value as text (FormatReadout) on the plate at kReadoutBox of its
/// rectangle while it is dragged or under the pointer, and for IValueReadout::kHold after a drag
/// step, a wheel notch or the pointer leaving it; then it asks to be drawn once more, without.
class Knob final : public IKnobMultiControl {
public:
  /// The plate's place in the knob's rectangle at scale 1 (times the editor's scale at the others):
  /// over the label the background prints there.
  static constexpr IRectangle kReadoutBox{10, 80, 86, 96};

  Knob(IPlugBase* plugin, int x, int y, int parameterIndex, const IBitmapStrip& strip, double gearing);

  /// The plate the readout is written on; without one the knob shows no readout.
  void SetReadoutPlate(const IBitmapStrip& plate) noexcept { mReadoutPlate = plate; }

  bool Render(IGraphics& editor) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int notches) override;
  /// Also true once a readout that was drawn is due to go.
  bool NeedsRedraw() override;

  /// Whether the readout shows now (the plate set, and held or within its hold time).
  bool ReadoutShown();
  /// Whether the last Render drew the readout.
  bool ReadoutDrawn() const noexcept { return mReadoutDrawn; }

private:
  bool Held() const noexcept;
  void TouchReadout() noexcept { mReadout.Touch(IValueReadout::Clock::now()); }
  void DrawReadout(IGraphics& editor);

  IBitmapStrip mReadoutPlate;
  IValueReadout mReadout;
  bool mReadoutDrawn = false;
  bool mWasHeld = false;
};

/// The frame (1-based) Knob draws for value: truncate(frames * value) limited to 1..frames.
int KnobFrame(int frames, double value) noexcept;
