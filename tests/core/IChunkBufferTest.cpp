/*
 * Exercises a growable byte buffer and the small header format stored in it, from the exact byte
 * layout to what happens at the limits of int. Writes append at the end and report success as a
 * bool. Reads take a position and return the position just past the item, or -1, so a result can
 * be fed straight into the next read. The tests build their own buffers and share no state, so
 * they can run in any order. Two helpers turn a buffer into a vector and back, which lets whole
 * contents be compared at once.
 */
#include "core/IChunkBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/IChunkFormat.h"

namespace {

// Copies up to Size(), not Capacity(), so spare memory behind the data never affects a comparison.
std::vector<uint8_t> Bytes(const IChunkBuffer& chunk) {
  return std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size());
}

// Appends the bytes raw, without a length prefix, which is what lets the tables below build
// malformed content. EXPECT is used because gtest's ASSERT macros cannot return from a function
// that yields a value. An empty vector must be accepted too.
IChunkBuffer FromBytes(const std::vector<uint8_t>& bytes) {
  IChunkBuffer chunk;
  EXPECT_TRUE(chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size())));
  return chunk;
}

TEST(IChunkBuffer, ValuesAreStoredLittleEndian) {
  IChunkBuffer chunk;
  ASSERT_TRUE(chunk.PutInt32(0x01020304));
  // -2 is 0xFFFFFFFE, so the low byte FE comes first and three FF bytes follow.
  ASSERT_TRUE(chunk.PutInt32(-2));
  ASSERT_TRUE(chunk.PutByte(0xAB));
  ASSERT_TRUE(chunk.PutDouble(0.2));
  ASSERT_TRUE(chunk.PutText("ab", 2));
  // The layout has no padding: 4 + 4 + 1 + 8 bytes, then a text as a 4-byte length and its 2
  // characters with no terminator, 23 bytes in all.
  const std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xAB,
                                         0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xC9, 0x3F,
                                         0x02, 0x00, 0x00, 0x00, 'a',  'b'};
  EXPECT_EQ(Bytes(chunk), expected);

  int32_t a = 0, b = 0;
  uint8_t c = 0;
  double d = 0;
  std::string e;
  // The position runs 0, 4, 8, 9, 17, 23; a failure midway would pass -1 on to the next read and
  // show up in the final check.
  int pos = chunk.GetInt32(&a, 0);
  pos = chunk.GetInt32(&b, pos);
  pos = chunk.GetByte(&c, pos);
  pos = chunk.GetDouble(&d, pos);
  pos = chunk.GetText(&e, pos);
  EXPECT_EQ(pos, chunk.Size());
  EXPECT_EQ(a, 0x01020304);
  EXPECT_EQ(b, -2);
  EXPECT_EQ(c, 0xAB);
  EXPECT_EQ(d, 0.2);
  EXPECT_EQ(e, "ab");
}

TEST(IChunkBuffer, ReadsSucceedOnlyWithinTheData) {
  IChunkBuffer chunk;
  // Byte p holds p + 1, so the first byte of a successful read reveals which position it came
  // from.
  for (uint8_t i = 1; i <= 12; ++i) ASSERT_TRUE(chunk.PutByte(i));
  // A read may end exactly at 12 but not beyond, and a read of zero bytes is valid at 12 yet not
  // at 13. The INT_MAX rows catch a check written as pos + n > size: 1 + INT_MAX overflows int and
  // could look small.
  const struct {
    int n, pos, result;
  } cases[] = {
      {4, 0, 4},        {4, 8, 12},     {4, 9, -1},          {4, 12, -1},     {4, 13, -1},
      {4, -1, -1},      {4, INT_MIN, -1}, {4, INT_MAX, -1},  {12, 0, 12},     {13, 0, -1},
      {0, 12, 12},      {0, 13, -1},    {-1, 0, -1},         {INT_MAX, 1, -1}, {INT_MAX, INT_MAX, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << " at " << c.pos);
    uint8_t destination[16];
    // The fill value 0xEE does not occur in the data, so a partial copy before a failure would be
    // noticed.
    std::memset(destination, 0xEE, sizeof destination);
    EXPECT_EQ(chunk.GetBytes(destination, c.n, c.pos), c.result);
    if (c.result < 0) {
      for (uint8_t byte : destination) ASSERT_EQ(byte, 0xEE) << "a failed read leaves the destination";
    } else if (c.n > 0) {
      EXPECT_EQ(destination[0], c.pos + 1);
    }
  }
}

