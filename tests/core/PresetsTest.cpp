// Preset slots, factory presets, user presets and the bank records of the bank chunk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestPlug.h"
#include "core/IChunkFormat.h"

namespace {

using testplug::RecordingEditor;
using testplug::TestPlug;

std::vector<uint8_t> Bytes(const IChunkBuffer& chunk) {
  return std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size());
}

// Decodes the slot's chunk as consecutive doubles. The break is needed because a failed read
// returns a negative position, which would still satisfy the loop condition; a tail shorter than 8
// bytes is therefore dropped.
std::vector<double> StoredValues(const IPresetSlot& slot) {
  std::vector<double> values;
  for (int position = 0; position < slot.chunk.Size();) {
    double value = 0;
    position = slot.chunk.GetDouble(&value, position);
    if (position < 0) break;
    values.push_back(value);
  }
  return values;
}

std::vector<double> CurrentValues(const IPlugBase& plug) {
  std::vector<double> values;
  for (int i = 0; i < plug.ParameterCount(); ++i) values.push_back(plug.Parameter(i)->Value());
  return values;
}

TEST(Presets, FillPresetsInitialisesFreeSlotsOnly) {
  TestPlug plug;
  ASSERT_TRUE(plug.MakePresetFromValues("Factory", {{0, 1.0}}));
  // The count is of slots to fill, not an end index: slot 0 is taken by the factory preset, so 1
  // and 2 get the name and 3 stays free.
  ASSERT_TRUE(plug.FillPresets("Mine", 2));
  EXPECT_STREQ(plug.PresetName(1), "Mine");
  EXPECT_STREQ(plug.PresetName(2), "Mine");
  EXPECT_FALSE(plug.Preset(3)->initialised);

  // A null name becomes "Empty". Only 125 slots are still free, and asking for 500 fills those and
  // succeeds.
  ASSERT_TRUE(plug.FillPresets(nullptr, 500));
  EXPECT_STREQ(plug.PresetName(0), "Factory");
  for (int i = 3; i < 128; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(plug.Preset(i)->initialised);
    EXPECT_STREQ(plug.PresetName(i), "Empty");
    EXPECT_EQ(StoredValues(*plug.Preset(i)), CurrentValues(plug));
  }
  EXPECT_EQ(CurrentValues(plug)[0], 0.2) << "filling never changes a parameter";
  EXPECT_TRUE(plug.FillPresets("More", 1)) << "nothing left to fill";
  // Indices outside 0 to 127 give an empty string, so callers need no null check.
  EXPECT_STREQ(plug.PresetName(-1), "");
  EXPECT_STREQ(plug.PresetName(128), "");
}

TEST(Presets, MakePresetFromValuesFillsTheGapsWithCurrentValues) {
  TestPlug plug;
  // Moved off its default of 0.5, so the check at the end shows that gaps take the current value
  // and not the default.
  plug.Parameter(21)->Assign(1.5);
  std::vector<IPresetValue> unused;
  // The list is deliberately untidy: index 0 comes twice, and -1 and 22 lie outside the 22
  // parameters. Indices 20 and 21 are left out.
  ASSERT_TRUE(plug.MakePresetFromValues(
      "Twenty", {{0, 0.35}, {1, 0.1}, {2, 3.0}, {3, 0.0}, {4, 2.0}, {5, 6},  {6, 0.7},
                 {7, 0.1},  {8, 2},   {9, 0.5}, {10, 1.0}, {11, 20}, {12, 30}, {13, 3},
                 {14, 0.5}, {15, 0.1}, {16, 2.0}, {17, 0.5}, {18, 0.8}, {0, 0.4}, {19, 4}, {-1, 9}, {22, 9}}));
  const IPresetSlot& slot = *plug.Preset(0);
  EXPECT_TRUE(slot.initialised);
  EXPECT_STREQ(slot.name, "Twenty");
  const std::vector<double> values = StoredValues(slot);
  // The entries for -1 and 22 are ignored, so the state keeps its fixed length.
  ASSERT_EQ(values.size(), 22u);
  EXPECT_EQ(values[0], 0.4) << "a later entry for an index wins";
  EXPECT_EQ(values[8], 2.0);
  EXPECT_EQ(values[20], 1.0) << "not named: the current value";
  EXPECT_EQ(values[21], 1.5);
  EXPECT_EQ(plug.Parameter(0)->Value(), 0.2) << "making a preset never changes a parameter";
}

