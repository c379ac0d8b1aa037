#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Writes test images with libpng, so every fixture is made by the encoder rather than typed in.

struct PngPaletteEntry {
  uint8_t red, green, blue;
};

// The picture to encode: samples at the image's own bit depth, channel after channel, row after row
// (one index per pixel for palette images).
struct PngImage {
  int colourType;  // PNG_COLOR_TYPE_*
  int bitDepth;
  int width;
  int height;
  std::vector<uint16_t> samples;
  std::vector<PngPaletteEntry> palette;
  std::vector<uint8_t> paletteAlpha;          // tRNS of a palette image
  std::optional<std::vector<uint16_t>> transparentColour;  // tRNS of a grey (1 value) or RGB (3) image
  bool interlaced = false;
};

// The complete PNG file; empty when libpng refuses the description.
std::vector<uint8_t> WritePng(const PngImage& image);

// Positions inside a PNG file, for damaging one on purpose.
struct PngChunk {
  size_t offset;  // of the chunk's length field
  uint32_t length;
  char type[5];
};
std::vector<PngChunk> ListChunks(const std::vector<uint8_t>& file);

// Recomputes the CRC of the chunk at `chunk`, so that a change inside it reaches the decoder's
// deeper checks instead of the CRC test.
void FixChunkCrc(std::vector<uint8_t>& file, const PngChunk& chunk);
