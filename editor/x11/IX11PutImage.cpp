#include "editor/x11/IX11PutImage.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace {

constexpr unsigned long kRedMask = 0xff0000;
constexpr unsigned long kGreenMask = 0x00ff00;
constexpr unsigned long kBlueMask = 0x0000ff;

}  // namespace

Visual* MatchingX11Visual(Display* display, int screen) noexcept {
  XVisualInfo info{};
  if (!XMatchVisualInfo(display, screen, kX11PictureDepth, TrueColor, &info)) return nullptr;
  if (info.red_mask != kRedMask || info.green_mask != kGreenMask || info.blue_mask != kBlueMask) return nullptr;
  return info.visual;
}

void PutBitmap(Display* display, Window window, GC context, Visual* visual, const IRasterBitmap& bitmap,
               IPixelRect area) noexcept {
  const int left = std::max(area.left, 0);
  const int top = std::max(area.top, 0);
  const int right = std::min(area.right, bitmap.Width());
  const int bottom = std::min(area.bottom, bitmap.Height());
  if (left >= right || top >= bottom) return;
  // The image only describes the bitmap's memory: Xlib reads it during XPutImage, and the data is
  // taken back before the image record is destroyed, so Xlib never frees it.
  char* pixels = reinterpret_cast<char*>(const_cast<IPixel*>(bitmap.Row(0)));
  XImage* image = XCreateImage(display, visual, kX11PictureDepth, ZPixmap, 0, pixels,
                               static_cast<unsigned>(bitmap.Width()), static_cast<unsigned>(bitmap.Height()), 32,
                               bitmap.RowSpan() * static_cast<int>(sizeof(IPixel)));
  if (!image) return;
  // The words are in this machine's byte order; Xlib swaps them when the server's differs.
  image->byte_order = LSBFirst;
  XPutImage(display, window, context, image, left, top, left, top, static_cast<unsigned>(right - left),
            static_cast<unsigned>(bottom - top));
  image->data = nullptr;
  XDestroyImage(image);
}
