#include "raster/IPngDecoder.h"

#include <png.h>

#include <cstring>
#include <new>

namespace {

constexpr size_t kSignatureLength = 8;

// Where libpng's reads come from. Bytes past the end read as zero; a truncated file then fails
// its chunk checks instead of reading beyond the block.
struct IMemorySource {
  const png_byte* bytes;
  size_t length;
  size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<IMemorySource*>(png_get_io_ptr(png));
  const size_t available = source->length - source->position;
  const size_t copied = count < available ? count : available;
  std::memcpy(out, source->bytes + source->position, copied);
  std::memset(out + copied, 0, count - copied);
  source->position += copied;
}

// libpng's own handlers would print; ours return to the setjmp of the stage in progress.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// Owns libpng's two records for one decoding.
class IPngReader {
 public:
  IPngReader() noexcept {
    mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (mPng) mInfo = png_create_info_struct(mPng);
  }
  ~IPngReader() { png_destroy_read_struct(&mPng, mInfo ? &mInfo : nullptr, nullptr); }
  IPngReader(const IPngReader&) = delete;
  IPngReader& operator=(const IPngReader&) = delete;

  bool Ready() const { return mPng && mInfo; }
  png_structp Png() const { return mPng; }
  png_infop Info() const { return mInfo; }

 private:
  png_structp mPng = nullptr;
  png_infop mInfo = nullptr;
};

// The stages below are entered with setjmp: libpng reports an error by jumping back into them, so
// they hold nothing that needs a destructor and touch no local after the jump.

// Reads the header and asks libpng for 8-bit RGBA rows; false on any error or another row size.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
  png_read_info(png, info);

  const int colourType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (transparency) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  return png_get_rowbytes(png, info) == static_cast<size_t>(*width) * 4;
}

// Reads every row, then the rest of the file, so that a damaged end of the image data is noticed.
bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

// libpng leaves red, green, blue, alpha bytes in each pixel's place; make them the pixel word.
void BytesToPixels(IMemoryBitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    IPixel* row = bitmap.Row(y);
    const auto* bytes = reinterpret_cast<const unsigned char*>(row);
    for (int x = 0; x < bitmap.Width(); ++x, bytes += 4) {
      row[x] = MakePixel(bytes[3], bytes[0], bytes[1], bytes[2]);
    }
  }
}

}  // namespace

std::unique_ptr<IMemoryBitmap> DecodePng(const void* bytes, size_t length) noexcept {
  if (!bytes || length < kSignatureLength) return nullptr;
  if (png_sig_cmp(static_cast<png_const_bytep>(bytes), 0, kSignatureLength) != 0) return nullptr;

  IPngReader reader;
  if (!reader.Ready()) return nullptr;
  IMemorySource source{static_cast<const png_byte*>(bytes), length, 0};
  png_set_read_fn(reader.Png(), &source, ReadFromMemory);

  png_uint_32 width = 0, height = 0;
  if (!ReadHeader(reader.Png(), reader.Info(), &width, &height)) return nullptr;
  if (static_cast<long long>(width) * height > kPngMaxPixels) return nullptr;

  auto bitmap = IMemoryBitmap::Create(static_cast<int>(width), static_cast<int>(height));
  std::unique_ptr<png_bytep[]> rows(new (std::nothrow) png_bytep[height]);
  if (!bitmap || !rows) return nullptr;
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(bitmap->Row(static_cast<int>(y)));
  if (!ReadRows(reader.Png(), reader.Info(), rows.get())) return nullptr;

  BytesToPixels(*bitmap);
  return bitmap;
}
