/*
 * Keeps a byte array in one heap block, appending at its end and reading at given positions. Each
 * Put method ends in PutBytes, which asks Reserve for room; Reserve sizes the new block with
 * CapacityFor and gets it from Reallocate. The Get methods end in GetBytes, whose result is the
 * position for the next read, so reads can be chained.
 */
#include "core/IChunkBuffer.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

// Stored state is little-endian and values are copied as they lie in memory.
static_assert(std::endian::native == std::endian::little);

namespace {
constexpr int64_t kPageSlack = 96;
constexpr int64_t kMaxExtra = int64_t{4} << 20;
constexpr int kShrinkGranules = 4;
}  // namespace

IChunkBuffer::~IChunkBuffer() { std::free(mData); }

// The source is left null with zero size and capacity, a valid empty buffer that can be filled
// again.
IChunkBuffer::IChunkBuffer(IChunkBuffer&& other) noexcept
    : mData(std::exchange(other.mData, nullptr)),
      mSize(std::exchange(other.mSize, 0)),
      mCapacity(std::exchange(other.mCapacity, 0)) {}

IChunkBuffer& IChunkBuffer::operator=(IChunkBuffer&& other) noexcept {
  if (this != &other) {
    std::free(mData);
    mData = std::exchange(other.mData, nullptr);
    mSize = std::exchange(other.mSize, 0);
    mCapacity = std::exchange(other.mCapacity, 0);
  }
  return *this;
}

// For size 10000 the extra is 5000, and (10000 + 5000 + 96 + 4095) / 4096 gives 4 pages, so the
// capacity is 16384 - 96 = 16288.
int64_t IChunkBuffer::CapacityFor(int64_t size) noexcept {
  const int64_t extra = std::min(std::max(size / 2, int64_t{kGranule}), kMaxExtra);
  const int64_t pages = (size + extra + kPageSlack + kGranule - 1) / kGranule;
  return pages * kGranule - kPageSlack;
}

bool IChunkBuffer::Reallocate(int64_t capacity) noexcept {
  void* grown = std::realloc(mData, static_cast<std::size_t>(capacity));
  // A failed realloc leaves the old block valid, so mData and mCapacity change only after this
  // check.
  if (!grown) return false;
  mData = static_cast<uint8_t*>(grown);
  mCapacity = static_cast<int>(capacity);
  return true;
}

bool IChunkBuffer::Reserve(int64_t size) noexcept {
  if (size > INT_MAX) return false;
  if (size <= mCapacity) return true;
  // Near the top of the int range the slack would not fit; the exact size still does.
  const int64_t capacity = std::min(CapacityFor(size), int64_t{INT_MAX});
  return Reallocate(capacity);
}

// With a capacity of 24480, shrinking needs a size below both 12240 and 24480 - 16384 = 8096, so
// 9000 keeps the block and 8000 reduces it to 12192.
bool IChunkBuffer::Resize(int size) noexcept {
  if (size < 0) return false;
  if (size > mCapacity) {
    if (!Reserve(size)) return false;
  } else if (size < mCapacity / 2 && size < mCapacity - kShrinkGranules * kGranule) {
    // Keeping the larger block is harmless when the smaller one cannot be had.
    Reallocate(CapacityFor(size));
  }
  // Clear and a smaller Resize leave old bytes in the block, so growing again has to wipe them.
  if (size > mSize) std::memset(mData + mSize, 0, static_cast<std::size_t>(size - mSize));
  mSize = size;
  return true;
}

bool IChunkBuffer::PutBytes(const void* bytes, int n) noexcept {
  if (n < 0) return false;
  if (n == 0) return true;
  // The 64-bit sum cannot wrap before Reserve compares it with INT_MAX. Reserve may move the
  // block, so bytes must not point into this buffer.
  if (!Reserve(int64_t{mSize} + n)) return false;
  std::memcpy(mData + mSize, bytes, static_cast<std::size_t>(n));
  mSize += n;
  return true;
}

bool IChunkBuffer::PutInt32(int32_t value) noexcept { return PutBytes(&value, sizeof value); }

bool IChunkBuffer::PutByte(uint8_t value) noexcept { return PutBytes(&value, sizeof value); }

bool IChunkBuffer::PutDouble(double value) noexcept { return PutBytes(&value, sizeof value); }

bool IChunkBuffer::PutText(const char* bytes, int length) noexcept {
  if (length < 0) return false;
  // Reserving both parts first keeps the length from being written without its bytes.
  if (!Reserve(int64_t{mSize} + int64_t{sizeof(int32_t)} + length)) return false;
  const int32_t storedLength = length;
  return PutBytes(&storedLength, sizeof storedLength) && PutBytes(bytes, length);
}

int IChunkBuffer::GetBytes(void* destination, int n, int pos) const noexcept {
  // Written so that no sum can overflow: both pos and n are known to be within 0..mSize.
  if (pos < 0 || n < 0 || pos > mSize || n > mSize - pos) return -1;
  // mData may still be null in an empty buffer, so a read of zero bytes skips memcpy.
  if (n > 0) std::memcpy(destination, mData + pos, static_cast<std::size_t>(n));
  return pos + n;
}

int IChunkBuffer::GetInt32(int32_t* value, int pos) const noexcept {
  return GetBytes(value, sizeof *value, pos);
}

int IChunkBuffer::GetByte(uint8_t* value, int pos) const noexcept {
  return GetBytes(value, sizeof *value, pos);
}

int IChunkBuffer::GetDouble(double* value, int pos) const noexcept {
  return GetBytes(value, sizeof *value, pos);
}

// A 3-byte text at position 8 has its length at 8 to 11 and its bytes from 12, so the result is
// 15.
int IChunkBuffer::GetText(std::string* text, int pos) const {
  int32_t length = 0;
  const int bytesAt = GetInt32(&length, pos);
  if (bytesAt < 0) return -1;
  if (length < 0) {
    text->clear();
    return -1;
  }
  if (length > mSize - bytesAt) return -1;
  if (length == 0) {
    text->clear();
    return bytesAt;
  }
  text->assign(reinterpret_cast<const char*>(mData) + bytesAt, static_cast<std::size_t>(length));
  return bytesAt + length;
}
