// The processing callbacks allocate nothing: counted over every factory preset, a worst case with
// crossfading filters and 16 drive passes, mode changes, all three callbacks and calls longer than
// the block size.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "HostedDelay.h"

namespace enginetest {
namespace {

long AllocationsWhileProcessing(HostedDelay& fx, const Stereo& input) {
  // The callers' buffers are made outside the count; only the callbacks are counted.
  const int frames = input.Frames();
  std::vector<float> inL(input.left.begin(), input.left.end());
  std::vector<float> inR(input.right.begin(), input.right.end());
  std::vector<float> outL(frames), outR(frames);
  std::vector<double> inL64(input.left), inR64(input.right), outL64(frames), outR64(frames);
  AEffect* effect = fx.Effect();
  ArmAllocationCounter();
  for (int start = 0; start + 700 <= frames; start += 700) {
    float* ins[2] = {inL.data() + start, inR.data() + start};
    float* outs[2] = {outL.data() + start, outR.data() + start};
    effect->processReplacing(effect, ins, outs, 300);
    effect->process(effect, ins, outs, 700);  // longer than the block size of 512
    double* ins64[2] = {inL64.data() + start, inR64.data() + start};
    double* outs64[2] = {outL64.data() + start, outR64.data() + start};
    effect->processDoubleReplacing(effect, ins64, outs64, 512);
  }
  return DisarmAllocationCounter();
}

TEST(AllocationTest, TheProcessingCallbacksAllocateNothing) {
  const Stereo input = Noise(44100, 0.5, 1);
  for (int preset = 0; preset < 8; ++preset) {
    SCOPED_TRACE(preset);
    HostedDelay fx;
    fx.Dispatch(effSetProgram, 0, preset);
    EXPECT_EQ(AllocationsWhileProcessing(fx, input), 0);
    // Mode changes between blocks: a filter crossfade and a pan fade during processing.
    fx.Restore({{kFilterMode, kFilterStateVariable}, {kPanMode, kPanPingPong},
                {kDriveAmount, 5.0}, {kDriveIterations, 16}, {kTempoSyncTime, kSyncHalfTriplet}});
    EXPECT_EQ(AllocationsWhileProcessing(fx, input), 0);
  }
}

std::vector<int>* volatile gMade = nullptr;

TEST(AllocationTest, TheCounterSeesAllocations) {
  ArmAllocationCounter();
  gMade = new std::vector<int>(100);
  const long counted = DisarmAllocationCounter();
  delete gMade;
  EXPECT_GE(counted, 2);
}

}  // namespace
}  // namespace enginetest
