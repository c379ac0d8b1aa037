// The effect as every format's adapter meets it: changes inside a call at their offsets, the echo
// tail of the current settings, and the editor-side model without the engine.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "HostedDelay.h"
#include "core/IEffectFactory.h"
#include "core/IPlugBase.h"
#include "core/IPluginLock.h"
#include "editor/IGraphics.h"
#include "effect/TavroDelayModel.h"
#include "effect/TavroDelayParams.h"

using namespace enginetest;

namespace {

// Processes input through the plugin base's 64-bit path in one call with the changes given.
Stereo ProcessWithChanges(IPlugBase& plug, const Stereo& input, const std::vector<IParameterChange>& changes) {
  IPluginLockGuard hold(plug.Lock());
  Stereo output(input.Frames());
  Stereo copy = input;
  double* inputs[] = {copy.left.data(), copy.right.data()};
  double* outputs[] = {output.left.data(), output.right.data()};
  plug.ProcessWithChanges(inputs, outputs, input.Frames(), changes.data(), static_cast<int>(changes.size()));
  return output;
}

Stereo Slice(const Stereo& signal, int first, int frames) {
  Stereo part(frames);
  std::copy_n(signal.left.begin() + first, frames, part.left.begin());
  std::copy_n(signal.right.begin() + first, frames, part.right.begin());
  return part;
}

void Append(Stereo& to, const Stereo& part) {
  to.left.insert(to.left.end(), part.left.begin(), part.left.end());
  to.right.insert(to.right.end(), part.right.begin(), part.right.end());
}

// The last sample of either channel above the tail's floor, in seconds from the start; 0 for none.
double LastAudibleSecond(const Stereo& signal, double sampleRate) {
  for (int k = signal.Frames() - 1; k >= 0; --k) {
    if (std::fabs(signal.left[k]) > 0.001 || std::fabs(signal.right[k]) > 0.001) return (k + 1) / sampleRate;
  }
  return 0.0;
}

}  // namespace

// The drift's random sequence is shared by the process: with the drift off, two instances in one
// process render alike.
TEST(EffectObject, AChangeAtAnOffsetOfACallGivesTheOutputOfTwoCallsSplitThere) {
  const Stereo noise = Noise(2048, 0.5, 11);
  for (const int offset : {1, 63, 64, 200, 511}) {
    SCOPED_TRACE(offset);
    HostedDelay whole(48000.0, 2048);
    HostedDelay split(48000.0, 2048);
    for (HostedDelay* fx : {&whole, &split}) fx->Restore({{kDriftAmount, 0.0}, {kDelayTime, 0.003}, {kFeedbackAmount, 0.7}});
    const std::vector<IParameterChange> changes{{offset, kDelayTime, 0.25, IValueScale::Normalised},
                                                {offset, kFilterMode, 2.0, IValueScale::OwnUnits}};
    const Stereo together = ProcessWithChanges(whole.Plug(), noise, changes);

    Stereo apart = ProcessWithChanges(split.Plug(), Slice(noise, 0, offset), {});
    {
      IPluginLockGuard hold(split.Plug().Lock());
      for (const IParameterChange& change : changes) split.Plug().ApplyHostValue(change.index, change.value, change.scale);
    }
    Append(apart, ProcessWithChanges(split.Plug(), Slice(noise, offset, noise.Frames() - offset), {}));
    EXPECT_EQ(together.left, apart.left);
    EXPECT_EQ(together.right, apart.right);
  }
}

// The presets whose filter kind resonates have an endless tail; the others must be silent within
// theirs.
TEST(EffectObject, EveryFactoryPresetsEchoesFallSilentWithinItsTail) {
  constexpr double kRate = 48000.0;
  constexpr double kLongestRender = 30.0;
  for (int program = 0; program < 7; ++program) {
    HostedDelay fx(kRate, 4096);
    fx.Dispatch(effSetProgram, 0, program);
    fx.Restore({{kDriftAmount, fx.ValueOf(kDriftAmount)}});  // the program's own values, as a host restores them
    SCOPED_TRACE(fx.Plug().PresetName(program));
    const double tail = fx.Delay().TailSeconds();
    ASSERT_GT(tail, 0.0);
    if (std::isinf(tail)) continue;
    // The tail is that of the settings: the delays first glide to the program's times.
    fx.Idle(static_cast<int>(2.0 * kRate));
    const double burst = 0.25;
    const int frames = static_cast<int>((burst + std::min(tail, kLongestRender) + 0.5) * kRate);
    Stereo input = Noise(static_cast<int>(burst * kRate), 0.5, 3);
    input.left.resize(static_cast<std::size_t>(frames));
    input.right.resize(static_cast<std::size_t>(frames));
    const Stereo output = fx.Process(input);
    // The dry burst ends at `burst`; what sounds after it are echoes.
    EXPECT_LE(LastAudibleSecond(output, kRate) - burst, tail);
  }
}

