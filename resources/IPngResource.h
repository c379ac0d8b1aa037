#pragma once

#include <cstddef>

/// The bytes of one stored PNG image; null bytes when there is none.
struct IPngResource {
  const void* bytes;
  size_t length;
};

/// Finds the "PNG" image `resourceId` in the plug-in's own module. The bytes stay valid while the
/// library is loaded and are never freed. Each platform has its own lookup (IPngResourceWin.cpp
/// for Windows resources, IPngResourceEmbedded.cpp for the images compiled in elsewhere).
[[nodiscard]] IPngResource FindPngResource(int resourceId) noexcept;
