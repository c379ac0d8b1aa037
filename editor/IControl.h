#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "editor/IBlendMode.h"
#include "editor/IKeyCode.h"
#include "editor/IMouseKeys.h"
#include "editor/IRectangle.h"
#include "editor/ITextStyle.h"

class IGraphics;
class IParameter;
class IPlugBase;

/// A rectangle of the editor that draws itself and reacts to the pointer, usually bound to one
/// plugin parameter whose normalised value (0..1) it shows. The editor owns its controls; a control
/// refers back to its plugin and never owns it, nor its strip's image.
///
/// Threads: everything runs on the user-interface thread except ApplyHostValue and SetGreyed, which
/// the plugin may call from whichever thread the host sets parameters on, with the plugin lock held.
/// So the value, the redraw flags, the hidden and greyed states and the opacity are atomic: the
/// user-interface thread reads them while it repaints without taking any lock, and a value shown by
/// the host is never lost between a repaint and the marking of the control as drawn.
class IControl {
public:
  /// Every character count a text entry box for this control accepts by default.
  static constexpr int32_t kDefaultEntryLength = 7;

  /// plugin: not owned (may be null); parameterIndex: -1 for none.
  IControl(IPlugBase* plugin, const IRectangle& rectangle, int parameterIndex, int32_t blendMethod,
           float opacity);
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // ---- Virtual operations, in the order of their slots ----
  virtual ~IControl();
  /// A press of any button (the editor has sent BeginParameterEdit for a bound control). The base
  /// asks for a value with the right button (RequestValueEntry).
  virtual void HandlePress(int x, int y, const IMouseKeys& keys);
  virtual void HandleRelease(int x, int y, const IMouseKeys& keys);
  /// The pointer moved by (dx, dy) while this control holds the capture.
  virtual void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys);
  /// The base restores the default value and sends it to the plugin.
  virtual void HandleDoubleClick(int x, int y, const IMouseKeys& keys);
  /// notches: signed, positive away from the user.
  virtual void HandleWheel(int x, int y, const IMouseKeys& keys, int notches);
  /// True when the key was used; the base uses none.
  virtual bool HandleKey(int x, int y, IKeyCode key);
  /// Draws the control into the editor's back buffer; false when nothing could be drawn.
  virtual bool Render(IGraphics& editor) = 0;
  /// A value from the plugin (normalised). Any thread, plugin lock held: see the class comment.
  /// The first value becomes the default value and is not marked; a value that is not a number is
  /// ignored, so the control never holds or draws one.
  virtual void ApplyHostValue(double value);
  /// A value the user typed or picked (normalised): set, sent to the plugin, drawn twice.
  virtual void ApplyUserValue(double value);
  /// The text of an entry box opened without a parameter; false when the control refuses it (the
  /// entry then says so). The base takes no text.
  virtual bool ApplyEnteredText(const char* text);
  virtual void SetHidden(bool hidden);
  /// Greyed: drawn at a quarter of its opacity and passed by the pointer. Any thread (the effect
  /// greys controls from its ParameterChanged).
  virtual void SetGreyed(bool greyed);
  /// Whether (x, y) lies in the target rectangle.
  virtual bool HitTest(int x, int y);
  /// Limits the value to the clamp range, marks the control for redrawing and, with push, sends the
  /// value to the plugin (ApplyEditorValue) when the control is bound to one of its parameters.
  virtual void MarkChanged(bool push);
  /// The control was drawn: it stays marked only when a second drawing was asked for.
  virtual void MarkDrawn();
  virtual bool NeedsRedraw();
  /// The prompt this control asked for (RequestValueEntry) has ended: its menu closed, after the
  /// chosen value was applied, or its text entry box opened. Once per prompt shown, from the press
  /// that asked for a modal menu or a box, or from a later tick for a menu that stayed open. The
  /// base does nothing.
  virtual void HandlePromptEnded();
  /// A menu this control opened itself (IGraphics::AskForChoice) closed with item `index` of its
  /// top level chosen. The base does nothing.
  virtual void HandleMenuChoice(int index);

  /// Asks the editor for a value from the user (popup menu or text entry) unless prompting is
  /// disabled or the control is bound to no parameter of the plugin. A text entry goes over the
  /// control's middle, as wide as the control and as tall as a line of the glyph atlas of the
  /// editor's scale with room above and below its capitals.
  void RequestValueEntry();
  /// What the window layer's entry box hands over when the user confirms it. With the entry's
  /// parameter, the text is read by its stricter text-to-value path (ValueFromTypedText: limited
  /// to the range) and the value goes to the plugin as one gesture of its own, begin edit, value,
  /// end edit, so the host records one change, even when the value is the one shown; without a
  /// parameter the text goes to ApplyEnteredText. The text the entry opened with, confirmed
  /// unchanged, is taken and sends nothing: the parameter keeps its value exactly. False, with
  /// nothing sent or changed, for a text that is no value (or that the control refuses).
  bool ApplyTypedText(const IParameter* parameter, const char* text);

  // ---- Readers ----
  IPlugBase* Plugin() const noexcept { return mPlugin; }
  const IRectangle& Rectangle() const noexcept { return mRectangle; }
  const IRectangle& TargetRectangle() const noexcept { return mTargetRectangle; }
  int ParameterIndex() const noexcept { return mParameterIndex; }
  /// The bound parameter, or null when the index is -1 or outside the plugin's table: such a control
  /// never sends an edit to the plugin.
  IParameter* BoundParameter() const noexcept;
  double Value() const noexcept { return mValue.load(std::memory_order_relaxed); }
  /// Negative while not yet known.
  double DefaultValue() const noexcept { return mDefaultValue.load(std::memory_order_relaxed); }
  bool Hidden() const noexcept { return mHidden.load(std::memory_order_relaxed); }
  bool Greyed() const noexcept { return mGreyed.load(std::memory_order_relaxed); }
  /// The blend as it stands (the opacity follows the greyed state).
  IBlendMode Blend() const noexcept { return {mBlendMethod, mOpacity.load(std::memory_order_relaxed)}; }
  const ITextStyle& TextStyle() const noexcept { return mTextStyle; }
  int32_t TextEntryLength() const noexcept { return mTextEntryLength; }
  bool PromptDisabled() const noexcept { return mPromptDisabled; }

