#pragma once

#include <chrono>

class IParameter;

/// When a control's value readout shows: while the control is held (dragged, or under the
/// pointer), and for kHold after the last time it was touched (a drag step, a wheel notch, the
/// pointer leaving it). Times come from the caller, so the rule is the same for every clock.
/// User-interface thread.
class IValueReadout final {
public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kHold{1000};

  void Touch(Clock::time_point now) noexcept { mShownUntil = now + kHold; }
  bool ShownAt(Clock::time_point now) const noexcept { return now < mShownUntil; }

private:
  Clock::time_point mShownUntil{};
};

/// The readout's text for the parameter's current value (out: IParameter::kFormatSize bytes). It is
/// the display the host shows, the display text or the number with the parameter's decimals and
/// its unit, except where those decimals hide the value: a range narrower than 1 gets one more
/// decimal for each tenfold narrowing (a 0..0.05 range shows four, so a drift of 0.0002 reads
/// "0.0002" where the host shows "0.00"), so that every range reads in at least 100 distinct steps.
void FormatReadout(const IParameter& parameter, char* out) noexcept;