TEST(IChunkBuffer, TypedReadsFailAtTheEnd) {
  IChunkBuffer chunk;
  ASSERT_TRUE(chunk.PutDouble(1.5));
  double d = 7;
  // Eight bytes are stored, so a double at 1 would need a ninth; the int at 4 below takes the last
  // four and ends at 8.
  EXPECT_EQ(chunk.GetDouble(&d, 1), -1);
  EXPECT_EQ(d, 7.0);
  int32_t i = 7;
  EXPECT_EQ(chunk.GetInt32(&i, 4), 8);
  EXPECT_EQ(chunk.GetInt32(&i, 5), -1);
  uint8_t b = 7;
  EXPECT_EQ(chunk.GetByte(&b, 7), 8);
  EXPECT_EQ(chunk.GetByte(&b, 8), -1);
}

TEST(IChunkBuffer, TextRoundTripsAtAnyPosition) {
  IChunkBuffer chunk;
  ASSERT_TRUE(chunk.PutByte(9));
  ASSERT_TRUE(chunk.PutText("user preset 1", 13));
  ASSERT_TRUE(chunk.PutText("", 0));
  std::string text = "old";
  EXPECT_EQ(chunk.GetText(&text, 1), 1 + 4 + 13);
  EXPECT_EQ(text, "user preset 1");
  // The empty text still occupies its 4-byte length, from 18 to 22, and must replace the previous
  // content of the string.
  EXPECT_EQ(chunk.GetText(&text, 18), 22);
  EXPECT_EQ(text, "");
  // Bytes are taken as they are, zeros included.
  IChunkBuffer withZero;
  ASSERT_TRUE(withZero.PutText("a\0b", 3));
  EXPECT_EQ(withZero.GetText(&text, 0), 7);
  EXPECT_EQ(text, std::string("a\0b", 3));
}

