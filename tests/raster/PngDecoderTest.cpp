/*
 * Builds PNG files in memory with WritePng, decodes them with DecodePng and compares every pixel,
 * or expects null for files that were damaged on purpose. The damaging helpers start from
 * SmallFile, find a chunk through FindChunk and repair its CRC where a later check is the one
 * under test. The replaced allocation operators record the largest request in gLargestAllocation.
 * The refusal test resets it before each decode and reads it afterwards.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "raster/IPngDecoder.h"

// Every allocation of this program goes through here, so the tests can see that an absurd image
// is refused before its pixel memory is asked for.
namespace {
// The largest single request in bytes since the last reset, not a total. It is atomic because
// operator new may be called from several threads.
std::atomic<size_t> gLargestAllocation{0};

// Reports failure as null and leaves throwing to the caller. Only requests made through the
// operators below are counted; a direct malloc call does not pass here.
void* Allocate(size_t size) {
  size_t largest = gLargestAllocation.load();
  // A failed exchange reloads largest, so the loop ends once this size is stored or another thread
  // has stored one at least as large.
  while (size > largest && !gLargestAllocation.compare_exchange_weak(largest, size)) {
  }
  // malloc(0) may return null, which would look like a failure, while operator new must give a
  // real pointer even for size 0.
  return std::malloc(size ? size : 1);
}
}  // namespace

// The replacements pair malloc with free; the compiler cannot see that they belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  // This form may not return null: its callers use the pointer without a check.
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
// The nothrow forms pass the null on instead of throwing.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// Every delete form here has to end in free, because the memory came from malloc. The sized forms
// ignore the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

struct DecodeCase {
  const char* name;
  PngImage image;
  std::vector<IPixel> expected;  // row after row
};

// Copies Width() pixels of each row, so padding between rows never enters the comparison.
std::vector<IPixel> PixelsOf(const IMemoryBitmap& bitmap) {
  std::vector<IPixel> pixels;
  for (int y = 0; y < bitmap.Height(); ++y) {
    pixels.insert(pixels.end(), bitmap.Row(y), bitmap.Row(y) + bitmap.Width());
  }
  return pixels;
}

// Gives a braced list its 16-bit sample type. It also carries interleaved colour and alpha
// samples, not just grey.
std::vector<uint16_t> Grey(std::initializer_list<uint16_t> values) { return values; }

const std::vector<PngPaletteEntry> kPalette = {{0xff, 0, 0}, {0, 0xff, 0}, {0, 0, 0xff}, {0x80, 0x80, 0x80}};

std::vector<DecodeCase> DecodeCases() {
  // Each image lists colour type, bit depth, width, height, samples, palette, palette alpha and
  // transparent colour. Shallow grey is spread over the full range: a 2-bit 1 becomes 0x55 and a
  // 4-bit 7 becomes 0x77. A 16-bit 0xabcd comes out as 0xab. Palette entries beyond the alpha list
  // are opaque, and a pixel matching the transparent colour keeps its colour and only gets alpha
  // 0.
  return {
      {"palette 8-bit without transparency",
       {PNG_COLOR_TYPE_PALETTE, 8, 2, 2, {0, 1, 2, 3}, kPalette, {}, std::nullopt},
       {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff808080}},
      {"palette 2-bit with transparency for the first two entries",
       {PNG_COLOR_TYPE_PALETTE, 2, 5, 1, {0, 1, 2, 3, 1}, kPalette, {0x00, 0x80}, std::nullopt},
       {0x00ff0000, 0x8000ff00, 0xff0000ff, 0xff808080, 0x8000ff00}},
      {"palette 4-bit",
       {PNG_COLOR_TYPE_PALETTE, 4, 3, 1, {3, 0, 2}, kPalette, {}, std::nullopt},
       {0xff808080, 0xffff0000, 0xff0000ff}},
      {"grey 1-bit, a row that ends inside a byte",
       {PNG_COLOR_TYPE_GRAY, 1, 10, 2, Grey({1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1}), {}, {}, std::nullopt},
       {0xffffffff, 0xff000000, 0xffffffff, 0xffffffff, 0xff000000, 0xff000000, 0xff000000, 0xffffffff, 0xffffffff, 0xff000000,
        0xff000000, 0xffffffff, 0xff000000, 0xff000000, 0xffffffff, 0xffffffff, 0xffffffff, 0xff000000, 0xff000000, 0xffffffff}},
      {"grey 2-bit",
       {PNG_COLOR_TYPE_GRAY, 2, 5, 1, Grey({0, 1, 2, 3, 2}), {}, {}, std::nullopt},
       {0xff000000, 0xff555555, 0xffaaaaaa, 0xffffffff, 0xffaaaaaa}},
      {"grey 4-bit",
       {PNG_COLOR_TYPE_GRAY, 4, 5, 1, Grey({0, 1, 7, 15, 10}), {}, {}, std::nullopt},
       {0xff000000, 0xff111111, 0xff777777, 0xffffffff, 0xffaaaaaa}},
      {"grey 8-bit",
       {PNG_COLOR_TYPE_GRAY, 8, 4, 1, Grey({0, 0x12, 0x80, 0xff}), {}, {}, std::nullopt},
       {0xff000000, 0xff121212, 0xff808080, 0xffffffff}},
      {"grey 16-bit",
       {PNG_COLOR_TYPE_GRAY, 16, 4, 1, Grey({0, 0x1234, 0xabcd, 0xffff}), {}, {}, std::nullopt},
       {0xff000000, 0xff121212, 0xffababab, 0xffffffff}},
      {"grey 8-bit with a transparent grey level",
       {PNG_COLOR_TYPE_GRAY, 8, 2, 1, Grey({0x12, 0x13}), {}, {}, std::vector<uint16_t>{0x12}},
       {0x00121212, 0xff131313}},
      {"grey with alpha, 8-bit",
       {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 3, 1, Grey({0x40, 0x00, 0x80, 0x7f, 0xff, 0xff}), {}, {}, std::nullopt},
       {0x00404040, 0x7f808080, 0xffffffff}},
      {"grey with alpha, 16-bit",
       {PNG_COLOR_TYPE_GRAY_ALPHA, 16, 2, 1, Grey({0x1234, 0xffff, 0xabcd, 0x0101}), {}, {}, std::nullopt},
       {0xff121212, 0x01ababab}},
      {"RGB 8-bit",
       {PNG_COLOR_TYPE_RGB, 8, 2, 1, Grey({1, 2, 3, 0xff, 0x80, 0}), {}, {}, std::nullopt},
       {0xff010203, 0xffff8000}},
      {"RGB 8-bit with a transparent colour",
       {PNG_COLOR_TYPE_RGB, 8, 2, 1, Grey({1, 2, 3, 0xff, 0x80, 0}), {}, {}, std::vector<uint16_t>{1, 2, 3}},
       {0x00010203, 0xffff8000}},
      {"RGB 16-bit",
       {PNG_COLOR_TYPE_RGB, 16, 1, 1, Grey({0x1234, 0x5678, 0x9abc}), {}, {}, std::nullopt},
       {0xff12569a}},
      {"RGBA 8-bit keeps straight alpha",
       {PNG_COLOR_TYPE_RGB_ALPHA, 8, 3, 1, Grey({0x10, 0x20, 0x30, 0x00, 0x10, 0x20, 0x30, 0x80, 0xff, 0xff, 0xff, 0xff}), {}, {}, std::nullopt},
       {0x00102030, 0x80102030, 0xffffffff}},
      {"RGBA 16-bit",
       {PNG_COLOR_TYPE_RGB_ALPHA, 16, 1, 1, Grey({0x1234, 0x5678, 0x9abc, 0xdef0}), {}, {}, std::nullopt},
       {0xde12569a}},
  };
}

TEST(PngDecoder, ExpandsEveryColourTypeAndDepthToStraightArgb) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = WritePng(c.image);
    // An empty file means that libpng refused the image, so the case itself would be wrong and not
    // the decoder.
    ASSERT_FALSE(file.empty());
    const auto bitmap = DecodePng(file.data(), file.size());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), c.image.width);
    EXPECT_EQ(bitmap->Height(), c.image.height);
    EXPECT_EQ(PixelsOf(*bitmap), c.expected);
  }
}

// A picture whose every pixel differs, so a misplaced pass of the interlacing shows.
PngImage Gradient(int colourType, int bitDepth, bool interlaced) {
  // The sides 11 and 9 are no multiples of 8, so the interlacing also meets incomplete 8 x 8
  // blocks.
  PngImage image{colourType, bitDepth, 11, 9, {}, {}, {}, std::nullopt, interlaced};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Three samples a pixel, so the colour type must be RGB for WritePng to read them rightly.
      // The largest values are 200, 200 and 80, which fit in 8 bits.
      image.samples.insert(image.samples.end(), {static_cast<uint16_t>(x * 20), static_cast<uint16_t>(y * 25),
                                                 static_cast<uint16_t>(x * y)});
    }
  }
  return image;
}

TEST(PngDecoder, InterlacedImagesComeOutInRowOrder) {
  const std::vector<uint8_t> file = WritePng(Gradient(PNG_COLOR_TYPE_RGB, 8, true));
  const auto bitmap = DecodePng(file.data(), file.size());
  ASSERT_NE(bitmap, nullptr);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 11; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
      EXPECT_EQ(bitmap->Row(y)[x], MakePixel(255, x * 20, y * 25, x * y));
    }
  }
}

// Encoded anew on each call, so a caller can damage its copy freely.
std::vector<uint8_t> SmallFile() { return WritePng(Gradient(PNG_COLOR_TYPE_RGB, 8, false)); }

// Returns the first chunk of that type.
PngChunk FindChunk(const std::vector<uint8_t>& file, const char* type) {
  for (const PngChunk& chunk : ListChunks(file)) {
    if (std::string(chunk.type) == type) return chunk;
  }
  // ADD_FAILURE records the failure but does not leave the function, so a chunk must still be
  // returned.
  ADD_FAILURE() << "no " << type << " chunk";
  return {};
}

// The file with the header's size replaced (and its CRC made right again).
std::vector<uint8_t> WithSize(uint32_t width, uint32_t height) {
  std::vector<uint8_t> file = SmallFile();
  const PngChunk header = FindChunk(file, "IHDR");
  // A chunk begins with 4 bytes of length and 4 of type, so the width is at +8 and the height at
  // +12, both big-endian: 100000 is written as 00 01 86 a0.
  for (int i = 0; i < 4; ++i) {
    file[header.offset + 8 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    file[header.offset + 12 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  // With the old CRC the file would be refused as damaged before its size mattered.
  FixChunkCrc(file, header);
  return file;
}

// Must not be given more than the file's size: resize would then append zeros instead of cutting.
std::vector<uint8_t> Truncated(size_t keep) {
  std::vector<uint8_t> file = SmallFile();
  file.resize(keep);
  return file;
}

std::vector<uint8_t> TruncatedBy(size_t drop) {
  std::vector<uint8_t> file = SmallFile();
  file.resize(file.size() - drop);
  return file;
}

// Flips bits in the middle of the compressed image data; the chunk's CRC is made right again so
// that only the decompression can notice.
std::vector<uint8_t> CorruptImageData() {
  std::vector<uint8_t> file = SmallFile();
  const PngChunk data = FindChunk(file, "IDAT");
  // Changes six bytes from a third of the way in; + 8 skips the length and type. The chunk needs
  // at least 9 data bytes for all six to lie inside it.
  for (uint32_t i = data.length / 3; i < data.length / 3 + 6; ++i) file[data.offset + 8 + i] ^= 0x5a;
  FixChunkCrc(file, data);
  return file;
}

std::vector<uint8_t> WithBadHeaderCrc() {
  std::vector<uint8_t> file = SmallFile();
  // The header has 13 data bytes after its length and type, so this is the first byte of its CRC.
  file[FindChunk(file, "IHDR").offset + 8 + 13] ^= 1;
  return file;
}

std::vector<uint8_t> WithBadSignature() {
  std::vector<uint8_t> file = SmallFile();
  file[1] = 'Q';
  return file;
}

struct RefusedCase {
  const char* name;
  std::vector<uint8_t> file;
};

TEST(PngDecoder, RefusesWhatIsNotACompleteSaneImage) {
  const std::vector<uint8_t> whole = SmallFile();
  // The header chunk takes 4 + 4 + 13 + 4 = 25 bytes, so the cut falls exactly between two chunks.
  const size_t afterHeader = FindChunk(whole, "IHDR").offset + 25;
  // The end chunk is 12 bytes with no data: dropping 12 removes it whole, dropping 5 cuts its CRC
  // and the last letter of its type. The files with a changed size still hold data for 11 x 9
  // pixels, so null alone would not prove that the size was refused; the allocation limit below
  // does.
  const std::vector<RefusedCase> cases = {
      {"no bytes", {}},
      {"seven bytes of the signature", Truncated(7)},
      {"the signature alone", Truncated(8)},
      {"a wrong signature", WithBadSignature()},
      {"cut after the header", Truncated(afterHeader)},
      {"cut inside the image data", Truncated(whole.size() / 2)},
      {"cut inside the end chunk", TruncatedBy(5)},
      {"the end chunk missing", TruncatedBy(12)},
      {"a damaged header CRC", WithBadHeaderCrc()},
      {"corrupt compressed data", CorruptImageData()},
      {"100000 x 100000", WithSize(100000, 100000)},
      {"one pixel wider than the limit", WithSize(kPngMaxSide + 1, 2000)},
      {"within the side limit but too many pixels", WithSize(kPngMaxSide, kPngMaxSide)},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset after the files are built, so that only requests from here on count.
    gLargestAllocation = 0;
    EXPECT_EQ(DecodePng(c.file.data(), c.file.size()), nullptr);
    // The limit is 1 MiB for a single request; 100000 x 100000 pixels of 4 bytes would ask for 40
    // GB.
    EXPECT_LT(gLargestAllocation.load(), size_t{1} << 20);
  }
}

// The size is not zero, so the pointer itself has to be checked.
TEST(PngDecoder, NullBytesGiveNull) { EXPECT_EQ(DecodePng(nullptr, 100), nullptr); }

TEST(PngDecoder, LargestAcceptedSideDecodes) {
  // The counterpart of the refused kPngMaxSide + 1: a single row keeps the pixel count small, and
  // samples of 1 are white at one bit.
  const std::vector<uint8_t> file =
      WritePng({PNG_COLOR_TYPE_GRAY, 1, kPngMaxSide, 1, std::vector<uint16_t>(kPngMaxSide, 1), {}, {}, std::nullopt});
  const auto bitmap = DecodePng(file.data(), file.size());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), kPngMaxSide);
  EXPECT_EQ(bitmap->Row(0)[kPngMaxSide - 1], 0xffffffffu);
}

}  // namespace
