#pragma once

#include <cstddef>
#include <cstdint>

/// How a bitmap is combined with the back buffer: a method and an opacity (0..1) that scales the
/// source. Any method number other than those below behaves as kAlphaCopy.
struct IBlendMode {
  enum Method : int32_t {
    kAlphaCopy = 0,  ///< alpha-blended copy: source alpha and opacity respected
    kPlainCopy = 1,  ///< source pixels replace the destination, alpha ignored
    kAdditive = 2,   ///< additive with alpha
    kColourDodge = 3,  ///< colour dodge with alpha
  };

  int32_t method = kAlphaCopy;
  float opacity = 1.0f;
};
static_assert(sizeof(IBlendMode) == 8 && offsetof(IBlendMode, opacity) == 4);
