#pragma once

#include "effect/DualFilterBase.h"
#include "effect/FilterKernels.h"

/// A stereo filter from two kernels of one kind, the left one first. Instantiated for
/// OnePoleFilter, TwoPoleFilter, FourPoleFilter and StateVariableFilter.
template <typename Kernel>
class DualFilter final : public DualFilterBase {
public:
  void Clear() override {
    mLeft.Clear();
    mRight.Clear();
  }

  void Process(double dt, double inputLeft, double inputRight, double cutoff, double* outputLeft,
               double* outputRight, FilterResponse response) override {
    *outputLeft = mLeft.Process(dt, inputLeft, cutoff, response);
    *outputRight = mRight.Process(dt, inputRight, cutoff, response);
  }

private:
  Kernel mLeft;
  Kernel mRight;
};
