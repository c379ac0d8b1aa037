#pragma once

// An independent evaluation of the delay's signal path, written straight from its description as
// one sample step, its steps in the order and with the numbers of the list in effect/DelayEngine.h: every formula in its stated form, the host's tempo asked at every evaluation
// of the target delay time (the per-sample form the engine no longer uses), the drift drawn from
// its own copy of the generator, its own filters. Its sines, cosines and powers come from the C
// library or from the engine's own math: with the engine's, the engine must match it bit for bit;
// with the C library's, within the stated tolerance.
#include <cstdint>
#include <functional>
#include <vector>

#include "effect/XorShift.h"

namespace enginetest {

/// The transcendental functions an evaluation uses.
struct ReferenceMath {
  double (*sin)(double);
  double (*cos)(double);
  double (*pow)(double, double);
};
extern const ReferenceMath kCLibraryMath;
extern const ReferenceMath kEngineMath;

/// The four filter kinds and their crossfade, as described, with the sine of the given math.
class ReferenceFilters {
public:
  explicit ReferenceFilters(const ReferenceMath& math) : math(math) {}
  void SwitchTo(int kind);
  /// Filters the pair in place; highPass selects the response.
  void Process(double& left, double& right, bool highPass, double dt, double cutoff);

private:
  /// One kind on one channel: stages s[0..3] (pole kinds) or b = s[0], l = s[1] (state variable).
  struct Channel { double s[4] = {0, 0, 0, 0}; };
  double Run(int kind, Channel& c, double x, bool highPass, double dt, double cutoff) const;

  const ReferenceMath& math;
  Channel state[4][2];
  int current = 0, previous = 0;
  bool fading = false;
  double fade = 1.0;
};

/// The drive (step 11) on one wet pair as described, channel by channel, with its own state.
class ReferenceDrive {
public:
  explicit ReferenceDrive(const ReferenceMath& math) : math(math) {}
  /// drive, mix, cutoff and passes: the values of "Drive amount" to "Drive iterations". Leaves the
  /// pair and the state as they are for a drive that is not above 0.
  void Step(double& wetL, double& wetR, double drive, double mix, double cutoff, int passes,
            double dt);

private:
  const ReferenceMath& math;
  double memory = 0;
  double s1L = 0, s2L = 0, s1R = 0, s2R = 0;  // the two-pole low-pass
};

class ReferenceDelay {
public:
  /// values: the 22 parameter values as the effect holds them when processing starts (a filter
  /// mode other than 0 starts a crossfade from kind 0, as in a fresh effect). tempo: asked at every
  /// evaluation. driftStart: the index in the process-wide sequence of the first number the effect
  /// will draw. Snaps the delays to their targets, as the restart does.
  ReferenceDelay(const ReferenceMath& math, const std::vector<double>& values, double sampleRate,
                 std::function<double()> tempo, uint64_t driftStart);

  /// A parameter change between samples.
  void Set(int index, double value);

  void Step(double inL, double inR, double& outL, double& outR);

  int TempoRequests() const { return mTempoRequests; }

private:
  double TargetSeconds();
  void Targets(double& left, double& right);
  double Read(const std::vector<double>& line, double d) const;

  const ReferenceMath& math;
  std::vector<double> p;
  double rate, dt;
  std::function<double()> tempo;
  int mTempoRequests = 0;
  XorShiftState random;
  std::vector<double> lineL, lineR;
  int w = 0;
  double dL = 0, dR = 0;
  bool initialised = false;
  int panMode = 0;
  double fade = 1.0, inAngle = 0, circAngle = 0;
  ReferenceFilters lowPass, highPass;
  ReferenceDrive drive;
  double envelope = 0, phase = 0, driftVelocity = 0, driftPosition = 0;
};

}  // namespace enginetest
