#pragma once

#include "effect/FilterResponse.h"

/// A stereo filter: one left/right sample pair per call, whatever its kind. The one implementation
/// is DualFilter. The audio path never calls through this interface: FilterSwitcher and the drive
/// stage reach each kind by its own type, so that every step is inlined. Holders own the concrete
/// filters, so nothing is ever deleted through this type.
class DualFilterBase {
public:
  /// Zeroes the filter state of both channels. Audio thread, plugin lock held.
  virtual void Clear() = 0;

  /// Filters one stereo pair. Audio thread, plugin lock held; allocates nothing.
  /// dt: seconds per sample; cutoff: relative, 0.001..1 in practice. The inputs are taken by value,
  /// so the outputs may point at the caller's input variables. The left output is written first.
  virtual void Process(double dt, double inputLeft, double inputRight, double cutoff,
                       double* outputLeft, double* outputRight, FilterResponse response) = 0;

protected:
  DualFilterBase() = default;
  DualFilterBase(const DualFilterBase&) = default;
  DualFilterBase& operator=(const DualFilterBase&) = default;
  ~DualFilterBase() = default;
};