// Index 20 has the range 0 to 2. The slot holds 5.0 unchanged and the parameter gets 2.0, so
// values in a slot must not be taken as already within range.
TEST(Presets, FactoryValuesAreStoredAsGivenAndLimitedWhenLoaded) {
  TestPlug plug;
  ASSERT_TRUE(plug.MakePresetFromValues("Loud", {{20, 5.0}}));
  EXPECT_EQ(StoredValues(*plug.Preset(0))[20], 5.0);
  ASSERT_TRUE(plug.LoadPreset(0));
  EXPECT_EQ(plug.Parameter(20)->Value(), 2.0);
}

// When no slot is free the call fails and overwrites none of the existing presets.
TEST(Presets, MakePresetFromValuesNeedsAFreeSlot) {
  TestPlug plug;
  ASSERT_TRUE(plug.FillPresets(nullptr, 128));
  EXPECT_FALSE(plug.MakePresetFromValues("Late", {{0, 1.0}}));
  for (int i = 0; i < 128; ++i) EXPECT_STREQ(plug.PresetName(i), "Empty");
}

TEST(Presets, LoadingAFreeSlotMakesANumberedUserPreset) {
  TestPlug plug;
  // The plugin owns the editor once it is attached, so the test does not delete it.
  auto* editor = new RecordingEditor;
  plug.AttachEditor(editor);
  // Drops whatever attaching showed, so that the count of 22 below belongs to the load alone.
  editor->shown.clear();
  plug.Parameter(0)->Assign(1.25);

  // Loading a free slot runs the other way round from a normal load: the current values go into
  // the slot, which then gets a name and becomes current.
  ASSERT_TRUE(plug.LoadPreset(5));
  EXPECT_STREQ(plug.PresetName(5), "user preset 1");
  EXPECT_TRUE(plug.Preset(5)->initialised);
  EXPECT_EQ(StoredValues(*plug.Preset(5)), CurrentValues(plug));
  EXPECT_EQ(plug.CurrentPresetIndex(), 5);
  EXPECT_EQ(plug.presetListChanges, 1);
  EXPECT_EQ(editor->shown.size(), 22u) << "the editor shows the loaded values";

  ASSERT_TRUE(plug.LoadPreset(9));
  EXPECT_STREQ(plug.PresetName(9), "user preset 2");
  // Names are counted wherever "user preset" appears in them.
  std::strcpy(plug.Preset(0)->name, "my user preset");
  // Three names now contain the text, those of slots 5, 9 and 0, so the next number is 4. Slot 0
  // counts although it was never initialised.
  ASSERT_TRUE(plug.LoadPreset(1));
  EXPECT_STREQ(plug.PresetName(1), "user preset 4");
}

TEST(Presets, LoadingAnInitialisedSlotRestoresItsValues) {
  TestPlug plug;
  ASSERT_TRUE(plug.MakePresetFromValues("Short", {{0, 0.05}, {8, 1}}));
  ASSERT_TRUE(plug.LoadPreset(0));
  EXPECT_EQ(plug.Parameter(0)->Value(), 0.05);
  EXPECT_EQ(plug.Parameter(8)->Value(), 1.0);
  // One load announces all 22 parameters, not just the two that the preset names.
  EXPECT_EQ(plug.changed.size(), 22u);

  const struct {
    int index;
  } outside[] = {{-1}, {128}};
  for (const auto& c : outside) {
    SCOPED_TRACE(c.index);
    // A refused index changes nothing: slot 0 stays current.
    EXPECT_FALSE(plug.LoadPreset(c.index));
    EXPECT_EQ(plug.CurrentPresetIndex(), 0);
  }

  // A slot whose chunk cannot be read is not made current.
  plug.Preset(3)->initialised = true;
  // Setting the flag by hand leaves the chunk empty, so there are no values to load.
  EXPECT_FALSE(plug.LoadPreset(3));
  EXPECT_EQ(plug.CurrentPresetIndex(), 0);
}

TEST(Presets, ModifyCurrentPresetStoresValuesAndRenames) {
  TestPlug plug;
  ASSERT_TRUE(plug.FillPresets(nullptr, 128));
  ASSERT_TRUE(plug.LoadPreset(2));
  plug.Parameter(6)->Assign(-0.25);

  // A null name stores the values and keeps the name; the empty name further down does the same.
  ASSERT_TRUE(plug.ModifyCurrentPreset(nullptr));
  EXPECT_STREQ(plug.PresetName(2), "Empty");
  EXPECT_EQ(StoredValues(*plug.Preset(2)), CurrentValues(plug));

  ASSERT_TRUE(plug.ModifyCurrentPreset(""));
  EXPECT_STREQ(plug.PresetName(2), "Empty");
  const std::string longName(300, 'L');
  ASSERT_TRUE(plug.ModifyCurrentPreset(longName.c_str()));
  // The name field holds 255 characters and a terminator, so 45 of the 300 are cut off.
  EXPECT_EQ(std::string(plug.PresetName(2)), longName.substr(0, 255));
  // Three stores into one slot still leave a single state of 176 bytes: each replaces the chunk's
  // content instead of appending to it.
  EXPECT_EQ(plug.Preset(2)->chunk.Size(), 176);
}

