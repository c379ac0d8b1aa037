#pragma once

#include "effect/DualFilter.h"
#include "effect/FilterResponse.h"

/// One stereo filter of each kind, indexed by the "Filter mode" values, with a linear crossfade of
/// 10 ms of audio whenever the kind changes. Not copyable (the kinds are looked up by value).
class FilterSwitcher final {
public:
  static constexpr int kKindCount = 4;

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
    if (!mFading) {
      Filter(mCurrentKind).Process(dt, *left, *right, cutoff, left, right, response);
      return;
    }
    mFadePosition = dt * 100.0 + mFadePosition;
    if (mFadePosition >= 1.0) {
      mFading = false;
      mFadePosition = 1.0;
      // Cleared here and still run once below with weight 0: deliberate, the kind's state when it
      // is selected again depends on it.
      Filter(mPreviousKind).Clear();
    }
    const double inputLeft = *left;
    const double inputRight = *right;
    *left = 0.0;
    *right = 0.0;
    double outLeft = 0.0;
    double outRight = 0.0;
    Filter(mPreviousKind).Process(dt, inputLeft, inputRight, cutoff, &outLeft, &outRight, response);
    *left = (1.0 - mFadePosition) * outLeft + *left;
    *right = (1.0 - mFadePosition) * outRight + *right;
    Filter(mCurrentKind).Process(dt, inputLeft, inputRight, cutoff, &outLeft, &outRight, response);
    *left = mFadePosition * outLeft + *left;
    *right = mFadePosition * outRight + *right;
  }

  int CurrentKind() const { return mCurrentKind; }
  bool IsFading() const { return mFading; }
  /// 0..1: the weight of the current kind in the last crossfaded sample; 1 when not fading.
  double FadePosition() const { return mFadePosition; }

private:
  DualFilterBase& Filter(int kind) {
    switch (kind) {
      case 1: return mTwoPole;
      case 2: return mFourPole;
      case 3: return mStateVariable;
      default: return mOnePole;
    }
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