protected:
  /// The editor the control was appended to; null before.
  IGraphics* Editor() const noexcept { return mEditor; }
  /// The value as the user's gesture leaves it, before MarkChanged limits it.
  void SetValue(double value) noexcept { mValue.store(value, std::memory_order_relaxed); }
  void EnablePrompt() noexcept { mPromptDisabled = false; }
  /// The characters an entry box for this control takes (at least 1).
  void SetTextEntryLength(int32_t length) noexcept { mTextEntryLength = length < 1 ? 1 : length; }

private:
  friend class IGraphics;  // tells the control which editor it joined and what its entry opened with

  static constexpr uint8_t kNeedsRedraw = 1;
  static constexpr uint8_t kRedrawPending = 2;
  static constexpr float kGreyedOpacity = 0.25f;

  void LimitValue() noexcept;
  void Mark(uint8_t flags) noexcept { mRedraw.fetch_or(flags, std::memory_order_acq_rel); }
  void PushToPlugin();

  int32_t mTextEntryLength = kDefaultEntryLength;
  /// The text the entry for the bound parameter last opened with (IGraphics::AskForParameterValue);
  /// empty before any. User-interface thread.
  std::string mEntryInitialText;
  ITextStyle mTextStyle;
  IPlugBase* mPlugin;
  IGraphics* mEditor = nullptr;
  IRectangle mRectangle;
  IRectangle mTargetRectangle;
  int32_t mParameterIndex;
  std::atomic<double> mValue{0.0};
  std::atomic<double> mDefaultValue{-1.0};
  double mClampLow = 0.0;
  double mClampHigh = 1.0;
  /// kNeedsRedraw and kRedrawPending in one word, so that marking and MarkDrawn never interleave.
  std::atomic<uint8_t> mRedraw{kNeedsRedraw};
  std::atomic<bool> mHidden{false};
  std::atomic<bool> mGreyed{false};
  bool mPromptDisabled = true;
  int32_t mBlendMethod;
  std::atomic<float> mOpacity;
};
