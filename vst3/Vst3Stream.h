#pragma once

#include "vst3/Vst3Abi.h"

class IChunkBuffer;

/// Writes the whole chunk to the host's stream; false when the stream takes fewer bytes or fails.
[[nodiscard]] bool WriteChunkToStream(const IChunkBuffer& chunk, Vst3::IBStream& stream) noexcept;

/// Reads one state blob (core/IStateBlob.h) from the host's stream into chunk: its header first,
/// then exactly the bytes the header declares, so a stream that is a window into a larger file is
/// never read past the blob, and neither its size nor seeking is relied on. False when the stream
/// fails or ends early, when the header is not a state blob's, or when the declared size is beyond
/// kMaxStateBytes; the chunk then holds an unspecified part.
[[nodiscard]] bool ReadStateFromStream(Vst3::IBStream& stream, IChunkBuffer& chunk) noexcept;

/// The largest blob read: far beyond what 128 slots of 22 values need, small enough to allocate.
constexpr int kMaxStateBytes = 16 * 1024 * 1024;
