/*
 * Makes and frees the pixel memory that the editor draws into and GDI copies from. Create returns
 * a bitmap only once Allocate has finished; if a step fails partway, the destructor frees whatever
 * handles exist by then, which is why it tests each one.
 */
#include "editor/win/IDibSectionBitmap.h"

#include <cstdint>
#include <new>

std::unique_ptr<IDibSectionBitmap> IDibSectionBitmap::Create(int width, int height) noexcept {
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<IDibSectionBitmap> bitmap(new (std::nothrow) IDibSectionBitmap);
  if (!bitmap || !bitmap->Allocate(width, height)) return nullptr;
  return bitmap;
}

IDibSectionBitmap::~IDibSectionBitmap() {
  if (mDeviceContext) {
    // GDI does not delete a bitmap still selected into a device context, so the previous one goes
    // back first.
    if (mPreviousBitmap) SelectObject(mDeviceContext, mPreviousBitmap);
    DeleteDC(mDeviceContext);
  }
  if (mBitmap) DeleteObject(mBitmap);
}

bool IDibSectionBitmap::Allocate(int width, int height) {
  // Rounds the width up to whole groups of four pixels: 5 becomes 8, and 8 stays 8.
  const int64_t rowSpan = (int64_t{width} + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  // GDI keeps a bitmap's byte count in 32 bits.
  if (rowSpan * height * static_cast<int64_t>(sizeof(IPixel)) > INT32_MAX) return false;
  // Compatible with the screen, without needing a window.
  mDeviceContext = CreateCompatibleDC(nullptr);
  if (!mDeviceContext) return false;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = static_cast<LONG>(rowSpan);
  format.bmiHeader.biHeight = -height;  // negative: the first row is the top one
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  mBitmap = CreateDIBSection(mDeviceContext, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!mBitmap || !bits) return false;
  mPreviousBitmap = SelectObject(mDeviceContext, mBitmap);
  Attach(static_cast<IPixel*>(bits), width, height, static_cast<int>(rowSpan));
  return true;
}