TEST(IChunkBuffer, TextReadsRefuseBadLengths) {
  // The rows differ in what a failure does to the string: a missing or too large length leaves
  // "old", while a negative one returns -1 and also empties it. The huge length is 0x7FFFFFFF,
  // where adding the position would overflow int.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int result;
    const char* text;
  } cases[] = {
      {"length cut short", {3, 0, 0}, -1, "old"},
      {"bytes run past the end", {4, 0, 0, 0, 'a', 'b', 'c'}, -1, "old"},
      {"huge length", {0xFF, 0xFF, 0xFF, 0x7F, 'a'}, -1, "old"},
      {"negative length", {0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd'}, -1, ""},
      {"most negative length", {0x00, 0x00, 0x00, 0x80}, -1, ""},
      {"exact fit", {3, 0, 0, 0, 'a', 'b', 'c'}, 7, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IChunkBuffer chunk = FromBytes(c.bytes);
    std::string text = "old";
    EXPECT_EQ(chunk.GetText(&text, 0), c.result);
    EXPECT_EQ(text, c.text);
  }
  std::string text = "old";
  // -4 plus the 4 length bytes gives 0, the size of an empty buffer, so testing the end of the
  // read alone would let this through.
  EXPECT_EQ(IChunkBuffer().GetText(&text, -4), -1);
}

TEST(IChunkBuffer, ResizeZeroesNewBytesAndRefusesNegativeSizes) {
  IChunkBuffer chunk;
  ASSERT_TRUE(chunk.PutInt32(-1));
  // Shrinking to 2 and growing to 6 must not bring back the old 0xFF bytes at positions 2 and 3.
  ASSERT_TRUE(chunk.Resize(2));
  ASSERT_TRUE(chunk.Resize(6));
  EXPECT_EQ(Bytes(chunk), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_FALSE(chunk.Resize(-1));
  EXPECT_EQ(chunk.Size(), 6);
}

TEST(IChunkBuffer, GrowthFollowsThePageRule) {
  // The spare room is half the size, at least 4096 and at most 4 MiB. 4000 + 4096 + 96 is exactly
  // 8192, so it is not rounded up further and gives the same capacity as size 1.
  const struct {
    int size;
    int capacity;
  } cases[] = {
      {1, 8096},             // 1 + 4096, rounded so capacity + 96 ends a page
      {4000, 8096},          //
      {4097, 12192},         // 4097 + 4096 + 96 = 8289 -> 12288
      {10000, 16288},        // extra is half the size: 15000 + 96 -> 16384
      {20000000, 24194976},  // extra capped at 4 MiB: 24194304 + 96 -> 24195072
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    IChunkBuffer chunk;
    ASSERT_TRUE(chunk.Resize(c.size));
    EXPECT_EQ(chunk.Capacity(), c.capacity);
    EXPECT_EQ((chunk.Capacity() + 96) % IChunkBuffer::kGranule, 0);
  }
}

TEST(IChunkBuffer, AppendsWithinTheCapacityDoNotReallocate) {
  IChunkBuffer chunk;
  ASSERT_TRUE(chunk.PutByte(1));
  const uint8_t* data = chunk.Data();
  const int capacity = chunk.Capacity();
  // One byte is already stored, so this fill brings the size to exactly the capacity, the last
  // point at which the data pointer must stay the same.
  const std::vector<uint8_t> fill(static_cast<size_t>(capacity - 1), 7);
  ASSERT_TRUE(chunk.PutBytes(fill.data(), static_cast<int>(fill.size())));
  EXPECT_EQ(chunk.Data(), data);
  EXPECT_EQ(chunk.Capacity(), capacity);
  ASSERT_TRUE(chunk.PutByte(2));
  EXPECT_GT(chunk.Capacity(), capacity);
  EXPECT_EQ(chunk.Data()[0], 1);
  // Index capacity is the first byte past the old block, so this and the check before it show that
  // old and new data both survived the move to a larger one.
  EXPECT_EQ(chunk.Data()[capacity], 2);
}

TEST(IChunkBuffer, OnlyAResizeFarBelowTheCapacityShrinks) {
  IChunkBuffer chunk;
  ASSERT_TRUE(chunk.Resize(100000));
  const int large = chunk.Capacity();
  // 100000 + 50000 + 96 = 150096, rounded up to 37 pages of 4096 is 151552, less 96 gives 151456.
  ASSERT_EQ(large, 151456);
  chunk.Clear();
  EXPECT_EQ(chunk.Capacity(), large) << "Clear keeps the memory for reuse";
  ASSERT_TRUE(chunk.Resize(large / 2));
  EXPECT_EQ(chunk.Capacity(), large) << "not below half the capacity";
  ASSERT_TRUE(chunk.Resize(1000));
  EXPECT_EQ(chunk.Capacity(), 8096);

  // A small buffer is never below its capacity less four granules.
  ASSERT_TRUE(chunk.Resize(0));
  EXPECT_EQ(chunk.Capacity(), 8096);
}

TEST(IChunkBuffer, SizesPastTheIntRangeAreRefusedUnchanged) {
  IChunkBuffer chunk;
  ASSERT_TRUE(chunk.PutText("abc", 3));
  const std::vector<uint8_t> before = Bytes(chunk);
  const int capacity = chunk.Capacity();
  const char byte = 'x';
  // One byte stands behind the pointer, so the size must be refused before anything is copied. The
  // buffer already holds 7 bytes, and 7 + INT_MAX does not fit an int.
  EXPECT_FALSE(chunk.PutBytes(&byte, INT_MAX));
  // The text and its prefix alone come to INT_MAX - 1, which still fits; the 7 bytes already
  // stored push it over. The refusal must come before the prefix is written, or the content would
  // change.
  EXPECT_FALSE(chunk.PutText(&byte, INT_MAX - 5));
  EXPECT_FALSE(chunk.PutText(&byte, -1));
  EXPECT_FALSE(chunk.PutBytes(&byte, -1));
  EXPECT_EQ(Bytes(chunk), before);
  EXPECT_EQ(chunk.Capacity(), capacity);
}

TEST(IChunkBuffer, MovingHandsOverTheBytes) {
  IChunkBuffer first;
  ASSERT_TRUE(first.PutInt32(42));
  IChunkBuffer second(std::move(first));
  // Reading a moved-from buffer is deliberate: the type promises it is empty with null data, and
  // the assignment below shows it can be filled again.
  EXPECT_EQ(first.Size(), 0);
  EXPECT_EQ(first.Data(), nullptr);
  int32_t value = 0;
  EXPECT_EQ(second.GetInt32(&value, 0), 4);
  EXPECT_EQ(value, 42);
  first = std::move(second);
  EXPECT_EQ(first.Size(), 4);
}

TEST(IChunkFormat, HeaderIsMagicThenVersion) {
  IChunkBuffer chunk;
  // The double is there to be discarded: writing the header replaces earlier content, so 8 bytes
  // remain instead of 16.
  ASSERT_TRUE(chunk.PutDouble(1.0));
  ASSERT_TRUE(WriteChunkHeader(chunk));
  EXPECT_EQ(Bytes(chunk), (std::vector<uint8_t>{0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));
}

TEST(IChunkFormat, ReadingAHeader) {
  // Three outcomes are told apart. A full header returns its version and moves the position on by
  // 8; data without the magic returns 0 and leaves the position, so it can be read from there as
  // headerless; a magic with a cut version returns 0 and sets the position to -1.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int start;
    int32_t version;
    int position;
  } cases[] = {
      {"header", {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00, 9}, 0, 0x10000, 8},
      {"header at an offset", {1, 0x74, 0x66, 0x66, 0x70, 0x02, 0x00, 0x00, 0x00}, 1, 2, 9},
      {"no magic", {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xC9, 0x3F}, 0, 0, 0},
      {"too short for the magic", {0x74, 0x66, 0x66}, 0, 0, 0},
      {"empty", {}, 0, 0, 0},
      {"magic without a version", {0x74, 0x66, 0x66, 0x70, 0x00, 0x00}, 0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IChunkBuffer chunk = FromBytes(c.bytes);
    int position = c.start;
    EXPECT_EQ(ReadChunkHeader(chunk, &position), c.version);
    EXPECT_EQ(position, c.position);
  }
}

}  // namespace
