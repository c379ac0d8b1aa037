#pragma once

#include <cmath>
#include <limits>

/// A 64-bit sample converted for a host's 32-bit buffer. Beyond the float range a plain conversion
/// gives an infinity, which no host, meter or limiter handles: such samples are held at the largest
/// float of their sign, and a NaN becomes silence. Inside the range it is the plain conversion,
/// except that a sample too small for a normal float becomes silence too: a subnormal sample slows
/// every stage after the plug-in, and hosts' validators refuse it.
inline float ToHostSample(double sample) noexcept {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (std::isnan(sample)) return 0.0f;
  if (sample > kLargest) return std::numeric_limits<float>::max();
  if (sample < -kLargest) return -std::numeric_limits<float>::max();
  const float converted = static_cast<float>(sample);
  return std::fabs(converted) < std::numeric_limits<float>::min() ? 0.0f : converted;
}

/// A 64-bit sample added to what a host's 32-bit buffer holds, with the sum limited as above. For
/// sums inside the range it is exactly the 32-bit addition of the converted sample: the sum of two
/// floats, formed in double precision and rounded once, is the correctly rounded float sum.
inline float AddToHostSample(float held, double sample) noexcept {
  return ToHostSample(static_cast<double>(held) + static_cast<double>(ToHostSample(sample)));
}
