#pragma once

#include <cstdint>
#include <string>

/// A growable byte buffer for stored state: writes append at the end, reads take a position and
/// return the position after what was read, or -1 when it does not fit (the destination is then
/// left unchanged). Multi-byte values are little-endian: 32-bit two's-complement integers and IEEE
/// 754 doubles, as they lie in memory on every target we build.
///
/// Growth: when the size outgrows the capacity, the capacity becomes the new size plus the larger
/// of half the new size and 4096 bytes (the extra capped at 4 MiB), rounded up so that capacity + 96
/// is a whole number of 4096-byte pages. Only Resize shrinks, and only when the new size is below
/// both half the capacity and the capacity less four granules of 4096 bytes. Clear keeps the memory,
/// so a buffer reused from request to request stops allocating.
///
/// Writes return false when memory runs out or the size would pass INT32_MAX; the buffer is then
/// exactly as it was. Not synchronised: its holder's lock guards it.
class IChunkBuffer {
public:
  static constexpr int kGranule = 4096;

  IChunkBuffer() noexcept = default;
  ~IChunkBuffer();
  IChunkBuffer(IChunkBuffer&& other) noexcept;
  IChunkBuffer& operator=(IChunkBuffer&& other) noexcept;
  IChunkBuffer(const IChunkBuffer&) = delete;
  IChunkBuffer& operator=(const IChunkBuffer&) = delete;

  /// Empties the buffer; the capacity stays.
  void Clear() noexcept { mSize = 0; }
  /// Sets the size; bytes beyond the old size are zero. A negative size is refused.
  bool Resize(int size) noexcept;
  /// Makes room for a total of size bytes without changing the size or ever shrinking, so the
  /// appends that follow, up to that size, cannot fail.
  bool Reserve(int64_t size) noexcept;

  /// Appends n bytes (n >= 0) from bytes, which may be null only when n is 0.
  bool PutBytes(const void* bytes, int n) noexcept;
  bool PutInt32(int32_t value) noexcept;
  bool PutByte(uint8_t value) noexcept;
  bool PutDouble(double value) noexcept;
  /// Appends a text: its length as a 32-bit integer, then that many bytes, no terminating zero.
  bool PutText(const char* bytes, int length) noexcept;

  /// Reads n bytes at pos: succeeds when pos >= 0, n >= 0 and pos + n <= Size(), returning pos + n.
  int GetBytes(void* destination, int n, int pos) const noexcept;
  int GetInt32(int32_t* value, int pos) const noexcept;
  int GetByte(uint8_t* value, int pos) const noexcept;
  int GetDouble(double* value, int pos) const noexcept;
  /// Reads a text written by PutText at pos and returns pos + 4 + its length. Returns -1, leaving
  /// *text unchanged, when the length cannot be read or the bytes run past the end; a negative
  /// length empties *text and returns -1, so a hostile length can never move a reader backwards.
  int GetText(std::string* text, int pos) const;

  const uint8_t* Data() const noexcept { return mData; }
  uint8_t* Data() noexcept { return mData; }
  int Size() const noexcept { return mSize; }
  int Capacity() const noexcept { return mCapacity; }

  /// The capacity the growth rule gives for a buffer of this size.
  static int64_t CapacityFor(int64_t size) noexcept;

private:
  bool Reallocate(int64_t capacity) noexcept;

  uint8_t* mData = nullptr;
  int mSize = 0;
  int mCapacity = 0;
};
