// State is never lost: program and bank chunks made from thousands of random parameter sets and
// preset names come back bit for bit and byte for byte, from the instance that took them and from
// a fresh instance that restores them, as when a host saves a project and opens it again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "HostedEffect.h"

namespace {

constexpr int kProgramSets = 2000;
constexpr int kAutomatedSets = 1000;
constexpr int kBanks = 200;
constexpr std::size_t kStoredNameBytes = 255;  // a preset name field holds 255 bytes and a zero

const uint8_t kHeader[8] = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};

void PutDouble(std::vector<uint8_t>& bytes, double value) {
  uint8_t raw[8];
  std::memcpy(raw, &value, 8);
  bytes.insert(bytes.end(), raw, raw + 8);
}

void PutInt32(std::vector<uint8_t>& bytes, int32_t value) {
  uint8_t raw[4];
  std::memcpy(raw, &value, 4);
  bytes.insert(bytes.end(), raw, raw + 4);
}

std::vector<uint8_t> ProgramChunk(const std::vector<double>& values) {
  std::vector<uint8_t> bytes(kHeader, kHeader + 8);
  for (double value : values) PutDouble(bytes, value);
  return bytes;
}

// The values a program chunk holds, in index order.
std::vector<double> ValuesOf(const std::vector<uint8_t>& chunk) {
  std::vector<double> values((chunk.size() - 8) / 8);
  std::memcpy(values.data(), chunk.data() + 8, values.size() * 8);
  return values;
}

// One slot as the bank chunk stores it.
struct BankSlot {
  std::string name;
  bool initialised = true;
  std::vector<double> values;
};

std::vector<uint8_t> BankChunk(const std::vector<BankSlot>& slots) {
  std::vector<uint8_t> bytes(kHeader, kHeader + 8);
  for (const BankSlot& slot : slots) {
    PutInt32(bytes, static_cast<int32_t>(slot.name.size()));
    bytes.insert(bytes.end(), slot.name.begin(), slot.name.end());
    bytes.push_back(slot.initialised ? 1 : 0);
    if (slot.initialised) {
      for (double value : slot.values) PutDouble(bytes, value);
    }
  }
  return bytes;
}

// Reads a bank chunk back into slots; false when its records do not add up to the whole chunk.
bool ParseBank(const std::vector<uint8_t>& chunk, int slotCount, int parameterCount,
               std::vector<BankSlot>* slots) {
  if (chunk.size() < 8 || std::memcmp(chunk.data(), kHeader, 8) != 0) return false;
  std::size_t position = 8;
  slots->clear();
  for (int i = 0; i < slotCount; ++i) {
    BankSlot slot;
    int32_t length = 0;
    if (position + 4 > chunk.size()) return false;
    std::memcpy(&length, chunk.data() + position, 4);
    position += 4;
    if (length < 0 || position + static_cast<std::size_t>(length) + 1 > chunk.size()) return false;
    slot.name.assign(reinterpret_cast<const char*>(chunk.data() + position), length);
    position += static_cast<std::size_t>(length);
    slot.initialised = chunk[position++] != 0;
    if (slot.initialised) {
      const std::size_t stateBytes = static_cast<std::size_t>(parameterCount) * 8;
      if (position + stateBytes > chunk.size()) return false;
      slot.values.resize(static_cast<std::size_t>(parameterCount));
      std::memcpy(slot.values.data(), chunk.data() + position, stateBytes);
      position += stateBytes;
    }
    slots->push_back(std::move(slot));
  }
  return position == chunk.size();
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * 8) == 0;
}

// The range of every parameter, found as a host can: restoring values far below and far above
// every range leaves each parameter at its minimum and at its maximum.
struct ParameterRanges {
  std::vector<double> minimum;
  std::vector<double> maximum;
};

ParameterRanges RangesOf(HostedEffect& effect) {
  const int count = effect.Record()->numParams;
  ParameterRanges ranges;
  effect.SetChunk(ChunkKind::Program, ProgramChunk(std::vector<double>(count, -1e300)));
  ranges.minimum = ValuesOf(effect.GetChunk(ChunkKind::Program));
  effect.SetChunk(ChunkKind::Program, ProgramChunk(std::vector<double>(count, 1e300)));
  ranges.maximum = ValuesOf(effect.GetChunk(ChunkKind::Program));
  return ranges;
}

