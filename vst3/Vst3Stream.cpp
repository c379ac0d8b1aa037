/*
 * Moves state between a chunk and a host stream that may transfer fewer bytes than asked, so both
 * directions loop on the reported count. Reading validates the fixed header before its declared
 * size drives the second read.
 */
#include "vst3/Vst3Stream.h"

#include <algorithm>
#include <cstdint>

#include "core/IChunkBuffer.h"
#include "core/IStateBlob.h"

namespace {

constexpr int kHeaderBytes = 12;  // magic, version, size of the sections
constexpr int kReadPiece = 64 * 1024;

// Reads exactly count bytes at the end of chunk, in pieces, each read checked for what it gave.
bool ReadBytes(Vst3::IBStream& stream, IChunkBuffer& chunk, int count) noexcept {
  int done = 0;
  while (done < count) {
    const int start = chunk.Size();
    const int piece = std::min(kReadPiece, count - done);
    if (!chunk.Resize(start + piece)) return false;
    int32_t got = 0;
    const Vst3::tresult result = stream.read(chunk.Data() + start, piece, &got);
    if (result != Vst3::kResultOk || got <= 0 || got > piece) return false;
    // Trims the unfilled tail so the next piece lands directly after the received bytes: if 5 of
    // 12 arrive, the size becomes 5 and 7 are requested next.
    if (!chunk.Resize(start + got)) return false;
    done += got;
  }
  return true;
}

}  // namespace

bool WriteChunkToStream(const IChunkBuffer& chunk, Vst3::IBStream& stream) noexcept {
  int done = 0;
  while (done < chunk.Size()) {
    int32_t written = 0;
    const int32_t remaining = chunk.Size() - done;
    auto* bytes = const_cast<uint8_t*>(chunk.Data() + done);
    if (stream.write(bytes, remaining, &written) != Vst3::kResultOk) return false;
    // A zero count must fail, or the loop would never end.
    if (written <= 0 || written > remaining) return false;
    done += written;
  }
  return true;
}

bool ReadStateFromStream(Vst3::IBStream& stream, IChunkBuffer& chunk) noexcept {
  chunk.Clear();
  if (!ReadBytes(stream, chunk, kHeaderBytes)) return false;
  int32_t magic = 0;
  int32_t size = 0;
  if (chunk.GetInt32(&magic, 0) < 0 || chunk.GetInt32(&size, 8) < 0) return false;
  // Subtracting the header keeps the whole blob within the limit.
  if (magic != IStateBlob::kMagic || size < 0 || size > kMaxStateBytes - kHeaderBytes) return false;
  return chunk.Reserve(kHeaderBytes + int64_t{size}) && ReadBytes(stream, chunk, size);
}
