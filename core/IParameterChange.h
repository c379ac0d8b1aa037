#pragma once

#include <cstdint>

#include "core/IValueScale.h"

/// A parameter change a host delivers inside a processing call: it takes effect, as a step, at
/// frame offset of that call.
struct IParameterChange {
  int32_t offset;     ///< frames from the start of the call
  int32_t index;      ///< the parameter
  double value;       ///< normalised 0..1 or in the parameter's own units, as scale says
  IValueScale scale;
};
