// The versioned state blob: what one instance writes another restores exactly, a later version's
// blob loads what this one knows, and nothing that is not a whole blob changes anything.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/IChunkBuffer.h"
#include "core/IPlugBase.h"
#include "core/IStateBlob.h"

namespace {

constexpr int kParameters = 3;
constexpr int kSlots = 4;

// A small plug-in of its own: three parameters (one with value texts) and four slots.
class BlobPlug : public IPlugBase {
public:
  BlobPlug() : IPlugBase(IPlugIdentity{"Blob", "", "Veskaro", 1, 2, 0x10000, "2-2", kParameters, kSlots}) {
    Parameter(0)->Define("Time", "s", 0.25, 0.001, 2.0, 0.01, 2.0);
    Parameter(1)->SetKind(IParameterKind::Enumerated);
    Parameter(1)->Define("Mode", "", 0.0, 0.0, 2.0, 1.0, 1.0);
    Parameter(2)->Define("Gain", "", 1.0, 0.0, 2.0, 0.01, 1.0);
    FillPresets("Empty", kSlots);
  }
  void ParameterChanged(int index) override { changed.push_back(index); }
  std::vector<int> changed;
};

std::vector<double> ValuesOf(const BlobPlug& plug) {
  std::vector<double> values;
  for (int i = 0; i < kParameters; ++i) values.push_back(plug.Parameter(i)->Value());
  return values;
}

// An instance whose slots, program and values all differ from a fresh one's.
void MakeUnusual(BlobPlug& plug) {
  plug.Parameter(0)->Assign(0.123456789012345);
  plug.Parameter(1)->Assign(2.0);
  ASSERT_TRUE(plug.ModifyCurrentPreset("First of mine"));
  ASSERT_TRUE(plug.LoadPreset(2));
  plug.Parameter(2)->Assign(1.0 / 3.0);
  ASSERT_TRUE(plug.ModifyCurrentPreset("Third"));
  plug.Parameter(0)->Assign(1.7320508075688772);  // edited after storing: the slot keeps its own
}

IChunkBuffer BlobOf(BlobPlug& plug, const IStateBlob& blob = IStateBlob()) {
  IChunkBuffer chunk;
  EXPECT_TRUE(blob.Write(plug, chunk));
  return chunk;
}

IChunkBuffer Bytes(const std::vector<uint8_t>& bytes) {
  IChunkBuffer chunk;
  EXPECT_TRUE(chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size())));
  return chunk;
}

std::vector<uint8_t> BytesOf(const IChunkBuffer& chunk) { return {chunk.Data(), chunk.Data() + chunk.Size()}; }

void PutInt32(std::vector<uint8_t>& bytes, int32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

int32_t Int32At(const std::vector<uint8_t>& bytes, std::size_t at) {
  int32_t value;
  std::memcpy(&value, &bytes[at], sizeof value);
  return value;
}

}  // namespace

TEST(StateBlob, AnotherInstanceRestoresEverySlotTheProgramTheValuesAndTheExtrasExactly) {
  BlobPlug saved;
  MakeUnusual(saved);
  IStateBlob written;
  written.SetExtra("bypass", 1.0);
  written.SetExtra("scale", 1.5);
  const IChunkBuffer chunk = BlobOf(saved, written);

  BlobPlug restored;
  IStateBlob read;
  ASSERT_TRUE(read.Read(restored, chunk));
  EXPECT_EQ(ValuesOf(restored), ValuesOf(saved));
  EXPECT_EQ(restored.CurrentPresetIndex(), 2);
  for (int i = 0; i < kSlots; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(restored.PresetName(i), saved.PresetName(i));
    EXPECT_EQ(BytesOf(restored.Preset(i)->chunk), BytesOf(saved.Preset(i)->chunk));
  }
  double value = 0.0;
  ASSERT_TRUE(read.Extra("scale", &value));
  EXPECT_EQ(value, 1.5);
  EXPECT_FALSE(read.Extra("unknown", &value));
  EXPECT_EQ(restored.changed.size() % kParameters, 0u) << "every parameter is notified";
  EXPECT_FALSE(restored.changed.empty());
  // The restored instance writes the same blob again.
  EXPECT_EQ(BytesOf(BlobOf(restored, read)), BytesOf(chunk));
}

