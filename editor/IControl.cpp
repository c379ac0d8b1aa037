#include "editor/IControl.h"

#include <algorithm>
#include <cmath>

#include "core/IParameter.h"
#include "core/IPlugBase.h"
#include "editor/IGraphics.h"

IControl::IControl(IPlugBase* plugin, const IRectangle& rectangle, int parameterIndex,
                   int32_t blendMethod, float opacity)
    : mPlugin(plugin),
      mRectangle(rectangle),
      mTargetRectangle(rectangle),
      mParameterIndex(parameterIndex),
      mBlendMethod(blendMethod),
      mOpacity(opacity) {}

IControl::~IControl() = default;

void IControl::HandlePress(int, int, const IMouseKeys& keys) {
  if (keys.right) RequestValueEntry();
}

void IControl::HandleRelease(int, int, const IMouseKeys&) {}

void IControl::HandleDrag(int, int, int, int, const IMouseKeys&) {}

void IControl::HandleDoubleClick(int, int, const IMouseKeys&) {
  // Nothing to restore until the plugin has shown the control its first value.
  const double defaultValue = DefaultValue();
  if (defaultValue < 0.0) return;
  SetValue(defaultValue);
  MarkChanged(true);
}

void IControl::HandleWheel(int, int, const IMouseKeys&, int) {}

bool IControl::HandleKey(int, int, IKeyCode) { return false; }

void IControl::ApplyHostValue(double value) {
  if (std::isnan(value)) return;
  if (DefaultValue() < 0.0) {
    // The first value, shown when the editor is attached: it is the default for a double click.
    mValue.store(value, std::memory_order_relaxed);
    mDefaultValue.store(value, std::memory_order_relaxed);
    return;
  }
  if (value == Value()) return;
  SetValue(value);
  LimitValue();
  // Marked to be drawn and drawn once more, in one step: a repaint on the user-interface thread
  // between the two marks would otherwise keep the second one without drawing the new value.
  Mark(kNeedsRedraw | kRedrawPending);
}

void IControl::ApplyUserValue(double value) {
  if (std::isnan(value) || value == Value()) return;
  SetValue(value);
  MarkChanged(true);
  Mark(kRedrawPending);
}

bool IControl::ApplyEnteredText(const char*) { return false; }

bool IControl::ApplyTypedText(const IParameter* parameter, const char* text) {
  if (!parameter) return ApplyEnteredText(text);
  // Confirmed as it opened, the entry means no change: the value may lie between the texts of the
  // entry's length, and sent back it would move to the one shown.
  if (text && !mEntryInitialText.empty() && mEntryInitialText == text) return true;
  double plain = 0.0;
  if (!parameter->ValueFromTypedText(text, &plain)) return false;
  const bool bound = BoundParameter() != nullptr;
  if (bound) mPlugin->BeginParameterEdit(mParameterIndex);
  SetValue(parameter->Normalise(plain));
  MarkChanged(true);
  Mark(kRedrawPending);
  if (bound) mPlugin->EndParameterEdit(mParameterIndex);
  return true;
}

void IControl::SetHidden(bool hidden) {
  mHidden.store(hidden, std::memory_order_relaxed);
  Mark(kRedrawPending);
  MarkChanged(false);
}

void IControl::SetGreyed(bool greyed) {
  mGreyed.store(greyed, std::memory_order_relaxed);
  mOpacity.store(greyed ? kGreyedOpacity : 1.0f, std::memory_order_relaxed);
  MarkChanged(false);
}

bool IControl::HitTest(int x, int y) { return mTargetRectangle.Contains(x, y); }

void IControl::MarkChanged(bool push) {
  LimitValue();
  Mark(kNeedsRedraw);
  if (push) PushToPlugin();
}

void IControl::MarkDrawn() {
  uint8_t flags = mRedraw.load(std::memory_order_acquire);
  // Needs redraw takes what redraw pending held, and pending clears, as one change of the word.
  while (!mRedraw.compare_exchange_weak(flags, (flags & kRedrawPending) ? kNeedsRedraw : 0,
                                        std::memory_order_acq_rel)) {
  }
}

bool IControl::NeedsRedraw() { return (mRedraw.load(std::memory_order_acquire) & kNeedsRedraw) != 0; }

void IControl::HandlePromptEnded() {}

void IControl::HandleMenuChoice(int) {}

void IControl::RequestValueEntry() {
  if (mPromptDisabled) return;
  IParameter* parameter = BoundParameter();
  if (!parameter || !mEditor) return;
  IRectangle prompt = mRectangle;
  if (parameter->ValueTextCount() == 0) {
    // A box across the middle of the control for typing a number: a line of the atlas of the
    // editor's scale, with as much room above and below its capitals as the line has beside them.
    const IGlyphMetrics& metrics = mEditor->Glyphs().Metrics();
    const int height = std::min(2 * metrics.lineHeight - metrics.capHeight, mRectangle.Height());
    const int top = mRectangle.top + (mRectangle.Height() - height) / 2;
    prompt = IRectangle{mRectangle.left, top, mRectangle.right, top + height};
  }
  mEditor->AskForParameterValue(this, parameter, &prompt);
  Mark(kRedrawPending);
}

IParameter* IControl::BoundParameter() const noexcept {
  return mPlugin ? mPlugin->Parameter(mParameterIndex) : nullptr;
}

void IControl::LimitValue() noexcept {
  const double value = Value();
  // A value in range is left alone, so that greying from the host's thread never writes back a
  // value the user is dragging. NaN counts as the low end.
  if (value >= mClampLow && value <= mClampHigh) return;
  SetValue(value > mClampHigh ? mClampHigh : mClampLow);
}

void IControl::PushToPlugin() {
  if (BoundParameter()) mPlugin->ApplyEditorValue(mParameterIndex, Value());
}
