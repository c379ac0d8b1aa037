#pragma once

#include <windows.h>

#include <memory>

#include "raster/IRasterBitmap.h"

/// The Windows back buffer: a 32-bit top-down DIB section selected into its own memory device
/// context, so the editor draws into its pixels directly and GDI copies them to the window with one
/// BitBlt and no conversion. Rows are padded to a multiple of kRowAlignment pixels.
class IDibSectionBitmap final : public IRasterBitmap {
 public:
  static constexpr int kRowAlignment = 4;

  /// A back buffer of width x height, compatible with the screen (no window needed). Null when the
  /// size is not positive, the bytes would not fit GDI's 32-bit count, or GDI refuses.
  /// User-interface thread.
  [[nodiscard]] static std::unique_ptr<IDibSectionBitmap> Create(int width, int height) noexcept;
  ~IDibSectionBitmap() override;

  /// The memory device context holding the bitmap; the bitmap keeps ownership.
  HDC DeviceContext() const noexcept { return mDeviceContext; }

 private:
  IDibSectionBitmap() = default;
  bool Allocate(int width, int height);

  HDC mDeviceContext = nullptr;
  HBITMAP mBitmap = nullptr;
  HGDIOBJ mPreviousBitmap = nullptr;
};
