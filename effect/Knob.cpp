/*
 * Draws a knob frame from its strip and lays a timed value readout over it. The press, drag and
 * wheel handlers let the base class act first, then restart the readout's hold time. Render
 * records whether it drew the readout, and NeedsRedraw compares that with the present state to get
 * an expired one erased.
 */
#include "effect/Knob.h"

#include "core/IParameter.h"
#include "editor/IBitmapControl.h"
#include "editor/IContentScale.h"
#include "editor/IGraphics.h"

Knob::Knob(IPlugBase* plugin, int x, int y, int parameterIndex, const IBitmapStrip& strip, double gearing)
    : IKnobMultiControl(plugin, x, y, parameterIndex, strip, kVertical, gearing) {}

bool Knob::Render(IGraphics& editor) {
  const bool drawn = DrawFrame(editor, *this, Strip(), KnobFrame(Strip().frameCount, Value()));
  mReadoutDrawn = ReadoutShown();
  if (mReadoutDrawn) DrawReadout(editor);
  return drawn;
}

void Knob::HandlePress(int x, int y, const IMouseKeys& keys) {
  IKnobMultiControl::HandlePress(x, y, keys);
  TouchReadout();
  MarkChanged(false);
}

void Knob::HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) {
  IKnobMultiControl::HandleDrag(x, y, dx, dy, keys);
  TouchReadout();
}

void Knob::HandleWheel(int x, int y, const IMouseKeys& keys, int notches) {
  IKnobMultiControl::HandleWheel(x, y, keys, notches);
  TouchReadout();
}

bool Knob::NeedsRedraw() {
  return IKnobMultiControl::NeedsRedraw() || (mReadoutDrawn && !ReadoutShown());
}

// Not a pure query: each call while the knob is held, and the first after release, restarts the
// hold time.
bool Knob::ReadoutShown() {
  if (!mReadoutPlate.image || !BoundParameter()) return false;
  // Held, the readout stays; let go, its hold time starts from that moment.
  const bool held = Held();
  if (held || mWasHeld) TouchReadout();
  mWasHeld = held;
  return mReadout.ShownAt(IValueReadout::Clock::now());
}

bool Knob::Held() const noexcept {
  const IGraphics* editor = Editor();
  return editor && (editor->CapturedControl() == this || editor->HoveredControl() == this);
}

void Knob::DrawReadout(IGraphics& editor) {
  const IRectangle& area = Rectangle();
  const IRectangle place = ScaledRectangle(kReadoutBox, editor.ContentScale());
  // Only the offset is scaled here, since the knob's own rectangle was already placed at the
  // editor's scale.
  const IRectangle box{area.left + place.left, area.top + place.top, area.left + place.right, area.top + place.bottom};
  editor.DrawStripFrame(mReadoutPlate, box, 0, 0, nullptr);
  char text[IParameter::kFormatSize];
  FormatReadout(*BoundParameter(), text);
  editor.DrawText(text, box, kPlateTextColour, ITextStyle::kCentre);
}

// With 53 frames, 0.5 gives 26.5 and so frame 26, while 0.01 gives 0.53 and is raised to frame 1.
// NaN fails the negated comparison's test and also yields frame 1.
int KnobFrame(int frames, double value) noexcept {
  const double scaled = static_cast<double>(frames) * value;
  // Limited before the conversion, so that no value can make it overflow.
  if (!(scaled >= 1.0)) return 1;
  if (scaled >= frames) return frames;
  return static_cast<int>(scaled);
}
