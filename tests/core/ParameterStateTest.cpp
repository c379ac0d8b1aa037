// The parameter state and the program chunk that hosts store in their projects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "TestPlug.h"
#include "core/IChunkFormat.h"

namespace {

using testplug::TestPlug;

std::vector<uint8_t> Bytes(const IChunkBuffer& chunk) {
  return std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size());
}

// The range is half open: from is included and to is not, so 168 to 176 is the eight bytes of
// value 21.
std::vector<uint8_t> Slice(const IChunkBuffer& chunk, int from, int to) {
  return std::vector<uint8_t>(chunk.Data() + from, chunk.Data() + to);
}

// The size must not exceed the chunk's own, as the bytes are copied straight from its data.
IChunkBuffer Truncated(const IChunkBuffer& chunk, int size) {
  IChunkBuffer cut;
  EXPECT_TRUE(cut.PutBytes(chunk.Data(), size));
  return cut;
}

// Moves every parameter away from its default, so a restore shows which values it reached.
void MoveAwayFromDefaults(TestPlug& plug) {
  for (int i = 0; i < plug.ParameterCount(); ++i) plug.Parameter(i)->AssignNormalised(0.9);
}

// Literal bytes pin down the stored layout, byte order included, which a round trip through the
// same code could not show.
const std::vector<uint8_t> kCurvedDefaultBytes = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xC9, 0x3F};  // 0.2
const std::vector<uint8_t> kLastDefaultBytes = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F};  // 0.5

TEST(ParameterState, FreshStateIsOneDoublePerParameterInIndexOrder) {
  TestPlug plug;
  IChunkBuffer chunk;
  ASSERT_TRUE(plug.SerializeParams(chunk));
  // 22 values of 8 bytes each. GetDouble returns the position after the value it read, so value i
  // starts at 8 * i and the next at 8 * i + 8.
  ASSERT_EQ(chunk.Size(), 176);
  EXPECT_EQ(Slice(chunk, 0, 8), kCurvedDefaultBytes);
  EXPECT_EQ(Slice(chunk, 168, 176), kLastDefaultBytes);
  for (int i = 0; i < 22; ++i) {
    SCOPED_TRACE(i);
    double value = 0;
    EXPECT_EQ(chunk.GetDouble(&value, 8 * i), 8 * i + 8);
    EXPECT_EQ(value, testplug::kParams[i].def);
  }
}

// Appending is what lets a header go in front of the state: the byte already there stays first and
// 176 more follow it.
TEST(ParameterState, SerializeAppends) {
  TestPlug plug;
  IChunkBuffer chunk;
  ASSERT_TRUE(chunk.PutByte(7));
  ASSERT_TRUE(plug.SerializeParams(chunk));
  EXPECT_EQ(chunk.Size(), 177);
  EXPECT_EQ(chunk.Data()[0], 7);
}

TEST(ParameterState, RoundTripRestoresEveryValueAndAnnouncesEach) {
  TestPlug plug;
  MoveAwayFromDefaults(plug);
  IChunkBuffer chunk;
  ASSERT_TRUE(plug.SerializeParams(chunk));

  // The second plug starts at its defaults, so equal values can only have come from the chunk.
  TestPlug other;
  EXPECT_EQ(other.UnserializeParams(chunk, 0), 176);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(other.Parameter(i)->Value(), plug.Parameter(i)->Value());
  std::vector<int> all(22);
  for (int i = 0; i < 22; ++i) all[static_cast<size_t>(i)] = i;
  // Comparing the whole list checks that each index is announced exactly once and in ascending
  // order.
  EXPECT_EQ(other.changed, all);

  IChunkBuffer again;
  ASSERT_TRUE(other.SerializeParams(again));
  EXPECT_EQ(Bytes(again), Bytes(chunk));
}