// Builds a bank chunk the way it is stored, header first, so the slot records start at byte 8.
IChunkBuffer Bank(TestPlug& plug) {
  IChunkBuffer chunk;
  EXPECT_TRUE(WriteChunkHeader(chunk));
  EXPECT_TRUE(plug.SerializePresets(chunk));
  return chunk;
}

TEST(Presets, BankRecordIsNameFlagAndState) {
  TestPlug plug;
  ASSERT_TRUE(plug.FillPresets("-", 128));
  const IChunkBuffer chunk = Bank(plug);
  // One record is a 4-byte name length, the single character "-", the flag byte and 176 bytes of
  // state: 182 in all.
  ASSERT_EQ(chunk.Size(), 8 + 128 * 182);
  for (int slot = 0; slot < 128; ++slot) {
    SCOPED_TRACE(slot);
    const uint8_t* record = chunk.Data() + 8 + slot * 182;
    EXPECT_EQ(std::vector<uint8_t>(record, record + 6), (std::vector<uint8_t>{1, 0, 0, 0, '-', 1}));
    EXPECT_EQ(std::memcmp(record + 6, plug.Preset(slot)->chunk.Data(), 176), 0);
  }

  TestPlug fresh;
  IChunkBuffer free;
  ASSERT_TRUE(fresh.SerializePresets(free));
  // A free slot takes 4 bytes of length, 5 of name and 1 of flag. Records thus vary in size, and a
  // reader must walk them in order.
  ASSERT_EQ(free.Size(), 128 * 10) << "a free slot: name \"empty\" and flag, no state";
  EXPECT_EQ(std::vector<uint8_t>(free.Data(), free.Data() + 10),
            (std::vector<uint8_t>{5, 0, 0, 0, 'e', 'm', 'p', 't', 'y', 0}));
}

TEST(Presets, BankRoundTripRestoresNamesAndValues) {
  TestPlug plug;
  ASSERT_TRUE(plug.MakePresetFromValues("Slapback", {{0, 0.08}, {6, 0.1}}));
  ASSERT_TRUE(plug.MakePresetFromValues("Ping", {{8, 1}, {0, 0.3}}));
  ASSERT_TRUE(plug.FillPresets(nullptr, 128));
  const IChunkBuffer chunk = Bank(plug);

  TestPlug other;
  auto* editor = new RecordingEditor;
  other.AttachEditor(editor);
  int position = 0;
  ASSERT_EQ(ReadChunkHeader(chunk, &position), kChunkVersion);
  // Ending exactly at the chunk's size shows that the 128 records were read whole, with nothing
  // left over.
  EXPECT_EQ(other.UnserializePresets(chunk, position), chunk.Size());
  for (int i = 0; i < 128; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(other.PresetName(i), plug.PresetName(i));
    EXPECT_TRUE(other.Preset(i)->initialised);
    EXPECT_EQ(Bytes(other.Preset(i)->chunk), Bytes(plug.Preset(i)->chunk));
  }
  EXPECT_EQ(other.Parameter(0)->Value(), 0.08) << "the current preset is loaded at the end";
  EXPECT_EQ(other.CurrentPresetIndex(), 0);
  // Writing the restored bank again must give identical bytes, which also covers what the checks
  // above do not look at.
  EXPECT_EQ(Bytes(Bank(other)), Bytes(chunk));
}

// Builds a bank body slot by slot, as a host might hand it in.
struct BankWriter {
  IChunkBuffer chunk;
  // Adds one record without checking that it makes sense. The flag and the values are independent,
  // so a record can claim to be initialised and carry too few values; the name goes in by length
  // and may contain zeros.
  void Record(const std::string& name, bool initialised, const std::vector<double>& values = {}) {
    EXPECT_TRUE(chunk.PutText(name.data(), static_cast<int>(name.size())));
    EXPECT_TRUE(chunk.PutByte(initialised ? 1 : 0));
    for (double value : values) EXPECT_TRUE(chunk.PutDouble(value));
  }
};

