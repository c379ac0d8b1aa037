/*
 * Encodes a PngImage into PNG bytes in memory through libpng, and lets tests find and re-sign
 * single chunks of the result. WritePng packs the samples into rows, Encode hands them to libpng,
 * and AppendToVector collects the output. An error inside libpng jumps back to Encode and ends as
 * an empty file. ListChunks and FixChunkCrc work on the bytes alone, so they can be used on
 * damaged files.
 */
#include "PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

namespace {

// libpng calls this many times for one file; the pointer is the vector that WritePng registered.
void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void FlushNothing(png_structp) {}
// libpng's error handler must not return, so it jumps to the setjmp in Encode.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

int ChannelCount(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // grey, palette
  }
}

// Packs samples into PNG row bytes: sub-byte depths from the high bits down, 16 bits big-endian.
std::vector<uint8_t> PackRows(const PngImage& image) {
  // Counts samples, not pixels; image.samples must hold this many for each row.
  const int perRow = image.width * ChannelCount(image.colourType);
  // Rounds up to whole bytes: 10 samples of 1 bit take (10 + 7) / 8 = 2.
  const size_t rowBytes = (static_cast<size_t>(perRow) * image.bitDepth + 7) / 8;
  std::vector<uint8_t> bytes(rowBytes * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    uint8_t* row = bytes.data() + y * rowBytes;
    for (int i = 0; i < perRow; ++i) {
      const uint16_t sample = image.samples[static_cast<size_t>(y) * perRow + i];
      if (image.bitDepth == 16) {
        row[2 * i] = static_cast<uint8_t>(sample >> 8);
        row[2 * i + 1] = static_cast<uint8_t>(sample);
      } else if (image.bitDepth == 8) {
        row[i] = static_cast<uint8_t>(sample);
      } else {
        const int bit = i * image.bitDepth;
        // With 2 bits, sample 1 starts at bit 2 and is shifted by 8 - 2 - 2 = 4, so the row 0, 1,
        // 2, 3 packs to 0x1b. A sample too large for its depth would spill into its neighbour. The
        // OR relies on the bytes starting at zero.
        row[bit / 8] |= static_cast<uint8_t>(sample << (8 - image.bitDepth - bit % 8));
      }
    }
  }
  return bytes;
}

// libpng returns here by longjmp on an error: nothing with a destructor lives in this frame.
bool Encode(png_structp png, png_infop info, const PngImage& image, png_bytepp rows) {
  // Gives 0 when first called and a nonzero value when OnError jumps back.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty()) {
    // The cast needs PngPaletteEntry to match png_color: red, green and blue, one byte each.
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(image.palette.data()),
                 static_cast<int>(image.palette.size()));
  }
  if (!image.paletteAlpha.empty()) {
    png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()), nullptr);
  }
  if (image.transparentColour) {
    const std::vector<uint16_t>& c = *image.transparentColour;
    png_color_16 colour{};
    // One value is a grey level; otherwise three are needed.
    if (c.size() == 1) {
      colour.gray = c[0];
    } else {
      colour.red = c[0];
      colour.green = c[1];
      colour.blue = c[2];
    }
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  // Only the pointers are handed over, so the packed rows must live until png_write_png has
  // returned.
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> WritePng(const PngImage& image) {
  std::vector<uint8_t> packed = PackRows(image);
  // The height must not be zero here.
  const size_t rowBytes = packed.size() / image.height;
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) rows[y] = packed.data() + y * rowBytes;

  std::vector<uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &file, AppendToVector, FlushNothing);
  const bool written = Encode(png, info, image, rows.data());
  png_destroy_write_struct(&png, &info);
  // Drops the part written before an error, so callers can take an empty result as failure.
  if (!written) file.clear();
  return file;
}

std::vector<PngChunk> ListChunks(const std::vector<uint8_t>& file) {
  std::vector<PngChunk> chunks;
  // Skips the 8-byte signature; 12 bytes is a chunk without data: length, type and CRC. A length
  // reaching past the end still lists that chunk, then ends the loop.
  for (size_t offset = 8; offset + 12 <= file.size();) {
    PngChunk chunk{};
    chunk.offset = offset;
    chunk.length = (uint32_t{file[offset]} << 24) | (uint32_t{file[offset + 1]} << 16) |
                   (uint32_t{file[offset + 2]} << 8) | file[offset + 3];
    std::memcpy(chunk.type, &file[offset + 4], 4);
    chunks.push_back(chunk);
    offset += 12 + static_cast<size_t>(chunk.length);
  }
  return chunks;
}

void FixChunkCrc(std::vector<uint8_t>& file, const PngChunk& chunk) {
  const uint8_t* typeAndData = &file[chunk.offset + 4];
  // The CRC covers the type and the data but not the length, and the chunk must lie wholly inside
  // the file.
  const uLong crc = crc32(crc32(0, nullptr, 0), typeAndData, 4 + chunk.length);
  uint8_t* out = &file[chunk.offset + 8 + chunk.length];
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}
