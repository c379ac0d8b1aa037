#pragma once

#include <memory>

#include "raster/IRasterBitmap.h"

/// Rows of the back buffer are padded to a multiple of this many pixels.
constexpr int kSystemBitmapRowAlignment = 4;

/// Creates the editor's back buffer, width x height pixels, top row first, rows padded to
/// kSystemBitmapRowAlignment pixels. On Windows it is a 32-bit device-independent bitmap selected
/// into its own memory device context compatible with the screen, so GDI can copy from it
/// (DeviceContext); elsewhere the same pixels live in ordinary memory and there is no device context.
/// When the surface cannot be made (a size that is not positive, no memory, no device context) the
/// result is a 0 x 0 bitmap into which blits draw nothing; null only when not even that can be had.
/// User-interface thread.
[[nodiscard]] std::unique_ptr<IRasterBitmap> CreateSystemBitmap(int width, int height) noexcept;
