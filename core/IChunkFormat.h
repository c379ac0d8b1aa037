#pragma once

#include <cstdint>

#include "core/IChunkBuffer.h"

/// Header of the program and bank chunks that hosts store: the magic (bytes 74 66 66 70) and the
/// version (bytes 00 00 01 00), 8 bytes in all.
constexpr int32_t kChunkMagic = 0x70666674;
constexpr int32_t kChunkVersion = 0x10000;
constexpr int kChunkHeaderSize = 8;

/// Empties the chunk and appends magic and version; false when memory runs out.
bool WriteChunkHeader(IChunkBuffer& chunk) noexcept;

/// Reads a header at *position. Without the magic there (or nothing to read) the result is 0 and
/// *position stays; with the magic and a version the result is the version and *position moves
/// past the header; with the magic but no room for a version the result is 0 and *position is -1.
int32_t ReadChunkHeader(const IChunkBuffer& chunk, int* position) noexcept;
