#pragma once

#include <emmintrin.h>

#include "effect/DualFilterBase.h"
#include "effect/FilterKernels.h"

/// A stereo filter from two kernels of one kind, the left one first. Instantiated for
/// OnePoleFilter, TwoPoleFilter, FourPoleFilter and StateVariableFilter.
template <typename Kernel>
class DualFilter final : public DualFilterBase {
public:
  /// Both channels' state in the two lanes of one kernel, each computed exactly as its own kernel
  /// would: for runs of samples, held in a local variable. Over-aligned, so never kept in an
  /// object that the heap allocates (the 32-bit Windows heap gives 8-byte alignment only).
  using Lanes = typename Kernel::template WithValue<DoubleLanes>;

  void Clear() override {
    mLeft.Clear();
    mRight.Clear();
  }

  void Process(double dt, double inputLeft, double inputRight, double cutoff, double* outputLeft,
               double* outputRight, FilterResponse response) override {
    Step(Coefficient(dt, cutoff), inputLeft, inputRight, outputLeft, outputRight, response);
  }

  /// The kind's coefficient for a time step and a cutoff; Step with it equals Process with them.
  static double Coefficient(double dt, double cutoff) { return Kernel::Coefficient(dt, cutoff); }

  /// Process with a coefficient computed beforehand. Not virtual: callers that know the kind
  /// (FilterSwitcher, the drive stage) call it directly. The outputs may alias nothing but the
  /// caller's own input variables, which are taken by value.
  void Step(double coefficient, double inputLeft, double inputRight, double* outputLeft,
            double* outputRight, FilterResponse response) {
    *outputLeft = mLeft.Step(coefficient, inputLeft, response);
    *outputRight = mRight.Step(coefficient, inputRight, response);
  }

  /// The state of both channels as lanes; StoreLanes takes it back after a run.
  Lanes JoinedLanes() const {
    Lanes lanes;
    for (int i = 0; i < Kernel::kStates; ++i)
      lanes.state[i] = DoubleLanes{mLeft.state[i], mRight.state[i]};
    return lanes;
  }

  void StoreLanes(const Lanes& lanes) {
    for (int i = 0; i < Kernel::kStates; ++i) {
      mLeft.state[i] = lanes.state[i][0];
      mRight.state[i] = lanes.state[i][1];
    }
  }

  /// Step over count pairs in place, left[k] and right[k], both channels at once.
  void StepRun(double coefficient, double* left, double* right, int count,
               FilterResponse response) {
    Lanes lanes = JoinedLanes();
    for (int k = 0; k < count; ++k) {
      const __m128d output = lanes.Step(coefficient, _mm_set_pd(right[k], left[k]), response);
      _mm_storel_pd(&left[k], output);
      _mm_storeh_pd(&right[k], output);
    }
    StoreLanes(lanes);
  }

private:
  Kernel mLeft;
  Kernel mRight;
};
