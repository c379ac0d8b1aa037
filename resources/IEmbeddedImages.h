#pragma once

#include <cstddef>

/// One of the editor's PNG images compiled into the library, for builds without Windows resources.
struct IEmbeddedImage {
  int resourceId;
  const unsigned char* bytes;
  size_t length;
};

/// The image with this identifier (101 to 109 at scale 1, 201 to 209 at 1.5 and 301 to 309 at 2,
/// as in TavroDelay.rc), or null. The bytes live as long as the library. Any thread.
[[nodiscard]] const IEmbeddedImage* FindEmbeddedImage(int resourceId) noexcept;
