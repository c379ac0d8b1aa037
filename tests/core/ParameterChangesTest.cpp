// Parameter changes inside one processing call: each takes effect as a step at its offset, and the
// call is processed as the slices between them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/IPlugBase.h"
#include "core/IPlugEffect.h"

namespace {

// Writes the "Gain" parameter's value as every output sample, and records the slices it saw.
class GainEffect : public IPlugEffect {
public:
  explicit GainEffect(IPlugBase& plug) : mPlug(plug) {}
  void RestartProcessing() override {}
  void ParameterChanged(int index) override { changed.push_back(index); }
  // The gain is read once per slice, so a change can only show in the output where a new slice
  // begins. That ties the two records together: a change applied without splitting the call would
  // miss its offset in the samples as well as in slices.
  void ProcessBlock(double** inputs, double** outputs, int frames) override {
    slices.push_back(frames);
    const double gain = mPlug.Parameter(0)->Value();
    for (int c = 0; c < 2; ++c) {
      for (int k = 0; k < frames; ++k) outputs[c][k] = inputs[c][k] * gain;
    }
  }
  double TailSeconds() const override { return 0.0; }

  std::vector<int> slices;
  std::vector<int> changed;

private:
  IPlugBase& mPlug;
};

class ParameterChanges : public ::testing::Test {
protected:
  void SetUp() override {
    plug.Parameter(0)->Define("Gain", "", 1.0, 0.0, 4.0, 0.01, 1.0);
    plug.Parameter(1)->Define("Other", "", 0.0, 0.0, 1.0, 0.01, 1.0);
    ASSERT_TRUE(plug.ChangeBlockSize(kFrames));
    // The raw pointer is taken before the move, since owned gives the effect up there. The fixture
    // keeps it only to look at the records and must not delete it.
    auto owned = std::make_unique<GainEffect>(plug);
    effect = owned.get();
    plug.AttachEffect(std::move(owned));
  }

  // The output of one call of kFrames ones with the changes given.
  std::vector<double> Process(const std::vector<IParameterChange>& changes) {
    std::vector<double> in(kFrames, 1.0), left(kFrames), right(kFrames);
    // Both input channels share one buffer, which works because the effect only reads it; the
    // outputs need a buffer each so that they can be compared.
    double* inputs[] = {in.data(), in.data()};
    double* outputs[] = {left.data(), right.data()};
    plug.ProcessWithChanges(inputs, outputs, kFrames, changes.data(), static_cast<int>(changes.size()));
    EXPECT_EQ(left, right);
    return left;
  }

  static constexpr int kFrames = 16;
  // With two parameters, 0 and 1 are the valid indices, so the cases below can use 7 and -1 as
  // unknown ones.
  IPlugBase plug{IPlugIdentity{"Changes", "", "Veskaro", 1, 2, 0x10000, "2-2", 2, 1}};
  GainEffect* effect = nullptr;
};

// Each pair is an exclusive end and the value up to it. As resize fills only the samples it adds,
// {5, 1.0}, {16, 2.0} gives samples 0 to 4 as 1.0 and 5 to 15 as 2.0. The ends must ascend,
// because a smaller one would cut samples off.
std::vector<double> Steps(std::initializer_list<std::pair<int, double>> from) {
  std::vector<double> samples;
  for (auto [end, value] : from) samples.resize(static_cast<std::size_t>(end), value);
  return samples;
}

}  // namespace

TEST_F(ParameterChanges, EachChangeIsAStepAtItsOffsetInTheOrderDelivered) {
  struct Case {
    const char* what;
    std::vector<IParameterChange> changes;
    std::vector<int> slices;
    std::vector<double> output;
  };
  // The normalised 0.75 is 3.0 on the linear range 0 to 4. A change at offset 0 leaves no empty
  // slice before it. In the last case offsets 2 and 6 make no slice, while parameter 1 splits the
  // call at 9 although the gain does not depend on it.
  const Case cases[] = {
      {"none", {}, {16}, Steps({{16, 1.0}})},
      {"one inside", {{5, 0, 2.0, IValueScale::OwnUnits}}, {5, 11}, Steps({{5, 1.0}, {16, 2.0}})},
      {"normalised, at the start", {{0, 0, 0.75, IValueScale::Normalised}}, {16}, Steps({{16, 3.0}})},
      {"two at one offset: the later wins",
       {{4, 0, 2.0, IValueScale::OwnUnits}, {4, 0, 3.0, IValueScale::OwnUnits}},
       {4, 12},
       Steps({{4, 1.0}, {16, 3.0}})},
      {"out of order: the late one takes effect where the earlier did",
       {{8, 0, 2.0, IValueScale::OwnUnits}, {3, 0, 3.0, IValueScale::OwnUnits}},
       {8, 8},
       Steps({{8, 1.0}, {16, 3.0}})},
      {"beyond the call and before it",
       {{-4, 0, 2.0, IValueScale::OwnUnits}, {99, 0, 3.0, IValueScale::OwnUnits}},
       {16},
       Steps({{16, 2.0}})},
      {"unknown parameters are skipped",
       {{2, 7, 2.0, IValueScale::OwnUnits}, {6, -1, 2.0, IValueScale::OwnUnits}, {9, 1, 0.5, IValueScale::OwnUnits}},
       {9, 7},
       Steps({{16, 1.0}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The plug keeps its values from case to case and slices only grows, so both are reset before
    // each call.
    plug.Parameter(0)->Assign(1.0);
    effect->slices.clear();
    EXPECT_EQ(Process(c.changes), c.output);
    EXPECT_EQ(effect->slices, c.slices);
  }
}

TEST_F(ParameterChanges, ACallOfNoFramesStillAppliesItsChanges) {
  const IParameterChange change{0, 0, 2.5, IValueScale::OwnUnits};
  // Null buffers will do here because no slice reaches the effect, yet the change is still applied
  // and announced once.
  plug.ProcessWithChanges(nullptr, nullptr, 0, &change, 1);
  EXPECT_EQ(plug.Parameter(0)->Value(), 2.5);
  EXPECT_TRUE(effect->slices.empty());
  EXPECT_EQ(effect->changed, std::vector<int>{0});
}

TEST_F(ParameterChanges, TheBaseAnswersTheTempoOfTheTransportTheAdapterSet) {
  EXPECT_EQ(plug.HostTempo(), 0.0);
  plug.SetHostTransport(IHostTransport{97.5, true});
  EXPECT_EQ(plug.HostTempo(), 97.5);
  // The tempo stays at 97.5, so only the flag can turn the answer to 0.
  plug.SetHostTransport(IHostTransport{97.5, false});
  EXPECT_EQ(plug.HostTempo(), 0.0) << "a tempo the host does not vouch for is none";
}
