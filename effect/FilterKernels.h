#pragma once

#include <cmath>

#include "effect/EngineMath.h"

#include "effect/FilterResponse.h"

// One channel of each filter kind: plain state, Clear(), a coefficient from the cutoff and the time
// step (Coefficient), and one step per sample that takes it (Step). Process does both, so the
// cutoff may move from one sample to the next; a caller whose cutoff holds still for a block
// computes the coefficient once and steps with it, with the same result.

/// Coefficient of the pole filters: the cutoff value itself at 44100 Hz, scaled by 44100 / rate
/// elsewhere, limited to 1 at the top only.
inline double PoleCoefficient(double dt, double cutoff) {
  double g = dt * 44100.0 * cutoff;
  if (g > 1.0) g = 1.0;
  return g;
}

/// One smoothing stage; the operand order is deliberate (it fixes the rounding).
inline double SmoothStage(double stage, double input, double g) {
  return (input - stage) * g + stage;
}

/// The high-pass output of the pole filters: the input less the low-passed value.
inline double PoleResponse(double input, double lowPassed, FilterResponse response) {
  return response == FilterResponse::LowPass ? lowPassed : input - lowPassed;
}

struct OnePoleFilter {
  double s = 0.0;

  void Clear() { s = 0.0; }

  static double Coefficient(double dt, double cutoff) { return PoleCoefficient(dt, cutoff); }

  double Process(double dt, double x, double cutoff, FilterResponse response) {
    return Step(Coefficient(dt, cutoff), x, response);
  }

  double Step(double g, double x, FilterResponse response) {
    s = SmoothStage(s, x, g);
    return PoleResponse(x, s, response);
  }
};

struct TwoPoleFilter {
  double s1 = 0.0;
  double s2 = 0.0;

  void Clear() { s1 = s2 = 0.0; }

  static double Coefficient(double dt, double cutoff) { return PoleCoefficient(dt, cutoff); }

  double Process(double dt, double x, double cutoff, FilterResponse response) {
    return Step(Coefficient(dt, cutoff), x, response);
  }

  double Step(double g, double x, FilterResponse response) {
    s1 = SmoothStage(s1, x, g);
    s2 = SmoothStage(s2, s1, g);
    return PoleResponse(x, s2, response);
  }
};

struct FourPoleFilter {
  double s1 = 0.0;
  double s2 = 0.0;
  double s3 = 0.0;
  double s4 = 0.0;

  void Clear() { s1 = s2 = s3 = s4 = 0.0; }

  static double Coefficient(double dt, double cutoff) { return PoleCoefficient(dt, cutoff); }

  double Process(double dt, double x, double cutoff, FilterResponse response) {
    return Step(Coefficient(dt, cutoff), x, response);
  }

  double Step(double g, double x, FilterResponse response) {
    s1 = SmoothStage(s1, x, g);
    s2 = SmoothStage(s2, s1, g);
    s3 = SmoothStage(s3, s2, g);
    s4 = SmoothStage(s4, s3, g);
    return PoleResponse(x, s4, response);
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
struct StateVariableFilter {
  double pi = 2.0 * std::acos(0.0);  ///< the kernel's own copy, never changed
  double b = 0.0;                    ///< band value
  double l = 0.0;                    ///< low value

  void Clear() { b = l = 0.0; }

  /// The kernel's coefficient, with the same π as every kernel's own copy.
  static double Coefficient(double dt, double cutoff) {
    static const double kPi = 2.0 * std::acos(0.0);
    return StateVariableCoefficient(kPi, dt, cutoff);
  }

  double Process(double dt, double x, double cutoff, FilterResponse response) {
    return Step(StateVariableCoefficient(pi, dt, cutoff), x, response);
  }

  double Step(double f, double x, FilterResponse response) {
    const double h = x * 0.9 - (b + l);
    b = h * f + b;
    l = b * f + l;
    return response == FilterResponse::LowPass ? l : h;
  }
};
