#pragma once

#include <cmath>

#include "effect/EngineMath.h"
#include "effect/FilterResponse.h"

// One channel of each filter kind: plain state, Clear(), a coefficient from the cutoff and the time
// step (Coefficient), and one step per sample that takes it (Step). Process does both, so the
// cutoff may move from one sample to the next; a caller whose cutoff holds still for a block
// computes the coefficient once and steps with it, with the same result.
//
// Each kind is written once for a Value that is double (one channel, the ...Filter names) or
// DoubleLanes (EngineMath.h: a left and a right channel in the two lanes, each computed exactly as
// one channel).

/// Coefficient of the pole filters: the cutoff value itself at 44100 Hz, scaled by 44100 / rate
/// elsewhere, limited to 1 at the top only.
inline double PoleCoefficient(double dt, double cutoff) {
  double g = dt * 44100.0 * cutoff;
  if (g > 1.0) g = 1.0;
  return g;
}

/// One smoothing stage; the operand order is deliberate (it fixes the rounding).
template <typename Value>
inline Value SmoothStage(Value stage, Value input, double g) {
  return (input - stage) * g + stage;
}

/// The high-pass output of the pole filters: the input less the low-passed value.
template <typename Value>
inline Value PoleResponse(Value input, Value lowPassed, FilterResponse response) {
  return response == FilterResponse::LowPass ? lowPassed : input - lowPassed;
}

/// The pole kinds: Stages one-pole smoothing stages in a row, the high-pass being the input less
/// the last stage.
template <typename Value, int Stages>
struct PoleKernel {
  template <typename Other> using WithValue = PoleKernel<Other, Stages>;
  static constexpr int kStates = Stages;

  Value state[kStates] = {};

  void Clear() {
    for (Value& stage : state) stage = Value{};
  }

  static double Coefficient(double dt, double cutoff) { return PoleCoefficient(dt, cutoff); }

  Value Process(double dt, Value x, double cutoff, FilterResponse response) {
    return Step(Coefficient(dt, cutoff), x, response);
  }

  Value Step(double g, Value x, FilterResponse response) {
    Value input = x;
    for (Value& stage : state) input = stage = SmoothStage(stage, input, g);
    return PoleResponse(x, input, response);
  }
};

/// Coefficient of the state-variable kind: 8000 Hz times the cutoff value whatever the sample rate,
/// limited to 0..1 (at 44100 Hz a cutoff of 1 would give 1.079).
inline double StateVariableCoefficient(double pi, double dt, double cutoff) {
  double f = Sine(((cutoff * 8000.0) * pi) * dt) * 2.0;
  if (f < 0.0) f = 0.0;
  if (f > 1.0) f = 1.0;
  return f;
}

/// The state-variable kind. Its input is scaled by 0.9, so a held input of 1 settles at 0.9.
template <typename Value>
struct StateVariableKernel {
  template <typename Other> using WithValue = StateVariableKernel<Other>;
  static constexpr int kStates = 2;

  double pi = 2.0 * std::acos(0.0);  ///< the kernel's own copy, never changed
  Value state[kStates] = {};         ///< band value, low value

  void Clear() { state[0] = state[1] = Value{}; }

  /// The kernel's coefficient, with the same π as every kernel's own copy.
  static double Coefficient(double dt, double cutoff) {
    static const double kPi = 2.0 * std::acos(0.0);
    return StateVariableCoefficient(kPi, dt, cutoff);
  }

  Value Process(double dt, Value x, double cutoff, FilterResponse response) {
    return Step(StateVariableCoefficient(pi, dt, cutoff), x, response);
  }

  Value Step(double f, Value x, FilterResponse response) {
    Value& band = state[0];
    Value& low = state[1];
    const Value h = x * 0.9 - (band + low);
    band = h * f + band;
    low = band * f + low;
    return response == FilterResponse::LowPass ? low : h;
  }
};

using OnePoleFilter = PoleKernel<double, 1>;
using TwoPoleFilter = PoleKernel<double, 2>;
using FourPoleFilter = PoleKernel<double, 4>;
using StateVariableFilter = StateVariableKernel<double>;
