#pragma once

// An independent evaluation of the delay's signal path, written straight from its description as
// one sample step: every formula in its stated form, the host's tempo asked at every evaluation
// of the target delay time (the per-sample form the engine no longer uses), the drift drawn from
// its own copy of the generator. The engine must match it bit for bit.
#include <cstdint>
#include <functional>
#include <vector>

#include "effect/DualFilter.h"
#include "effect/FilterSwitcher.h"
#include "effect/XorShift.h"

namespace enginetest {

class ReferenceDelay {
public:
  /// values: the 22 parameter values as the effect holds them when processing starts (a filter
  /// mode other than 0 starts a crossfade from kind 0, as in a fresh effect). tempo: asked at every
  /// evaluation. driftStart: the index in the process-wide sequence of the first number the effect
  /// will draw. Snaps the delays to their targets, as the restart does.
  ReferenceDelay(const std::vector<double>& values, double sampleRate,
                 std::function<double()> tempo, uint64_t driftStart);

  /// A parameter change between samples.
  void Set(int index, double value);

  void Step(double inL, double inR, double& outL, double& outR);

  int TempoRequests() const { return mTempoRequests; }

private:
  double TargetSeconds();
  void Targets(double& left, double& right);
  double Read(const std::vector<double>& line, double d) const;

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
  FilterSwitcher lowPass, highPass;
  double driveMemory = 0;
  DualFilter<TwoPoleFilter> driveFilter;
  double envelope = 0, phase = 0, driftVelocity = 0, driftPosition = 0;
};

}  // namespace enginetest
