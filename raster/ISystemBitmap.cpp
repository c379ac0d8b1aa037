// The back buffer where the screen copies from ordinary memory (everywhere but Windows, whose
// device-context version is editor/win/ISystemBitmapWin.cpp).

#include "raster/ISystemBitmap.h"

#include "raster/IMemoryBitmap.h"

std::unique_ptr<IRasterBitmap> CreateSystemBitmap(int width, int height) noexcept {
  if (width > 0 && height > 0) {
    if (auto bitmap = IMemoryBitmap::Create(width, height, kSystemBitmapRowAlignment)) return bitmap;
  }
  return IMemoryBitmap::Create(0, 0);
}
