#pragma once

#include <emmintrin.h>

#include "effect/DelayMath.h"
#include "effect/DualFilter.h"

/// The drive of the feedback path (the engine's step 11): passes over the wet pair, each of which
/// shapes the driven pair with sin(x²)/x, blends the shaped and the unshaped values by weights that
/// couple the channels (the left weight takes the right channel's shaped value of the pass before,
/// the right weight the left one's of this pass), divides the drive gain out and low-passes the
/// pair with a two-pole filter. Both channels run in the two lanes of one register, each computed
/// exactly as on its own. The coupling value and the filter carry on from sample to sample.
/// Used under the plugin lock only; allocates nothing.
class DriveStage final {
public:
  /// What a run takes from the settings.
  struct Settings {
    double drive = 0.0;              ///< gain; 0 (or less, or NaN) leaves the pair untouched
    double mix = 1.0;                ///< of the shaped value in the blend, through the weights
    int passes = 1;
    double filterCoefficient = 1.0;  ///< FilterCoefficient of the drive's low-pass
  };

  /// The samples a run may hold at most.
  static constexpr int kMaxRun = 64;

  /// The coefficient of the drive's low-pass for a time step (seconds) and a relative cutoff.
  static double FilterCoefficient(double dt, double cutoff) {
    return DualFilter<TwoPoleFilter>::Coefficient(dt, cutoff);
  }

  /// Drives the pairs left[k], right[k] for k < count (1..kMaxRun) in place, in their order.
  void ProcessRun(const Settings& settings, double* left, double* right, int count) {
    if (!(settings.drive > 0.0)) return;
    // The first pass shapes every sample of the run independently of the others, so those shapes
    // come first and need not wait for each other.
    for (int k = 0; k < count; ++k) {
      const __m128d wet = _mm_set_pd(right[k], left[k]);
      _mm_storeu_pd(mFirstShapes[k], DriveShapes(DrivenPair(settings.drive, wet)));
    }
    double memory = mMemory;
    DualFilter<TwoPoleFilter>::Lanes filter = mFilter.JoinedLanes();
    for (int k = 0; k < count; ++k) {
      Passes(settings, _mm_loadu_pd(mFirstShapes[k]), memory, filter, left[k], right[k]);
    }
    mMemory = memory;
    mFilter.StoreLanes(filter);
  }

private:
  /// The passes over one wet pair, the first pass's shapes given; memory and filter are the
  /// stage's state in locals.
  static void Passes(const Settings& settings, __m128d firstShapes, double& memory,
                     DualFilter<TwoPoleFilter>::Lanes& filter, double& left, double& right) {
    const double drive = settings.drive;
    __m128d wet = _mm_set_pd(right, left);
    for (int pass = 0; pass < settings.passes; ++pass) {
      const __m128d driven = DrivenPair(drive, wet);
      const __m128d shaped = pass == 0 ? firstShapes : DriveShapes(driven);
      const __m128d partners = _mm_unpacklo_pd(_mm_set_sd(memory), shaped);
      const __m128d blended =
          DriveBlends(driven, shaped, DriveWeights(shaped, partners, settings.mix), drive);
      memory = _mm_cvtsd_f64(_mm_unpackhi_pd(shaped, shaped));
      wet = filter.Step(settings.filterCoefficient, blended, FilterResponse::LowPass);
    }
    left = _mm_cvtsd_f64(wet);
    right = _mm_cvtsd_f64(_mm_unpackhi_pd(wet, wet));
  }

  double mMemory = 0.0;  ///< the right channel's shaped value of the last pass
  DualFilter<TwoPoleFilter> mFilter;
  double mFirstShapes[kMaxRun][2];  ///< the first pass's shapes of a run, left and right
};
