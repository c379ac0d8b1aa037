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

  /// Step over count pairs in place, left[k] and right[k] in turn. The kernels' state stays in
  /// local copies for the run, so the compiler keeps it in registers instead of storing it after
  /// every sample.
  void StepRun(double coefficient, double* left, double* right, int count,
               FilterResponse response) {
    Kernel leftKernel = mLeft;
    Kernel rightKernel = mRight;
    for (int k = 0; k < count; ++k) {
      left[k] = leftKernel.Step(coefficient, left[k], response);
      right[k] = rightKernel.Step(coefficient, right[k], response);
    }
    mLeft = leftKernel;
    mRight = rightKernel;
  }

private:
  Kernel mLeft;
  Kernel mRight;
};
