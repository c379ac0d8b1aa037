// The Windows back buffer: a 32-bit top-down DIB section selected into its own memory device
// context, so the editor draws into its pixels directly and GDI copies them to the window with
// one BitBlt and no conversion. The raster layer's only Windows code.

#include <windows.h>

#include <cstdint>
#include <new>

#include "raster/IMemoryBitmap.h"
#include "raster/ISystemBitmap.h"

namespace {

class IDibSectionBitmap final : public IRasterBitmap {
 public:
  IDibSectionBitmap() = default;
  ~IDibSectionBitmap() override {
    if (mDeviceContext) {
      if (mPreviousBitmap) SelectObject(mDeviceContext, mPreviousBitmap);
      DeleteDC(mDeviceContext);
    }
    if (mBitmap) DeleteObject(mBitmap);
  }

  bool Create(int width, int height) {
    const int64_t rowSpan = (int64_t{width} + kSystemBitmapRowAlignment - 1) / kSystemBitmapRowAlignment *
                            kSystemBitmapRowAlignment;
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

  void* DeviceContext() const override { return mDeviceContext; }

 private:
  HDC mDeviceContext = nullptr;
  HBITMAP mBitmap = nullptr;
  HGDIOBJ mPreviousBitmap = nullptr;
};

}  // namespace

std::unique_ptr<IRasterBitmap> CreateSystemBitmap(int width, int height) noexcept {
  if (width > 0 && height > 0) {
    std::unique_ptr<IDibSectionBitmap> bitmap(new (std::nothrow) IDibSectionBitmap);
    if (bitmap && bitmap->Create(width, height)) return bitmap;
  }
  return IMemoryBitmap::Create(0, 0);
}
