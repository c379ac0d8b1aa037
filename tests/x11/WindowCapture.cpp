/*
 * Copies a window's pixels from the X server into a bitmap and saves bitmaps as PNG files.
 * CaptureWindow makes its requests under a silent error handler, then builds opaque pixel words
 * from the image's colour masks. WritePngFile splits pixel words into RGBA samples and opens the
 * file only once the encoding has succeeded.
 */
#include "WindowCapture.h"

#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "PngWriter.h"

namespace x11test {
namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// One colour channel of a true-colour pixel, given the visual's mask for it, as 0..255.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // Without this, the search for the lowest set bit would never end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1UL)) ++shift;
  const unsigned long widest = mask >> shift;
  // For mask 0xF800 the shift is 11 and widest is 31, so a field of 16 gives 16 * 255 / 31 = 131.
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255UL / widest);
}

}  // namespace

std::unique_ptr<IMemoryBitmap> CaptureWindow(Display* display, Window window) {
  // Lets errors of earlier requests reach the previous handler before it is replaced.
  XSync(display, False);
  XErrorHandler previous = XSetErrorHandler(IgnoreError);
  XWindowAttributes attributes{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
      attributes.visual->c_class == TrueColor) {
    image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  }
  // Collects errors from the requests above while they are still ignored; Xlib's default handler
  // would end the process.
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!image) return nullptr;

  auto bitmap = IMemoryBitmap::Create(image->width, image->height);
  if (bitmap) {
    for (int y = 0; y < image->height; ++y) {
      IPixel* row = bitmap->Row(y);
      for (int x = 0; x < image->width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        row[x] = MakePixel(255, Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                           Channel(pixel, image->blue_mask));
      }
    }
  }
  XDestroyImage(image);
  return bitmap;
}

bool WritePngFile(const IRasterBitmap& bitmap, const std::string& path) {
  PngImage png{PNG_COLOR_TYPE_RGB_ALPHA, 8, bitmap.Width(), bitmap.Height(), {}, {}, {}, {}};
  png.samples.reserve(static_cast<size_t>(bitmap.Width()) * bitmap.Height() * 4);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const IPixel* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Red, green, blue, then alpha from the top byte: the sample order of RGBA.
      for (int shift : {16, 8, 0, 24}) png.samples.push_back(static_cast<uint16_t>((row[x] >> shift) & 0xff));
    }
  }
  const std::vector<uint8_t> file = WritePng(png);
  if (file.empty()) return false;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // fclose comes first so that the file is closed even after a failed write, and a failed final
  // flush counts as failure.
  return std::fclose(out) == 0 && written;
}

}  // namespace x11test
