/*
 * Converts between the host tools' pictures, four bytes a pixel in the order red, green, blue,
 * alpha, and the raster layer's pixel words. One direction reads a window into a bitmap, the other
 * encodes a bitmap as PNG and writes it.
 */
#include "WindowCapture.h"

#include "tools/host/OutputFile.h"
#include "tools/host/X11WindowPicture.h"

namespace x11test {

std::unique_ptr<IMemoryBitmap> CaptureWindow(_XDisplay* display, unsigned long window) {
  const Result<Picture> picture = PictureOfX11Window(display, window);
  if (!picture) return nullptr;
  auto bitmap = IMemoryBitmap::Create(picture->width, picture->height);
  if (!bitmap) return nullptr;
  const std::uint8_t* rgba = picture->rgba.data();
  for (int y = 0; y < bitmap->Height(); ++y) {
    IPixel* row = bitmap->Row(y);
    for (int x = 0; x < bitmap->Width(); ++x, rgba += 4) row[x] = MakePixel(rgba[3], rgba[0], rgba[1], rgba[2]);
  }
  return bitmap;
}

bool WritePngFile(const IRasterBitmap& bitmap, const std::string& path) {
  Picture picture{bitmap.Width(), bitmap.Height(), {}};
  picture.rgba.reserve(static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height()) * 4);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const IPixel* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Takes red, green, blue and then alpha out of the word: 0xFF0A141E becomes the bytes 0A,
      // 14, 1E, FF.
      for (int shift : {16, 8, 0, 24}) picture.rgba.push_back(static_cast<std::uint8_t>(row[x] >> shift));
    }
  }
  const std::vector<std::uint8_t> file = EncodePng(picture);
  // An empty encoding counts as a failure, and then no file is written.
  return !file.empty() && WriteWholeFile(path, file);
}

}  // namespace x11test
