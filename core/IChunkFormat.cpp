#include "core/IChunkFormat.h"

bool WriteChunkHeader(IChunkBuffer& chunk) noexcept {
  chunk.Clear();
  // Room for both first, so a chunk never holds the magic alone.
  return chunk.Reserve(kChunkHeaderSize) && chunk.PutInt32(kChunkMagic) &&
         chunk.PutInt32(kChunkVersion);
}

int32_t ReadChunkHeader(const IChunkBuffer& chunk, int* position) noexcept {
  int32_t magic = 0;
  const int afterMagic = chunk.GetInt32(&magic, *position);
  if (afterMagic < 0 || magic != kChunkMagic) return 0;
  int32_t version = 0;
  *position = chunk.GetInt32(&version, afterMagic);
  return *position < 0 ? 0 : version;
}