TEST(StateBlob, ALaterVersionsBlobWithASectionOfItsOwnLoadsWhatThisVersionKnows) {
  BlobPlug saved;
  MakeUnusual(saved);
  std::vector<uint8_t> bytes = BytesOf(BlobOf(saved));
  bytes[4] = 7;  // version 7
  // A section this version does not know, at the end of the declared sections.
  const std::vector<uint8_t> unknown{'N', 'E', 'W', 'S', 3, 0, 0, 0, 1, 2, 3};
  bytes.insert(bytes.end(), unknown.begin(), unknown.end());
  const int32_t length = Int32At(bytes, 8) + static_cast<int32_t>(unknown.size());
  std::memcpy(&bytes[8], &length, sizeof length);

  BlobPlug restored;
  IStateBlob read;
  ASSERT_TRUE(read.Read(restored, Bytes(bytes)));
  EXPECT_EQ(ValuesOf(restored), ValuesOf(saved));
  EXPECT_EQ(restored.CurrentPresetIndex(), 2);
}

TEST(StateBlob, ValuesTheBlobLacksKeepTheirsAndValuesItHasBeyondTheTableAreIgnored) {
  for (const int32_t count : {1, 5}) {
    SCOPED_TRACE(count);
    std::vector<uint8_t> values;
    PutInt32(values, count);
    for (int i = 0; i < count; ++i) {
      const double value = 0.5 + i;
      const auto* raw = reinterpret_cast<const uint8_t*>(&value);
      values.insert(values.end(), raw, raw + sizeof value);
    }
    std::vector<uint8_t> bytes{'t', 's', 'D', 'T', 1, 0, 0, 0};
    PutInt32(bytes, static_cast<int32_t>(values.size() + 8));
    bytes.insert(bytes.end(), {'S', 'L', 'A', 'V'});
    PutInt32(bytes, static_cast<int32_t>(values.size()));
    bytes.insert(bytes.end(), values.begin(), values.end());

    BlobPlug restored;
    IStateBlob read;
    ASSERT_TRUE(read.Read(restored, Bytes(bytes)));
    EXPECT_EQ(restored.Parameter(0)->Value(), 0.5);
    EXPECT_EQ(restored.Parameter(1)->Value(), count > 1 ? 1.5 : 0.0) << "limited to the range when set";
    EXPECT_EQ(restored.Parameter(2)->Value(), count > 2 ? 2.0 : 1.0);
  }
}

TEST(StateBlob, NothingButAWholeBlobChangesTheStateInEffect) {
  BlobPlug saved;
  MakeUnusual(saved);
  const std::vector<uint8_t> whole = BytesOf(BlobOf(saved));

  std::vector<std::vector<uint8_t>> broken;
  for (std::size_t size = 0; size < whole.size(); ++size) broken.emplace_back(whole.begin(), whole.begin() + size);
  std::vector<uint8_t> otherMagic = whole;
  otherMagic[0] = 'X';
  broken.push_back(otherMagic);
  std::vector<uint8_t> versionZero = whole;
  versionZero[4] = 0;
  broken.push_back(versionZero);
  std::vector<uint8_t> programOutside = whole;
  // The program section follows the bank: find its tag and point it past the slots.
  for (std::size_t at = 12; at + 12 <= programOutside.size(); ++at) {
    if (std::memcmp(&programOutside[at], "GORP", 4) == 0) programOutside[at + 8] = kSlots;
  }
  broken.push_back(programOutside);
  std::vector<uint8_t> hugeSlots = whole;
  // The bank's values per slot (after its tag, size and slot count): more than the section holds.
  hugeSlots[24] = hugeSlots[25] = hugeSlots[26] = 0xff;
  hugeSlots[27] = 0x7f;
  broken.push_back(hugeSlots);
  std::vector<uint8_t> hugeSection = whole;
  hugeSection[16] = 0xff;  // the first section's size
  hugeSection[17] = 0xff;
  broken.push_back(hugeSection);

  for (std::size_t i = 0; i < broken.size(); ++i) {
    SCOPED_TRACE(i);
    BlobPlug target;
    target.Parameter(2)->Assign(0.75);
    IStateBlob read;
    read.SetExtra("kept", 2.0);
    EXPECT_FALSE(read.Read(target, Bytes(broken[i])));
    EXPECT_EQ(target.Parameter(2)->Value(), 0.75);
    EXPECT_STREQ(target.PresetName(0), "Empty");
    EXPECT_TRUE(target.changed.empty());
    double kept = 0.0;
    EXPECT_TRUE(read.Extra("kept", &kept));
  }
}