std::vector<double> Defaults() {
  std::vector<double> values;
  for (const auto& row : testplug::kParams) values.push_back(row.def);
  return values;
}

TEST(Presets, BankNamesAreCutAtTheirFirstZeroAndTo255Bytes) {
  BankWriter bank;
  // The explicit length of 8 keeps the zero and the tail in the string. The reader shows just
  // "Dub" but must step over the 8 bytes, or it would look for the flag in the wrong place.
  bank.Record(std::string("Dub\0tail", 8), true, Defaults());
  bank.Record(std::string(300, 'N'), true, Defaults());
  TestPlug plug;
  EXPECT_EQ(plug.UnserializePresets(bank.chunk, 0), -1) << "a bank of two records is short";
  EXPECT_STREQ(plug.PresetName(0), "Dub");
  EXPECT_EQ(std::string(plug.PresetName(1)), std::string(255, 'N'));
  EXPECT_FALSE(plug.Preset(2)->initialised);
  EXPECT_STREQ(plug.PresetName(3), "empty") << "slots after the failure keep theirs";
}

TEST(Presets, BadBankRecordsStopTheReaderWithoutHarm) {
  std::vector<double> moved = Defaults();
  moved[0] = 1.5;
  // Ten of the 22 values, so the state breaks off after 80 bytes.
  const std::vector<double> tooFew(moved.begin(), moved.begin() + 10);

  BankWriter negative;
  negative.Record("First", true, moved);
  EXPECT_TRUE(negative.chunk.PutInt32(-6));  // a length that would move the reader back

  BankWriter huge;
  huge.Record("First", true, moved);
  // The largest 32-bit length: added to a read position it would overflow, so it has to be refused
  // before such a sum.
  EXPECT_TRUE(huge.chunk.PutInt32(0x7FFFFFFF));

  BankWriter noFlag;
  noFlag.Record("First", true, moved);
  // The name is whole, but the chunk ends where its flag byte would be.
  EXPECT_TRUE(noFlag.chunk.PutText("Second", 6));

  BankWriter shortState;
  shortState.Record("First", true, moved);
  shortState.Record("Second", true, tooFew);

  // What slot 1 is called afterwards depends on how far its record was read: a negative length
  // leaves it nameless, a length past the end gives it the name of the record before, and a later
  // failure leaves its own name in place.
  const struct {
    const char* what;
    const IChunkBuffer* chunk;
    const char* secondName;
  } cases[] = {
      {"negative name length", &negative.chunk, ""},
      {"name length past the end", &huge.chunk, "First"},
      {"flag missing", &noFlag.chunk, "Second"},
      {"state cut short", &shortState.chunk, "Second"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlug plug;
    EXPECT_EQ(plug.UnserializePresets(*c.chunk, 0), -1);
    EXPECT_STREQ(plug.PresetName(0), "First");
    EXPECT_EQ(StoredValues(*plug.Preset(0)), moved) << "what was read before stays";
    EXPECT_STREQ(plug.PresetName(1), c.secondName);
    EXPECT_FALSE(plug.Preset(1)->initialised) << "a free slot without whole values stays free";
    EXPECT_STREQ(plug.PresetName(2), "empty");
    EXPECT_FALSE(plug.Preset(2)->initialised);
    EXPECT_EQ(plug.Parameter(0)->Value(), 1.5) << "the current preset (slot 0) is loaded at the end";
  }
}

TEST(Presets, SlotMarkedFreeInABankIsEmptied) {
  TestPlug plug;
  ASSERT_TRUE(plug.FillPresets(nullptr, 128));
  BankWriter bank;
  bank.Record("Kept", true, Defaults());
  bank.Record("Free", false);
  // Two records make a short bank, so the call fails in the end; the result is not checked because
  // the slots read before that are what counts here.
  plug.UnserializePresets(bank.chunk, 0);
  EXPECT_FALSE(plug.Preset(1)->initialised);
  // The state from the earlier fill must go as well, not just the flag.
  EXPECT_EQ(plug.Preset(1)->chunk.Size(), 0);

  // Differs from the default 0.2 that the old state held, so leftover values would show up in the
  // last comparison.
  plug.Parameter(0)->Assign(0.7);
  ASSERT_TRUE(plug.LoadPreset(1));
  EXPECT_STREQ(plug.PresetName(1), "user preset 1");
  EXPECT_EQ(StoredValues(*plug.Preset(1)), CurrentValues(plug)) << "no stale bytes before them";
}

}  // namespace