TEST(EffectObject, TheTailIsNoneWithoutWetSignalAndEndlessWhenTheLoopMaySustainItself) {
  HostedDelay fx;
  fx.Restore({{kWetVolume, 0.0}});
  EXPECT_EQ(fx.Delay().TailSeconds(), 0.0);
  fx.Restore({{kWetVolume, 0.5}, {kFeedbackAmount, -1.0}});
  EXPECT_EQ(fx.Delay().TailSeconds(), std::numeric_limits<double>::infinity());
  fx.Restore({{kFeedbackAmount, 0.5}, {kFilterMode, kFilterFourPole}});
  EXPECT_EQ(fx.Delay().TailSeconds(), std::numeric_limits<double>::infinity()) << "a resonant kind";
  fx.Restore({{kFilterMode, kFilterOnePole}, {kFeedbackAmount, 0.0}, {kDelayTime, 1.5}, {kDriftAmount, 0.0}});
  EXPECT_DOUBLE_EQ(fx.Delay().TailSeconds(), 1.5) << "one echo";
  fx.Restore({{kFeedbackAmount, 0.0}, {kTempoSyncTime, kSyncWhole}});
  EXPECT_DOUBLE_EQ(fx.Delay().TailSeconds(), 2.0) << "a whole note at the fallback tempo of 120";
  EXPECT_EQ(fx.Plug().TailSeconds(), fx.Delay().TailSeconds()) << "the plugin base answers the effect's";
}

TEST(EffectObject, TheEditorSideModelHasTheEffectsTableEditorAndGreyingWithoutAnEngine) {
  HostedDelay fx;
  IPlugBase model(EffectIdentity());
  auto owned = CreateEffectModel(model);
  auto* delayModel = dynamic_cast<TavroDelayModel*>(owned.get());
  ASSERT_TRUE(delayModel);
  model.AttachEffect(std::move(owned));
  ASSERT_EQ(model.ParameterCount(), fx.Plug().ParameterCount());
  for (int i = 0; i < model.ParameterCount(); ++i) {
    SCOPED_TRACE(i);
    const IParameter* mine = model.Parameter(i);
    const IParameter* effects = fx.Plug().Parameter(i);
    EXPECT_STREQ(mine->Name(), effects->Name());
    EXPECT_EQ(mine->Default(), effects->Default());
    EXPECT_EQ(mine->StepCount(), effects->StepCount());
    EXPECT_EQ(mine->ValueTextCount(), effects->ValueTextCount());
  }
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(model.PresetName(i), fx.Plug().PresetName(i));
  ASSERT_EQ(delayModel->Graphics() != nullptr, fx.Delay().Graphics() != nullptr);

  // Greying from values alone: "LFO frequency" is greyed while "LFO amount" is 0.
  if (IGraphics* editor = delayModel->Graphics()) {
    model.ApplyHostValue(kLfoAmount, 0.0, IValueScale::OwnUnits);
    EXPECT_TRUE(editor->Control(4)->Greyed());
    model.ApplyHostValue(kLfoAmount, 0.3, IValueScale::OwnUnits);
    EXPECT_FALSE(editor->Control(4)->Greyed());
  }
  // No engine: it makes no sound and has no tail.
  Stereo input = Noise(64, 0.5, 5);
  ASSERT_TRUE(model.ChangeBlockSize(64));
  EXPECT_EQ(ProcessWithChanges(model, input, {}).left, std::vector<double>(64, 0.0));
  EXPECT_EQ(model.TailSeconds(), 0.0);
}