// Random values inside the ranges, with the awkward ones a project file can hold: the bounds
// themselves, their neighbours, whole numbers, negative zero and values below the normal range.
class RandomState {
public:
  RandomState(const ParameterRanges& ranges, uint64_t seed) : mRanges(ranges), mRandom(seed) {}

  std::vector<double> Values() {
    std::vector<double> values(mRanges.minimum.size());
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = ValueWithin(mRanges.minimum[i], mRanges.maximum[i]);
    return values;
  }

  // A name as a host's text gives it: 0..300 bytes, none of them zero.
  std::string Name() {
    const int length = Pick(8) == 0 ? static_cast<int>(Pick(301)) : static_cast<int>(Pick(40));
    std::string name(static_cast<std::size_t>(length), ' ');
    for (char& c : name) c = static_cast<char>(1 + Pick(255));
    return name;
  }

  float Normalised() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(mRandom); }
  uint64_t Pick(uint64_t count) { return std::uniform_int_distribution<uint64_t>(0, count - 1)(mRandom); }

private:
  double ValueWithin(double min, double max) {
    switch (Pick(10)) {
      case 0: return min;
      case 1: return max;
      case 2: return std::nextafter(min, max);
      case 3: return std::nextafter(max, min);
      case 4: return std::clamp(std::round(Uniform(min, max)), min, max);
      case 5: return min == 0.0 ? -0.0 : Uniform(min, max);
      case 6: return min <= 0.0 && max > 0.0 ? std::numeric_limits<double>::denorm_min() * double(Pick(1000) + 1) : Uniform(min, max);
      default: return Uniform(min, max);
    }
  }
  double Uniform(double min, double max) { return std::uniform_real_distribution<double>(min, max)(mRandom); }

  const ParameterRanges& mRanges;
  std::mt19937_64 mRandom;
};

class StateRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    HostedEffect probe(mHost);
    ASSERT_TRUE(probe.Valid());
    mParameterCount = probe.Record()->numParams;
    mSlotCount = probe.Record()->numPrograms;
    mRanges = RangesOf(probe);
    ASSERT_EQ(mRanges.minimum.size(), static_cast<std::size_t>(mParameterCount));
  }

  TestHost mHost;
  int mParameterCount = 0;
  int mSlotCount = 0;
  ParameterRanges mRanges;
};

TEST_F(StateRoundTrip, ProgramChunksComeBackBitForBitInAFreshInstance) {
  RandomState random(mRanges, 0x7A5C0FFEEull);
  for (int set = 0; set < kProgramSets; ++set) {
    const std::vector<double> values = random.Values();
    HostedEffect original(mHost);
    ASSERT_EQ(original.SetChunk(ChunkKind::Program, ProgramChunk(values)), 1);
    const std::vector<uint8_t> saved = original.GetChunk(ChunkKind::Program);
    ASSERT_EQ(saved, ProgramChunk(values)) << "set " << set;

    HostedEffect reopened(mHost);
    ASSERT_EQ(reopened.SetChunk(ChunkKind::Program, saved), 1);
    ASSERT_EQ(reopened.GetChunk(ChunkKind::Program), saved) << "set " << set;
  }
  std::printf("program chunks round-tripped: %d\n", kProgramSets);
}

TEST_F(StateRoundTrip, AutomatedValuesSurviveTheProgramChunk) {
  RandomState random(mRanges, 0xA0707A7Eull);
  for (int set = 0; set < kAutomatedSets; ++set) {
    HostedEffect original(mHost);
    for (int i = 0; i < mParameterCount; ++i) original.SetParameter(i, random.Normalised());
    const std::vector<uint8_t> saved = original.GetChunk(ChunkKind::Program);
    std::vector<float> shown(static_cast<std::size_t>(mParameterCount));
    for (int i = 0; i < mParameterCount; ++i) shown[static_cast<std::size_t>(i)] = original.GetParameter(i);

    HostedEffect reopened(mHost);
    ASSERT_EQ(reopened.SetChunk(ChunkKind::Program, saved), 1);
    ASSERT_EQ(reopened.GetChunk(ChunkKind::Program), saved) << "set " << set;
    for (int i = 0; i < mParameterCount; ++i) {
      ASSERT_EQ(reopened.GetParameter(i), shown[static_cast<std::size_t>(i)]) << "set " << set << " parameter " << i;
    }
  }
  std::printf("automated parameter sets round-tripped: %d\n", kAutomatedSets);
}

