// The drive stage on its own: its passes, both channels in the lanes of one register over runs of
// samples, against the reference model's drive, one channel after the other and one sample at a
// time. A fault in the lanes (a channel's coupling value, the filter's state carried from run to
// run) shows here at its sample, not only as a difference somewhere in the whole delay's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "HostedDelay.h"
#include "ReferenceDelay.h"
#include "effect/DriveStage.h"

namespace enginetest {
namespace {

/// Runs of these lengths in turn, as the engine's runs come: single samples, pairs, odd lengths
/// and a whole stretch.
const int kRunLengths[] = {1, 2, 7, DriveStage::kMaxRun, 3, 33, 1, 1, 50};

TEST(DriveStageTest, RunsOfBothChannelsInLanesGiveThePerChannelStepBitForBit) {
  struct Case {
    const char* name;
    double drive, mix, cutoff;
    int passes;
    double rate, amplitude;
  };
  const Case cases[] = {
      {"the defaults", 0.1, 1.0, 1.0, 1, 44100.0, 0.5},
      {"loud and folding, 16 passes", 4.0, 0.7, 0.6, 16, 44100.0, 0.9},
      {"half mixed, filtered, at 96 kHz", 2.5, 0.5, 0.3, 3, 96000.0, 0.5},
      {"no mix: the filter alone, at 48 kHz", 1.0, 0.0, 0.2, 2, 48000.0, 0.5},
      {"the largest drive on samples above full scale", 10.0, 1.0, 1.0, 6, 44100.0, 2.0},
      {"no drive: the pair passes untouched", 0.0, 1.0, 0.5, 4, 44100.0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double dt = 1.0 / c.rate;
    Stereo input = Noise(3000, c.amplitude, 5);
    // Silence on one channel, then on both: a shaped zero is zero, and the coupling still moves.
    for (int i = 300; i < 400; ++i) input.left[i] = 0.0;
    for (int i = 900; i < 1000; ++i) input.left[i] = input.right[i] = 0.0;

    DriveStage stage;
    const DriveStage::Settings settings{c.drive, c.mix, c.passes,
                                        DriveStage::FilterCoefficient(dt, c.cutoff)};
    Stereo driven = input;
    int run = 0;
    for (int start = 0; start < input.Frames(); ++run) {
      const int count = std::min(kRunLengths[run % std::size(kRunLengths)], input.Frames() - start);
      stage.ProcessRun(settings, &driven.left[start], &driven.right[start], count);
      start += count;
    }

    ReferenceDrive reference(kEngineMath);
    for (int i = 0; i < input.Frames(); ++i) {
      double left = input.left[i], right = input.right[i];
      reference.Step(left, right, c.drive, c.mix, c.cutoff, c.passes, dt);
      ASSERT_EQ(driven.left[i], left) << "left, sample " << i;
      ASSERT_EQ(driven.right[i], right) << "right, sample " << i;
    }
  }
}

}  // namespace
}  // namespace enginetest
