/*
 * Sets up parameters, editor and presets in the constructor, then greys dependent controls as
 * parameters change and gives the audio side silence.
 */
#include "effect/TavroDelayModel.h"

#include <algorithm>

#include "core/IPlugBase.h"
#include "core/IPluginLock.h"
#include "effect/TavroDelayEditor.h"
#include "effect/TavroDelayParameters.h"

TavroDelayModel::TavroDelayModel(IPlugBase& plug) : mPlug(plug) {
  // The parameters come first, since the presets can only be filled while every declared parameter
  // still holds its default.
  DeclareTavroDelayParameters(plug);
  mGraphics = LayOutEditor(plug);
  MakeFactoryPresets(plug);
}

void TavroDelayModel::RestartProcessing() { IPluginLockGuard hold(mPlug.Lock()); }

void TavroDelayModel::ParameterChanged(int index) {
  IPluginLockGuard hold(mPlug.Lock());
  if (mGraphics) GreyDependentControls(*mGraphics, mPlug, index);
}

void TavroDelayModel::ProcessBlock(double**, double** outputs, int frames) {
  for (int c = 0; c < mPlug.OutputCount(); ++c) std::fill_n(outputs[c], frames, 0.0);
}

double TavroDelayModel::TailSeconds() const { return 0.0; }

double TavroDelayModel::Value(TavroDelayParam parameter) const {
  return mPlug.Parameter(parameter)->Value();
}