TEST(ParameterState, TruncatedStateRestoresWhatIsWholeAndLimitsTheFirstMissingValue) {
  TestPlug defaults;
  IChunkBuffer state;
  ASSERT_TRUE(defaults.SerializeParams(state));
  IChunkBuffer program;
  ASSERT_TRUE(WriteChunkHeader(program));
  ASSERT_TRUE(defaults.SerializeParams(program));
  ASSERT_EQ(program.Size(), 184);

  // Both cuts end at the same place in the state: 92 bytes are 11 whole values (88 bytes) and half
  // of the twelfth, and 100 bytes are the 8-byte header and the same 92. So indices 0 to 10 are
  // restored, 11 is the first one missing and 12 to 21 are not touched.
  const struct {
    const char* what;
    const IChunkBuffer* chunk;
    int cut;
    bool header;
  } cases[] = {{"state cut after 92 bytes", &state, 92, false},
               {"program chunk cut after 100 bytes", &program, 100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlug plug;
    MoveAwayFromDefaults(plug);
    std::vector<double> moved;
    for (int i = 0; i < 22; ++i) moved.push_back(plug.Parameter(i)->Value());

    const IChunkBuffer cut = Truncated(*c.chunk, c.cut);
    // The position has to start at 0, because a chunk without a header leaves the state to be read
    // from there.
    int position = 0;
    EXPECT_EQ(ReadChunkHeader(cut, &position), c.header ? kChunkVersion : 0);
    EXPECT_EQ(plug.UnserializeParams(cut, position), -1);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(plug.Parameter(i)->Value(), testplug::kParams[i].def) << i;
    // The expected 0.1 is neither the default of 10 nor the moved value, so it shows that the
    // first missing value is set and not skipped.
    EXPECT_EQ(plug.Parameter(testplug::kRaisedFloor)->Value(), 0.1) << "0 limited to the range";
    for (int i = 12; i < 22; ++i) EXPECT_EQ(plug.Parameter(i)->Value(), moved[static_cast<size_t>(i)]) << i;
    // All 22 are announced even though the read failed and half of the values stayed as they were.
    EXPECT_EQ(plug.changed.size(), 22u);
  }
}

TEST(ParameterState, ProgramChunkIsHeaderThenState) {
  TestPlug plug;
  IChunkBuffer chunk;
  ASSERT_TRUE(WriteChunkHeader(chunk));
  ASSERT_TRUE(plug.SerializeParams(chunk));
  ASSERT_EQ(chunk.Size(), 184);
  EXPECT_EQ(Slice(chunk, 0, 8), (std::vector<uint8_t>{0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(Slice(chunk, 8, 16), kCurvedDefaultBytes);
  EXPECT_EQ(Slice(chunk, 176, 184), kLastDefaultBytes);

  int position = 0;
  EXPECT_EQ(ReadChunkHeader(chunk, &position), kChunkVersion);
  // The result is the position in the chunk where reading ended, header included, and not the
  // number of bytes read: 8 + 176.
  EXPECT_EQ(plug.UnserializeParams(chunk, position), 184);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(plug.Parameter(i)->Value(), testplug::kParams[i].def);
}

TEST(ParameterState, StoredValuesOutsideTheRangeAreLimitedAndNaNIgnored) {
  TestPlug plug;
  IChunkBuffer chunk;
  // Three values for 22 parameters, so the read runs out at index 3 and returns -1. The first
  // three still go through the limits: 1e300 becomes the 0.5 at the top of row 1, and minus
  // infinity the 0.1 at the bottom of row 2.
  const double stored[] = {std::nan(""), 1e300, -std::numeric_limits<double>::infinity()};
  for (double value : stored) ASSERT_TRUE(chunk.PutDouble(value));
  // 1.0 differs from the default of 0.2, so keeping the value can be told from going back to the
  // default.
  plug.Parameter(0)->Assign(1.0);
  EXPECT_EQ(plug.UnserializeParams(chunk, 0), -1);
  EXPECT_EQ(plug.Parameter(0)->Value(), 1.0) << "a NaN keeps the value";
  EXPECT_EQ(plug.Parameter(1)->Value(), 0.5);
  EXPECT_EQ(plug.Parameter(2)->Value(), 0.1);
  EXPECT_EQ(plug.Parameter(3)->Value(), 0.0) << "first value without data: 0 limited";
}

TEST(ParameterState, NegativePositionReadsNothingButStillAnnounces) {
  TestPlug plug;
  IChunkBuffer chunk;
  ASSERT_TRUE(plug.SerializeParams(chunk));
  // Set after the state was written, so the chunk still holds 0.2 for this parameter. The 1.0 that
  // remains shows that nothing was read from the start, and that the first value is not set to a
  // limited 0 as it is when a state is cut short.
  plug.Parameter(0)->Assign(1.0);
  EXPECT_EQ(plug.UnserializeParams(chunk, -1), -1);
  EXPECT_EQ(plug.Parameter(0)->Value(), 1.0);
  EXPECT_EQ(plug.changed.size(), 22u);
}

}  // namespace
