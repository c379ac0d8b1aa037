#pragma once
// Decodes a fuzz input into the choices a host makes: small numbers, picks from tables of the
// values that matter, raw integers and floats, and byte strings. Reads past the end give zeros, so
// every input, however short, decodes to a complete (if dull) sequence of requests.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class FuzzInput {
public:
  FuzzInput(const uint8_t* data, std::size_t size) : mData(data), mSize(data ? size : 0) {}

  bool Empty() const { return mPosition >= mSize; }
  std::size_t Remaining() const { return mSize - mPosition; }

  uint8_t Byte() { return mPosition < mSize ? mData[mPosition++] : 0; }
  bool Flag() { return (Byte() & 1) != 0; }

  template <class T>
  T Raw() {
    uint8_t bytes[sizeof(T)] = {};
    for (uint8_t& b : bytes) b = Byte();
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

  /// 0..count-1 (count at most 256).
  int Below(int count) { return count > 0 ? Byte() % count : 0; }

  /// One entry of a table.
  template <class T, std::size_t N>
  T Pick(const T (&table)[N]) {
    return table[static_cast<std::size_t>(Below(static_cast<int>(N)))];
  }

  /// Mostly one of the table's values, sometimes any value of the type: hosts send the expected
  /// values far more often than wild ones, and the wild ones must still be reachable.
  template <class T, std::size_t N>
  T PickOrRaw(const T (&table)[N]) {
    return Byte() < 224 ? Pick(table) : Raw<T>();
  }

  /// up to maxLength bytes, the length taken from the input.
  std::vector<uint8_t> Bytes(std::size_t maxLength) {
    std::size_t length = Raw<uint16_t>() % (maxLength + 1);
    return Take(length);
  }

  /// Everything not read yet.
  std::vector<uint8_t> Rest() { return Take(Remaining()); }

private:
  std::vector<uint8_t> Take(std::size_t length) {
    if (length > Remaining()) length = Remaining();
    std::vector<uint8_t> bytes(mData + mPosition, mData + mPosition + length);
    mPosition += length;
    return bytes;
  }

  const uint8_t* mData;
  std::size_t mSize;
  std::size_t mPosition = 0;
};
