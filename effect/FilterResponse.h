#pragma once

#include <cstdint>

/// Which output of a stereo filter a call returns. Passed as one byte.
enum class FilterResponse : uint8_t {
  LowPass = 0,
  HighPass = 1,
};