// Banks built the way a user builds them: every slot visited with effSetProgram, given values and
// renamed with effSetProgramName (names of every length, also longer than a slot holds).
TEST_F(StateRoundTrip, BanksEditedThroughTheHostComeBackByteForByte) {
  RandomState random(mRanges, 0xBA4CC0DEull);
  for (int bank = 0; bank < kBanks; ++bank) {
    HostedEffect original(mHost);
    std::vector<BankSlot> expected;
    ASSERT_TRUE(ParseBank(original.GetChunk(ChunkKind::Bank), mSlotCount, mParameterCount, &expected));
    for (int slot = 0; slot < mSlotCount; ++slot) {
      original.Dispatch(effSetProgram, 0, slot);
      BankSlot& model = expected[static_cast<std::size_t>(slot)];
      model.values = random.Values();
      ASSERT_EQ(original.SetChunk(ChunkKind::Program, ProgramChunk(model.values)), 1);
      std::string name = random.Name();
      original.Dispatch(effSetProgramName, 0, 0, name.data());
      // An empty text keeps the old name; a long one is cut to what the slot holds.
      if (!name.empty()) model.name = name.substr(0, kStoredNameBytes);
      model.initialised = true;
    }
    const std::vector<uint8_t> saved = original.GetChunk(ChunkKind::Bank);
    std::vector<BankSlot> stored;
    ASSERT_TRUE(ParseBank(saved, mSlotCount, mParameterCount, &stored)) << "bank " << bank;
    for (int slot = 0; slot < mSlotCount; ++slot) {
      SCOPED_TRACE(::testing::Message() << "bank " << bank << " slot " << slot);
      ASSERT_EQ(stored[static_cast<std::size_t>(slot)].name, expected[static_cast<std::size_t>(slot)].name);
      ASSERT_TRUE(SameBits(stored[static_cast<std::size_t>(slot)].values, expected[static_cast<std::size_t>(slot)].values));
    }

    HostedEffect reopened(mHost);
    ASSERT_EQ(reopened.SetChunk(ChunkKind::Bank, saved), 1);
    ASSERT_EQ(reopened.GetChunk(ChunkKind::Bank), saved) << "bank " << bank;
    for (int slot = 0; slot < mSlotCount; ++slot) {
      ASSERT_EQ(reopened.ProgramNameIndexed(slot), original.ProgramNameIndexed(slot)) << "bank " << bank;
    }
  }
  std::printf("banks edited through the host round-tripped: %d (%d slots each)\n", kBanks, mSlotCount);
}

// Banks as another machine may have written them: any name bytes but zero, up to the 255 a slot
// holds, free slots among used ones.
TEST_F(StateRoundTrip, StoredBanksRestoreByteForByteInAFreshInstance) {
  RandomState random(mRanges, 0x5707EDBAull);
  for (int bank = 0; bank < kBanks; ++bank) {
    std::vector<BankSlot> slots(static_cast<std::size_t>(mSlotCount));
    for (int i = 0; i < mSlotCount; ++i) {
      BankSlot& slot = slots[static_cast<std::size_t>(i)];
      slot.name = random.Name().substr(0, kStoredNameBytes);
      // A fresh instance's current slot is 0: restoring loads it, so it holds values.
      slot.initialised = i == 0 || random.Pick(5) != 0;
      if (slot.initialised) slot.values = random.Values();
    }
    const std::vector<uint8_t> chunk = BankChunk(slots);
    HostedEffect reopened(mHost);
    ASSERT_EQ(reopened.SetChunk(ChunkKind::Bank, chunk), 1) << "bank " << bank;
    ASSERT_EQ(reopened.GetChunk(ChunkKind::Bank), chunk) << "bank " << bank;
    ASSERT_TRUE(SameBits(ValuesOf(reopened.GetChunk(ChunkKind::Program)), slots[0].values)) << "bank " << bank;
  }
  std::printf("stored banks restored: %d (%d slots each)\n", kBanks, mSlotCount);
}

}  // namespace
