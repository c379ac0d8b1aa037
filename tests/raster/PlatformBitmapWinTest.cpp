/*
 * Checks that the loader gives null for embedded data that is cut short, lacks the signature or
 * sits under another resource type.
 */
#include <gtest/gtest.h>

#include "editor/IPlatformBitmap.h"

namespace {

TEST(PlatformBitmapResources, RefusesStoredImagesThatAreNotCompletePngs) {
  // These identifiers must exist in the module's resources, since an unknown identifier gives null
  // too.
  const struct {
    int resourceId;
    const char* what;
  } cases[] = {
      {900, "a resource shorter than 8 bytes"},
      {901, "a resource without the PNG signature"},
      {902, "the signature alone"},
      {910, "a complete image stored under another resource type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadPlatformBitmap(c.resourceId, "image.png"), nullptr);
  }
}

}  // namespace
