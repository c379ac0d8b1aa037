// libFuzzer target: any bytes given to the PNG decoder give null or a bitmap within the limits,
// without a crash, a leak or a read outside the input; a decoded bitmap blits in every mode.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "raster/IBlit.h"
#include "raster/IPngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bitmap = DecodePng(data, size);
  if (!bitmap) return 0;
  if (bitmap->Width() < 1 || bitmap->Height() < 1 || bitmap->Width() > kPngMaxSide ||
      bitmap->Height() > kPngMaxSide ||
      static_cast<long long>(bitmap->Width()) * bitmap->Height() > kPngMaxPixels) {
    std::abort();
  }
  auto target = IMemoryBitmap::Create(8, 8);
  for (int32_t mode : std::initializer_list<int32_t>{kBlitCopy, kBlitCopy | kBlitSourceAlpha, kBlitAdd | kBlitSourceAlpha,
                                                     kBlitDodge | kBlitSourceAlpha}) {
    Blit(*target, *bitmap, -2, -2, {0, 0, bitmap->Width(), bitmap->Height()}, 0.5f, mode);
  }
  return 0;
}
