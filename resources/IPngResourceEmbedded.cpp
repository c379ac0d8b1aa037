// Where there are no Windows resources, the editor's images are compiled into the library
// (resources/IEmbeddedImages.cpp) under the same identifiers.

#include "resources/IPngResource.h"

#include "resources/IEmbeddedImages.h"

IPngResource FindPngResource(int resourceId) noexcept {
  const IEmbeddedImage* image = FindEmbeddedImage(resourceId);
  if (!image) return {nullptr, 0};
  return {image->bytes, image->length};
}
