#pragma once

#include "effect/DualFilter.h"
#include "effect/FilterResponse.h"

/// The coefficients of both families of kinds for one cutoff and time step: computed once per
/// processing call by a caller whose cutoff holds still.
struct FilterCoefficients {
  double pole = 0.0;           ///< the one-, two- and four-pole kinds
  double stateVariable = 0.0;  ///< the state-variable kind

  static FilterCoefficients For(double dt, double cutoff) {
    return {OnePoleFilter::Coefficient(dt, cutoff), StateVariableFilter::Coefficient(dt, cutoff)};
  }
};

/// One stereo filter of each kind, indexed by the "Filter mode" values, with a linear crossfade of
/// 10 ms of audio whenever the kind changes. Not copyable (the kinds are looked up by value).
class FilterSwitcher final {
public:
  static constexpr int kKindCount = 4;
  /// How fast a crossfade moves from the kind fading out to the new one, per second: 10 ms.
  static constexpr double kCrossfadeRate = 100.0;

  FilterSwitcher() = default;
  FilterSwitcher(const FilterSwitcher&) = delete;
  FilterSwitcher& operator=(const FilterSwitcher&) = delete;

  /// Starts a crossfade from the current kind to kind (0 one pole, 1 two pole, 2 four pole,
  /// 3 state variable). The current kind, also during a crossfade, and kinds outside 0..3 are
  /// ignored. A switch during a crossfade abandons the kind fading out without clearing it.
  /// Plugin lock held.
  void SwitchTo(int kind) {
    if (kind == mCurrentKind || kind < 0 || kind >= kKindCount) return;
    mPreviousKind = mCurrentKind;
    mCurrentKind = kind;
    mFading = true;
    mFadePosition = 0.0;
  }

  /// Filters the pair in place. dt: seconds per sample; cutoff: relative. Audio thread, plugin lock
  /// held; allocates nothing.
  void Process(double* left, double* right, FilterResponse response, double dt, double cutoff) {
    Process(left, right, response, dt, FilterCoefficients::For(dt, cutoff));
  }

  /// The same with the coefficients of dt and the cutoff computed beforehand.
  void Process(double* left, double* right, FilterResponse response, double dt,
               const FilterCoefficients& coefficients) {
    if (!mFading) {
      Step(mCurrentKind, coefficients, *left, *right, left, right, response);
      return;
    }
    mFadePosition = dt * kCrossfadeRate + mFadePosition;
    if (mFadePosition >= 1.0) {
      mFading = false;
      mFadePosition = 1.0;
      // Cleared here and still run once below with weight 0: deliberate, the kind's state when it
      // is selected again depends on it.
      Clear(mPreviousKind);
    }
    const double inputLeft = *left;
    const double inputRight = *right;
    *left = 0.0;
    *right = 0.0;
    double outLeft = 0.0;
    double outRight = 0.0;
    Step(mPreviousKind, coefficients, inputLeft, inputRight, &outLeft, &outRight, response);
    *left = (1.0 - mFadePosition) * outLeft + *left;
    *right = (1.0 - mFadePosition) * outRight + *right;
    Step(mCurrentKind, coefficients, inputLeft, inputRight, &outLeft, &outRight, response);
    *left = mFadePosition * outLeft + *left;
    *right = mFadePosition * outRight + *right;
  }

  /// Process over count pairs in place; a run without a crossfade steps its kind straight through.
  void ProcessRun(double* left, double* right, int count, FilterResponse response, double dt,
                  const FilterCoefficients& coefficients) {
    if (!mFading) {
      WithKind(mCurrentKind, [&](auto& filter, double coefficient) {
        filter.StepRun(coefficient, left, right, count, response);
      }, coefficients);
      return;
    }
    for (int k = 0; k < count; ++k) Process(&left[k], &right[k], response, dt, coefficients);
  }

  /// first.ProcessRun, then second.ProcessRun on its output, in one loop when neither crossfades:
  /// each filter carries its state from sample to sample, and one loop lets both chains advance
  /// side by side.
  static void ProcessRunInSeries(FilterSwitcher& first, FilterResponse firstResponse,
                                 const FilterCoefficients& firstCoefficients,
                                 FilterSwitcher& second, FilterResponse secondResponse,
                                 const FilterCoefficients& secondCoefficients, double* left,
                                 double* right, int count, double dt) {
    if (first.mFading || second.mFading) {
      first.ProcessRun(left, right, count, firstResponse, dt, firstCoefficients);
      second.ProcessRun(left, right, count, secondResponse, dt, secondCoefficients);
      return;
    }
    first.WithKind(first.mCurrentKind, [&](auto& firstFilter, double firstCoefficient) {
      second.WithKind(second.mCurrentKind, [&](auto& secondFilter, double secondCoefficient) {
        auto firstLanes = firstFilter.JoinedLanes();
        auto secondLanes = secondFilter.JoinedLanes();
        for (int k = 0; k < count; ++k) {
          const __m128d input = _mm_set_pd(right[k], left[k]);
          const __m128d output = secondLanes.Step(
              secondCoefficient, firstLanes.Step(firstCoefficient, input, firstResponse),
              secondResponse);
          _mm_storel_pd(&left[k], output);
          _mm_storeh_pd(&right[k], output);
        }
        firstFilter.StoreLanes(firstLanes);
        secondFilter.StoreLanes(secondLanes);
      }, secondCoefficients);
    }, firstCoefficients);
  }

  int CurrentKind() const { return mCurrentKind; }
  bool IsFading() const { return mFading; }
  /// 0..1: the weight of the current kind in the last crossfaded sample; 1 when not fading.
  double FadePosition() const { return mFadePosition; }

private:
  /// Calls use(filter, coefficient) with the filter of kind and its coefficient. The kinds are
  /// reached by their own types, so each step is inlined; nothing goes through the virtual
  /// interface on the audio path.
  template <typename Use>
  void WithKind(int kind, Use use, const FilterCoefficients& coefficients) {
    switch (kind) {
      case 1: use(mTwoPole, coefficients.pole); return;
      case 2: use(mFourPole, coefficients.pole); return;
      case 3: use(mStateVariable, coefficients.stateVariable); return;
      default: use(mOnePole, coefficients.pole); return;
    }
  }

  void Step(int kind, const FilterCoefficients& coefficients, double inputLeft, double inputRight,
            double* outputLeft, double* outputRight, FilterResponse response) {
    WithKind(kind, [&](auto& filter, double coefficient) {
      filter.Step(coefficient, inputLeft, inputRight, outputLeft, outputRight, response);
    }, coefficients);
  }

  void Clear(int kind) {
    WithKind(kind, [](auto& filter, double) { filter.Clear(); }, FilterCoefficients{});
  }

  DualFilter<OnePoleFilter> mOnePole;
  DualFilter<TwoPoleFilter> mTwoPole;
  DualFilter<FourPoleFilter> mFourPole;
  DualFilter<StateVariableFilter> mStateVariable;
  int mCurrentKind = 0;
  int mPreviousKind = 0;
  bool mFading = false;
  double mFadePosition = 1.0;
};
