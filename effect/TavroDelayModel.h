#pragma once

#include "core/IPlugEffect.h"
#include "effect/TavroDelayParams.h"

class IGraphics;
class IPlugBase;

/// The delay's editor side: its 22 parameters with their value texts, its factory presets, its
/// editor and the greying of the controls whose parameters have no audible effect, all from the
/// parameter values alone. It makes no sound: a format whose editor runs apart from the audio (a
/// controller of its own, a user-interface module) runs its editor on this model, and the effect
/// (TavroDelay) is this model with the engine.
///
/// Threads: everything under the plugin lock, on whichever thread the host or the editor uses.
class TavroDelayModel : public IPlugEffect {
public:
  /// Declares the parameters on plug (made with the effect's identity, not owned, outlives the
  /// model), lays out the editor and fills the factory presets. May throw std::bad_alloc.
  explicit TavroDelayModel(IPlugBase& plug);

  /// Nothing to prepare: the model holds no audio. Takes the plugin lock.
  void RestartProcessing() override;
  /// Greys out or enables the editor's controls that depend on the parameter (TavroDelayEditor.h).
  /// Takes the plugin lock.
  void ParameterChanged(int index) override;
  /// Silence: the model has no engine.
  void ProcessBlock(double** inputs, double** outputs, int frames) override;
  /// No echoes without an engine.
  double TailSeconds() const override;

  /// The editor the layout built (the plugin owns it), or null without a window layer's editor.
  IGraphics* Graphics() const noexcept { return mGraphics; }

protected:
  IPlugBase& Plug() const noexcept { return mPlug; }
  double Value(TavroDelayParam parameter) const;
  /// An enumerated or integer parameter, truncated toward zero.
  int WholeValue(TavroDelayParam parameter) const { return static_cast<int>(Value(parameter)); }

private:
  IPlugBase& mPlug;
  IGraphics* mGraphics = nullptr;
};
