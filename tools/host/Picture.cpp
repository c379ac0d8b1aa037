/*
 * Turns RGBA pixels into a PNG held in memory. EncodePng checks the size and owns the row table,
 * the output vector and the libpng structs; WriteRows makes the writing calls under setjmp, and
 * libpng hands the encoded bytes to AppendBytes piece by piece. An error that libpng reports
 * during writing jumps back into WriteRows, which then answers false.
 */
#include "Picture.h"

#include <png.h>

#include <new>

namespace {

// libpng's own handlers would print; ours return to the setjmp of WriteRows.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  try {
    file->insert(file->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void NothingToFlush(png_structp) {}

// Entered with setjmp: libpng reports an error by jumping back here, so this holds nothing that
// needs a destructor.
bool WriteRows(png_structp png, png_infop info, const Picture& picture, png_bytepp rows,
               std::vector<std::uint8_t>* file) {
  // setjmp returns 0 when called directly and 1 when OnPngError jumps back, so an error during the
  // calls below ends here.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, file, AppendBytes, NothingToFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
  // A 2 by 3 picture must hold exactly 2 * 4 * 3 = 24 bytes; this keeps every row pointer below
  // inside the buffer.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != rowBytes * static_cast<std::size_t>(picture.height)) {
    return {};
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    rows[row] = const_cast<png_bytep>(picture.rgba.data() + row * rowBytes);
  }
  std::vector<std::uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = info && WriteRows(png, info, picture, rows.data(), &file);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // An error can come after some bytes were appended, so the partial file is dropped.
  if (!written) file.clear();
  return file;
}
