#include "editor/IPlatformBitmap.h"

#include <cstring>

#include "resources/IPngResource.h"
#include "raster/IPngDecoder.h"

namespace {

// Shorter than this, a resource cannot even hold the PNG signature.
constexpr size_t kShortestPng = 8;

bool HasPngExtension(const char* path) {
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  if (!dot) return false;
  const char* extension = dot + 1;
  const char* png = "png";
  for (; *png; ++extension, ++png) {
    // ASCII folding only: the comparison must not depend on the host's locale.
    const char c = (*extension >= 'A' && *extension <= 'Z') ? static_cast<char>(*extension - 'A' + 'a') : *extension;
    if (c != *png) return false;
  }
  return *extension == '\0';
}

}  // namespace

std::unique_ptr<IRasterBitmap> LoadPlatformBitmap(int resourceId, const char* path) noexcept {
  if (!HasPngExtension(path)) return nullptr;
  const IPngResource resource = FindPngResource(resourceId);
  if (!resource.bytes || resource.length < kShortestPng) return nullptr;
  return DecodePng(resource.bytes, resource.length);
}
