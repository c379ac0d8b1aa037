// The dispatcher as a host uses it: texts, programs, state chunks, capabilities, pins and speakers,
// processing set-up and the requests that answer 0.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPlugVST.h"
#include "core/IChunkFormat.h"

namespace vsttest {
namespace {

using testplug::kChoice;
using testplug::kCurved;
using testplug::kFourChoices;
using testplug::kLabelled;
using testplug::kLast;
using testplug::kLongName;
using testplug::kRaisedFloor;
using testplug::kWhole;

// Not zero, so a buffer nobody wrote to holds no terminator. Four of these bytes read as
// 0x7F7F7F7F in a 32-bit field, the value the pin test expects where nothing was written.
constexpr unsigned char kUntouched = 0x7F;

// A host's text buffer, pre-filled so that writes past the terminating zero show.
struct HostText {
  // Fills the whole array, so a terminator found later must have come from the dispatcher.
  HostText() { std::memset(bytes, kUntouched, sizeof bytes); }
  // The search for the zero stops at the end of the array, so a buffer left without a terminator
  // gives 256 characters instead of reading on.
  std::string Text() const { return std::string(bytes, strnlen(bytes, sizeof bytes)); }
  // True when nothing was written after the terminating zero.
  bool NothingPastZero() const {
    // With "Last" the zero sits at 4, so bytes 5 to 255 must still be 0x7F. Without any zero, end
    // is 256, the loop does not run and the final comparison answers false.
    const std::size_t end = strnlen(bytes, sizeof bytes);
    for (std::size_t i = end + 1; i < sizeof bytes; ++i) {
      if (static_cast<unsigned char>(bytes[i]) != kUntouched) return false;
    }
    return end < sizeof bytes;
  }
  char bytes[256];
};

using DispatcherTest = HostedPlugTest;

TEST_F(DispatcherTest, ParameterTextsAreCopiedWithTheirZeroAndNothingMore) {
  // The display cases below depend on this value: 1 is shown as "Green", while kCurved keeps its
  // default 0.2 and shows as "0.20".
  plug->Parameter(kChoice)->Assign(1);
  struct Case {
    VstInt32 opcode;
    int index;
    const char* expected;
  };
  const Case cases[] = {
      {effGetParamName, kLongName, "A long parameter name"},
      {effGetParamName, kLast, "Last"},
      {effGetParamLabel, kLabelled, "hz"},
      {effGetParamLabel, kChoice, ""},  // a display text stands for the value
      {effGetParamDisplay, kCurved, "0.20"},
      {effGetParamDisplay, kChoice, "Green"},
      {effGetParamDisplay, kWhole, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("opcode ") + std::to_string(c.opcode) + " index " + std::to_string(c.index));
    // A new buffer for each case, so the text of the case before cannot pass for a fresh answer.
    HostText text;
    // These requests answer 0 even when they wrote a text, so only the buffer tells success from
    // refusal.
    EXPECT_EQ(Dispatch(c.opcode, c.index, 0, text.bytes), 0);
    EXPECT_EQ(text.Text(), c.expected);
    EXPECT_TRUE(text.NothingPastZero());
  }
}

TEST_F(DispatcherTest, ParameterTextRequestsOutsideTheTableOrWithoutBufferDoNothing) {
  for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
    // The table has 22 parameters, 0 to 21, so 22 is the first index past it.
    for (int index : {-1, 22, 1000}) {
      SCOPED_TRACE(std::to_string(opcode) + " at " + std::to_string(index));
      HostText text;
      EXPECT_EQ(Dispatch(opcode, index, 0, text.bytes), 0);
      // Not even a terminator is written for a refused index. A host that shows the buffer anyway
      // sees its own old content.
      EXPECT_EQ(static_cast<unsigned char>(text.bytes[0]), kUntouched);
    }
    // Index 0 is valid, so the missing buffer alone must stop the request.
    EXPECT_EQ(Dispatch(opcode, 0, 0, nullptr), 0);
  }
}

TEST_F(DispatcherTest, DisplayTextsLongerThanTheirFieldAreCutTo31Characters) {
  // The vendor-specific display request formats any normalised value; this one prints 41 digits.
  HostText text;
  // The index argument carries the inner request, the value argument the parameter and the float
  // the normalised value.
  EXPECT_EQ(Dispatch(effVendorSpecific, effGetParamDisplay, kCurved, text.bytes, 1e20f), 0xBEEF);
  // 31 characters and the terminator make 32 bytes, so a long text is cut and still ends in a
  // zero.
  EXPECT_EQ(text.Text().size(), 31u);
  EXPECT_TRUE(text.NothingPastZero());
}

TEST_F(DispatcherTest, IdentityTextsAreBoundedTo64Bytes) {
  const std::string longName(100, 'n');
  IPlugIdentity identity = testplug::DelayIdentity();
  identity.effectName = longName.c_str();
  identity.vendorName = "Veskaro";
  bool longDestroyed = false;
  // Destroyed through effClose at the end of the test, not with delete. The flag is a local of the
  // test, so it can be read once the plug-in is gone.
  auto* longPlug = new TestPlugVST(identity, &longDestroyed);
  AEffect* longEffect = longPlug->Effect();
  struct Case {
    VstInt32 opcode;
    std::string expected;
  };
  // 63 characters and the zero fill 64 bytes. The product string of this identity is empty, yet
  // the request still answers 1.
  const Case cases[] = {
      {effGetEffectName, std::string(63, 'n')},
      {effGetVendorString, "Veskaro"},
      {effGetProductString, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    HostText text;
    // Goes straight to this second plug-in's record, because the fixture's Dispatch talks to the
    // fixture's own plug-in. Unlike the parameter texts, these requests answer 1 when they wrote
    // something.
    EXPECT_EQ(longEffect->dispatcher(longEffect, c.opcode, 0, 0, text.bytes, 0.f), 1);
    EXPECT_EQ(text.Text(), c.expected);
    EXPECT_TRUE(text.NothingPastZero());
    EXPECT_EQ(longEffect->dispatcher(longEffect, c.opcode, 0, 0, nullptr, 0.f), 0);
  }
  // Ends the life of longPlug and of its record, so neither may be used after this line.
  longEffect->dispatcher(longEffect, effClose, 0, 0, nullptr, 0.f);
  EXPECT_TRUE(longDestroyed);
}

TEST_F(DispatcherTest, ProgramNamesAreBoundedTo24Characters) {
  const std::string longName = "A program name of forty characters long!";
  ASSERT_EQ(longName.size(), 40u);
  EXPECT_EQ(Dispatch(effSetProgramName, 0, 0, const_cast<char*>(longName.c_str())), 0);
  EXPECT_EQ(plug->PresetName(0), longName);  // the slot keeps the whole name

  HostText current;
  Dispatch(effGetProgramName, 0, 0, current.bytes);
  // The 24 limits the characters, not the bytes: the zero follows at index 24, so a host needs
  // room for 25 bytes.
  EXPECT_EQ(current.Text(), longName.substr(0, 24));
  EXPECT_TRUE(current.NothingPastZero());

  HostText indexed;
  // The slot comes from the index argument. The value is -1 here and 0 in the next test, and the
  // answer for a valid slot is 1 both times.
  EXPECT_EQ(Dispatch(effGetProgramNameIndexed, 0, -1, indexed.bytes), 1);
  EXPECT_EQ(indexed.Text(), longName.substr(0, 24));
  EXPECT_TRUE(indexed.NothingPastZero());
}

TEST_F(DispatcherTest, IndexedProgramNamesOutsideTheSlotsAreEmpty) {
  // There are 128 slots, 0 to 127, so 128 is the first index past the end.
  for (VstInt32 index : {-1, 128, 200}) {
    SCOPED_TRACE(index);
    HostText text;
    EXPECT_EQ(Dispatch(effGetProgramNameIndexed, index, 0, text.bytes), 0);
    // Unlike the parameter texts, a refused request does write here: the buffer was filled with
    // non-zero bytes, so an empty text means that a terminator was put at its start.
    EXPECT_EQ(text.Text(), "");
  }
  HostText text;
  EXPECT_EQ(Dispatch(effGetProgramNameIndexed, 5, 0, text.bytes), 1);
  // Slot 5 was not renamed, so it gives the name a fresh slot carries.
  EXPECT_EQ(text.Text(), "Empty");
}

TEST_F(DispatcherTest, RenamingAProgramStoresTheCurrentValuesAndAnEmptyNameKeepsTheOld) {
  // The normalised 1.0 becomes 2.0, the top of this parameter's range. It must be set before the
  // renaming, which copies the current values into the slot.
  effect->setParameter(effect, kLast, 1.0f);
  Dispatch(effSetProgramName, 0, 0, const_cast<char*>("Bright"));
  // Neither an empty name nor a null pointer may replace "Bright".
  Dispatch(effSetProgramName, 0, 0, const_cast<char*>(""));
  EXPECT_EQ(Dispatch(effSetProgramName, 0, 0, nullptr), 0);
  EXPECT_STREQ(plug->PresetName(0), "Bright");
  // Moves the live value away from the stored one. Without this the check after LoadPreset would
  // pass even if nothing had been loaded.
  effect->setParameter(effect, kLast, 0.0f);
  plug->LoadPreset(0);
  EXPECT_EQ(plug->Parameter(kLast)->Value(), 2.0);
}

TEST_F(DispatcherTest, SetProgramStoresTheCurrentValuesBeforeLoadingAnother) {
  effect->setParameter(effect, kLast, 1.0f);  // 2.0 in program 0
  // Two steps in a fixed order: the live values go into slot 0, then slot 3 is loaded. The other
  // way round, the 2.0 would be overwritten before it was kept.
  Dispatch(effSetProgram, 0, 3);
  EXPECT_EQ(Dispatch(effGetProgram), 3);
  EXPECT_EQ(plug->Parameter(kLast)->Value(), 0.5);  // program 3 holds the defaults
  // This 0.0 is a live value of program 3. The next switch stores it there, and the last check
  // finds it again.
  effect->setParameter(effect, kLast, 0.0f);
  Dispatch(effSetProgram, 0, 0);
  EXPECT_EQ(plug->Parameter(kLast)->Value(), 2.0);
  Dispatch(effSetProgram, 0, 3);
  EXPECT_EQ(plug->Parameter(kLast)->Value(), 0.0);
}

TEST_F(DispatcherTest, SetProgramOutsideTheSlotsKeepsTheCurrentProgram) {
  for (VstIntPtr index : {VstIntPtr{-1}, VstIntPtr{128}, VstIntPtr{INT32_MAX}}) {
    SCOPED_TRACE(index);
    Dispatch(effSetProgram, 0, index);
    // A refused index is not moved to the nearest slot: neither -1 nor 128 changes the current
    // program.
    EXPECT_EQ(Dispatch(effGetProgram), 0);
  }
}

// ---- State chunks ----

std::vector<uint8_t> ChunkBytes(AEffect* effect, VstInt32 index) {
  // The index selects the kind of chunk: 0 asks for the bank, 1 for the current program. The
  // plug-in answers with a size and the address of its own memory.
  void* data = nullptr;
  const VstIntPtr size = effect->dispatcher(effect, effGetChunk, index, 0, &data, 0.f);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Copied out, so the bytes stay as they were when a later request makes the plug-in build
  // another chunk.
  return std::vector<uint8_t>(bytes, bytes + size);
}

// The size is passed apart from the vector, so a test can announce another length than the vector
// has. A size larger than the vector is only usable where the dispatcher must refuse it before
// reading.
VstIntPtr SetChunk(AEffect* effect, VstInt32 index, const std::vector<uint8_t>& bytes, VstIntPtr size) {
  return effect->dispatcher(effect, effSetChunk, index, size, const_cast<uint8_t*>(bytes.data()), 0.f);
}

TEST_F(DispatcherTest, ProgramChunkOfAFreshInstanceIs184BytesOfHeaderAndValues) {
  const std::vector<uint8_t> chunk = ChunkBytes(effect, 1);
  // 8 header bytes and 22 doubles of 8 bytes: 8 + 176 = 184.
  ASSERT_EQ(chunk.size(), 184u);
  const std::vector<uint8_t> header(chunk.begin(), chunk.begin() + 8);
  EXPECT_EQ(header, (std::vector<uint8_t>{0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));
  // 0.2 ("Curved") first, 0.5 ("Last") last, as little-endian doubles.
  const std::vector<uint8_t> first(chunk.begin() + 8, chunk.begin() + 16);
  EXPECT_EQ(first, (std::vector<uint8_t>{0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xC9, 0x3F}));
  const std::vector<uint8_t> last(chunk.end() - 8, chunk.end());
  EXPECT_EQ(last, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
  for (int i = 0; i < 22; ++i) {
    double value = 0;
    // Parameter i starts at 8 + 8 * i, so the last one, 21, starts at 176 and ends at 184. The
    // copy takes the bytes in the machine's own order, which has to be little-endian to match the
    // chunk.
    std::memcpy(&value, chunk.data() + 8 + 8 * i, sizeof value);
    EXPECT_EQ(value, plug->Parameter(i)->Value()) << "parameter " << i;
  }
}

TEST_F(DispatcherTest, ProgramChunkRoundTripRestoresEveryValue) {
  // Runs from 0.25 to 0.67, inside the normalised range, with a different input for each index so
  // that values restored to the wrong place can show.
  for (int i = 0; i < 22; ++i) effect->setParameter(effect, i, 0.25f + 0.02f * i);
  std::vector<double> saved;
  for (int i = 0; i < 22; ++i) saved.push_back(plug->Parameter(i)->Value());
  const std::vector<uint8_t> chunk = ChunkBytes(effect, 1);
  // Overwrites the saved state, so the values compared below can only have come out of the chunk.
  for (int i = 0; i < 22; ++i) effect->setParameter(effect, i, 0.9f);
  // Forgets the notifications of the setParameter calls above. The 22 counted after the restore
  // are then one for each parameter in the chunk.
  plug->changed.clear();

  EXPECT_EQ(SetChunk(effect, 1, chunk, static_cast<VstIntPtr>(chunk.size())), 1);
  // Compared exactly: the chunk holds the full doubles, so nothing is lost by a conversion to the
  // host's float.
  for (int i = 0; i < 22; ++i) EXPECT_EQ(plug->Parameter(i)->Value(), saved[i]) << "parameter " << i;
  EXPECT_EQ(plug->changed.size(), 22u);
  EXPECT_EQ(ChunkBytes(effect, 1), chunk);
}

TEST_F(DispatcherTest, TruncatedProgramChunkRestoresWhatItHoldsAndAnswers0) {
  // Two sets of values are gathered: those for 0.75 go into the chunk, those for 0.25 stay live.
  // Each parameter then shows whether it was restored or left alone.
  for (int i = 0; i < 22; ++i) effect->setParameter(effect, i, 0.75f);
  std::vector<double> stored;
  for (int i = 0; i < 22; ++i) stored.push_back(plug->Parameter(i)->Value());
  for (int i = 0; i < 22; ++i) effect->setParameter(effect, i, 0.25f);
  std::vector<double> live;
  for (int i = 0; i < 22; ++i) live.push_back(plug->Parameter(i)->Value());

  // Header, the values of 0 to 10 and 4 bytes of 11.
  std::vector<uint8_t> chunk(8 + 11 * 8 + 4, 0);
  // Borrows the 8 header bytes from a real chunk, so the data is taken as a chunk with a header
  // and not as plain values.
  std::memcpy(chunk.data(), ChunkBytes(effect, 1).data(), 8);
  std::memcpy(chunk.data() + 8, stored.data(), 11 * sizeof(double));
  // 8 + 88 + 4 = 100 bytes. The answer is 0, yet what could be read has been applied, so a 0 does
  // not mean that nothing changed.
  EXPECT_EQ(SetChunk(effect, 1, chunk, 100), 0);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(plug->Parameter(i)->Value(), stored[i]) << i;
  EXPECT_EQ(plug->Parameter(kRaisedFloor)->Value(), 0.1);  // 0 limited to the range
  // Parameters the chunk did not reach keep their live values rather than going to a default or a
  // minimum.
  for (int i = 12; i < 22; ++i) EXPECT_EQ(plug->Parameter(i)->Value(), live[i]) << i;
}

TEST_F(DispatcherTest, ProgramChunkOfSizeZeroAnswers0AfterSettingTheFirstParameterToItsMinimum) {
  effect->setParameter(effect, kLast, 1.0f);
  // One byte, so that data() gives a real address. An empty vector may give a null pointer, which
  // is the separate case of a request without data.
  const std::vector<uint8_t> nothing(1, 0);
  for (VstIntPtr size : {VstIntPtr{0}, VstIntPtr{-5}}) {
    SCOPED_TRACE(size);
    // Back to the maximum in each round, so the second size has to bring about the minimum again.
    effect->setParameter(effect, kCurved, 1.0f);
    EXPECT_EQ(SetChunk(effect, 1, nothing, size), 0);
    EXPECT_EQ(plug->Parameter(kCurved)->Value(), 0.001);
  }
  // The current program took the values: loading it again gives them back.
  effect->setParameter(effect, kLast, 0.0f);
  // kLast comes back as 2.0 although the chunk held no value for it, so the slot took the whole
  // live set and not just the parameter that was read.
  plug->LoadPreset(0);
  EXPECT_EQ(plug->Parameter(kCurved)->Value(), 0.001);
  EXPECT_EQ(plug->Parameter(kLast)->Value(), 2.0);
}

TEST_F(DispatcherTest, ChunkWithoutHeaderIsReadAsPlainValues) {
  std::vector<double> values(22);
  // The maxima lie inside every range, so limiting leaves them as they are and the comparison
  // below can be exact.
  for (int i = 0; i < 22; ++i) values[i] = plug->Parameter(i)->Max();
  // 22 * 8 = 176 bytes, which is the size of a program chunk without its 8-byte header.
  std::vector<uint8_t> chunk(176);
  std::memcpy(chunk.data(), values.data(), chunk.size());
  // Without a header the bank request also takes the data as plain values for the current
  // parameters, so both indices give the same result.
  for (VstInt32 index : {0, 1}) {
    SCOPED_TRACE(index);
    // Moves one parameter off its maximum, so the second round cannot pass on what the first one
    // left behind.
    plug->Parameter(kLast)->Assign(0.0);
    EXPECT_EQ(SetChunk(effect, index, chunk, 176), 1);
    for (int i = 0; i < 22; ++i) EXPECT_EQ(plug->Parameter(i)->Value(), values[i]) << i;
  }
}

TEST_F(DispatcherTest, SetChunkWithoutDataOrWithAnImpossibleSizeChangesNothing) {
  effect->setParameter(effect, kLast, 1.0f);
  // 184 is the right size for a program chunk, so the null pointer alone must stop the request.
  EXPECT_EQ(Dispatch(effSetChunk, 1, 184, nullptr), 0);
  if constexpr (sizeof(VstIntPtr) == 8) {
    const std::vector<uint8_t> bytes(8, 0);
    // Cut to 32 bits this size would be 0. It has to be refused at full width, before any byte
    // past the eight real ones is read.
    EXPECT_EQ(SetChunk(effect, 1, bytes, VstIntPtr{1} << 40), 0);
  }
  EXPECT_EQ(plug->Parameter(kLast)->Value(), 2.0);
  // 0.2 and not 0.001: a chunk of size 0 would have set this parameter to its minimum, so the
  // check also shows that the huge size was not taken for an empty chunk.
  EXPECT_EQ(plug->Parameter(kCurved)->Value(), 0.2);
}

// A host may hand the bytes of effGetChunk straight back, through the very address it was given.
TEST_F(DispatcherTest, ChunksHandedBackInPlaceAreRestored) {
  for (VstInt32 index : {1, 0}) {
    SCOPED_TRACE(index);
    effect->setParameter(effect, kLast, 1.0f);
    void* data = nullptr;
    // data is the plug-in's own address here, not a copy as in ChunkBytes. Source and destination
    // may be the same buffer, so effSetChunk must not lose the bytes before it has read them.
    const VstIntPtr size = Dispatch(effGetChunk, index, 0, &data);
    ASSERT_GT(size, 0);
    // Changes the live value between the two requests, so the 2.0 below proves a restore.
    effect->setParameter(effect, kLast, 0.0f);
    EXPECT_EQ(Dispatch(effSetChunk, index, size, data), 1);
    EXPECT_EQ(plug->Parameter(kLast)->Value(), 2.0);
  }
  // Cut short: the bank buffer gives up most of its block, and the reader fails on what is left.
  void* data = nullptr;
  ASSERT_GT(Dispatch(effGetChunk, 0, 0, &data), 1000);
  // With 186 bytes a record, 1000 bytes hold the header, five whole records (8 + 930 = 938) and 62
  // bytes of a sixth. Slot 0 is complete, which is why its 2.0 can be loaded again although the
  // answer is 0.
  EXPECT_EQ(Dispatch(effSetChunk, 0, 1000, data), 0);
  EXPECT_EQ(plug->Parameter(kLast)->Value(), 2.0) << "the current program is loaded again";
}

// Reads one bank record at position: name, flag and (for an initialised slot) 22 values.
struct BankRecord {
  std::string name;
  uint8_t initialised = 0;
  std::vector<double> values;
  // Offset just past this record, where the next one starts. Records vary in length, so a reader
  // has to go through them one after another.
  std::size_t next = 0;
};

// Makes no bounds checks, so it is only fit for banks the plug-in has just written. For "Empty" at
// position 8 the name starts at 12, the flag is at 17, the values start at 18 and next is 194.
BankRecord ReadBankRecord(const std::vector<uint8_t>& bank, std::size_t position) {
  BankRecord record;
  int32_t length = 0;
  // Copied instead of read through a pointer, because names of any length leave the later records
  // unaligned.
  std::memcpy(&length, bank.data() + position, 4);
  record.name.assign(reinterpret_cast<const char*>(bank.data() + position + 4), length);
  record.initialised = bank[position + 4 + length];
  position += 4 + length + 1;
  // A slot that is not initialised has no values in the bank, so its record ends right after the
  // flag and is 176 bytes shorter.
  if (record.initialised) {
    record.values.resize(22);
    std::memcpy(record.values.data(), bank.data() + position, 176);
    position += 176;
  }
  record.next = position;
  return record;
}

TEST_F(DispatcherTest, BankChunkHoldsOneRecordPerSlotAfterTheHeader) {
  effect->setParameter(effect, kLast, 1.0f);  // the bank request stores these in slot 0 first
  // Renames the current slot 0, so that one record differs from the 127 others.
  Dispatch(effSetProgramName, 0, 0, const_cast<char*>("First"));
  const std::vector<uint8_t> bank = ChunkBytes(effect, 0);
  ASSERT_GE(bank.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(bank.begin(), bank.begin() + 8),
            (std::vector<uint8_t>{0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));
  // "First" is 5 bytes, "Empty" too: every record is 4 + 5 + 1 + 176 bytes.
  ASSERT_EQ(bank.size(), 8u + 128u * 186u);
  std::size_t position = 8;
  for (int slot = 0; slot < 128; ++slot) {
    SCOPED_TRACE(slot);
    const BankRecord record = ReadBankRecord(bank, position);
    EXPECT_EQ(record.name, slot == 0 ? "First" : "Empty");
    EXPECT_EQ(record.initialised, 1);
    EXPECT_EQ(record.values[kLast], slot == 0 ? 2.0 : 0.5);
    position = record.next;
  }
  // The records fill the bank to its last byte: 8 + 128 * 186 = 23816, with no padding or trailer.
  EXPECT_EQ(position, bank.size());
}

TEST_F(DispatcherTest, BankRoundTripRestoresNamesAndValues) {
  Dispatch(effSetProgram, 0, 2);
  effect->setParameter(effect, kLast, 0.25f);
  Dispatch(effSetProgramName, 0, 0, const_cast<char*>("Slot two"));
  Dispatch(effSetProgram, 0, 7);
  Dispatch(effSetProgramName, 0, 0, const_cast<char*>("Slot seven"));
  // The range of kLast ends at 2.0, so the normalised 0.25 stands for 0.5.
  const double lastInSlotTwo = 0.25 * 2.0;
  const std::vector<uint8_t> bank = ChunkBytes(effect, 0);

  Dispatch(effSetProgram, 0, 2);
  effect->setParameter(effect, kLast, 1.0f);
  Dispatch(effSetProgramName, 0, 0, const_cast<char*>("Changed"));
  // Leaving slot 2 stores the changed 2.0 there. From here on only the bank can bring the old
  // value and name back.
  Dispatch(effSetProgram, 0, 7);

  EXPECT_EQ(SetChunk(effect, 0, bank, static_cast<VstIntPtr>(bank.size())), 1);
  EXPECT_STREQ(plug->PresetName(2), "Slot two");
  EXPECT_STREQ(plug->PresetName(7), "Slot seven");
  // Program 7 was current, so slot 2 has to be loaded before its value can be seen in the live
  // parameter.
  Dispatch(effSetProgram, 0, 2);
  EXPECT_NEAR(plug->Parameter(kLast)->Value(), lastInSlotTwo, 1e-7);
}

TEST_F(DispatcherTest, ChunksOfAnyBytesAndSizesKeepEveryParameterInRange) {
  const std::vector<uint8_t> bank = ChunkBytes(effect, 0);
  const std::vector<uint8_t> program = ChunkBytes(effect, 1);
  // The fixed seed gives the same 300 rounds on each run, so a round number in a failure message
  // can be reproduced.
  std::mt19937 random(20240601);
  for (int round = 0; round < 300; ++round) {
    const VstInt32 index = round % 2;
    std::vector<uint8_t> bytes = index == 0 ? bank : program;
    // The new size lies between 0 and the old size plus 63. For the 184-byte program chunk that is
    // 0 to 247.
    bytes.resize(random() % (bytes.size() + 64));  // cut anywhere, or longer with zeros
    const int flips = static_cast<int>(random() % 8);
    // The check for an empty vector comes before the index is computed, because a remainder by
    // zero is undefined.
    for (int f = 0; f < flips && !bytes.empty(); ++f) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    // Every fifth round replaces all bytes, the header included, so data that looks nothing like a
    // chunk is tried as well. As 5 is odd, these rounds fall on banks and programs in turn.
    if (round % 5 == 0) {
      for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    }
    // The data ends exactly at the given size, so a sanitizer build sees any read past it.
    const VstIntPtr result = SetChunk(effect, index, bytes, static_cast<VstIntPtr>(bytes.size()));
    // Either answer will do for damaged data. What must hold is the state afterwards, checked
    // below.
    EXPECT_TRUE(result == 0 || result == 1);
    for (int i = 0; i < 22; ++i) {
      const IParameter* p = plug->Parameter(i);
      // Random bytes can spell a NaN or an infinity as a double, and such a value must not reach a
      // parameter. ASSERT stops at the first bad round, before later rounds build on it.
      ASSERT_TRUE(std::isfinite(p->Value())) << "round " << round << " parameter " << i;
      ASSERT_GE(p->Value(), p->Min()) << "round " << round << " parameter " << i;
      ASSERT_LE(p->Value(), p->Max()) << "round " << round << " parameter " << i;
    }
    // The current program has to stay a valid slot too, since later requests store into it and
    // load from it.
    ASSERT_GE(Dispatch(effGetProgram), 0);
    ASSERT_LT(Dispatch(effGetProgram), 128);
  }
}

TEST_F(DispatcherTest, BankNamesWithHostileLengthsDoNotReadOutsideTheChunk) {
  struct Case {
    const char* what;
    int32_t length;
  };
  // The first two lengths do not fit the data at all. 300 is different: the bytes are really
  // there, but the name is longer than a slot can keep.
  const Case cases[] = {{"negative", -100}, {"past the end", 1 << 30}, {"longer than a slot name", 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bank = ChunkBytes(effect, 0);
    // The first record follows the 8-byte header and starts with its name length, so this changes
    // the length of slot 0's name alone.
    std::memcpy(bank.data() + 8, &c.length, 4);
    if (c.length == 300) {
      // A length of 4 bytes, a name of 300 and one flag make 305 bytes. The copy on the next line
      // puts the length over the first four letters.
      std::vector<uint8_t> record(4 + 300 + 1, 'x');
      std::memcpy(record.data(), &c.length, 4);
      record.back() = 0;  // not initialised
      // Takes out 186 bytes, the size of an initialised record with a five-letter name, so the
      // longer record goes in its place and the records behind it stay in line.
      bank.erase(bank.begin() + 8, bank.begin() + 8 + 4 + 5 + 1 + 176);
      bank.insert(bank.begin() + 8, record.begin(), record.end());
    }
    SetChunk(effect, 0, bank, static_cast<VstIntPtr>(bank.size()));
    // The stored name ends within 255 characters however long the record claims it to be. The
    // answer of the request is left open.
    EXPECT_LE(std::strlen(plug->PresetName(0)), 255u);
  }
}

// ---- Capabilities and fixed answers ----

TEST_F(DispatcherTest, CanDoAnswers) {
  struct Case {
    const char* capability;
    VstIntPtr answer;
  };
  // Widened from an unsigned 32-bit number. As a signed one, 0xBEEF0000 is negative and would
  // become 0xFFFFFFFFBEEF0000 in 64 bits.
  const VstIntPtr extension = static_cast<VstIntPtr>(uint32_t{0xBEEF0000u});
  // The capability is compared exactly: "ReceiveVstTimeInfo" with a capital R answers 0. Unknown
  // names get 0 as well.
  const Case cases[] = {
      {"receiveVstTimeInfo", 1},   {"receiveVstEvents", 0},          {"sendVstMidiEvent", 0},
      {"hasCockosExtensions", extension}, {"hasCockosViewAsConfig", extension},
      {"ReceiveVstTimeInfo", 0},   {"", 0},                          {"bypass", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capability);
    EXPECT_EQ(Dispatch(effCanDo, 0, 0, const_cast<char*>(c.capability)), c.answer);
  }
  EXPECT_EQ(Dispatch(effCanDo, 0, 0, nullptr), 0);
}

TEST_F(DispatcherTest, ExtensionAnswerTravelsZeroExtended) {
  const VstIntPtr answer = Dispatch(effCanDo, 0, 0, const_cast<char*>("hasCockosExtensions"));
  if constexpr (sizeof(VstIntPtr) == 8) {
    EXPECT_EQ(static_cast<uint64_t>(answer), uint64_t{0x00000000BEEF0000});
  } else {
    EXPECT_EQ(static_cast<uint32_t>(answer), 0xBEEF0000u);
  }
}

TEST_F(DispatcherTest, VendorSpecificRequests) {
  HostText text;
  // A display text for a normalised value, leaving the parameter alone.
  EXPECT_EQ(Dispatch(effVendorSpecific, effGetParamDisplay, kChoice, text.bytes, 0.5f), 0xBEEF);
  EXPECT_EQ(text.Text(), "Green");
  // The text was made for 0.5, while the parameter still holds 0. The request formats a value
  // without assigning it.
  EXPECT_EQ(plug->Parameter(kChoice)->Value(), 0.0);
  // An index outside the table still answers 0xBEEF, so the answer does not prove that a text was
  // written. Only the missing buffer, in the next check, gives 0.
  EXPECT_EQ(Dispatch(effVendorSpecific, effGetParamDisplay, 22, text.bytes, 0.5f), 0xBEEF);
  EXPECT_EQ(Dispatch(effVendorSpecific, effGetParamDisplay, kChoice, nullptr, 0.5f), 0);

  struct Case {
    VstInt32 index;
    VstIntPtr value;
    VstIntPtr answer;
  };
  // For index 8 the answer depends on the parameter: kChoice and kWhole give 0xBEEF, while kCurved
  // and indices outside the table give 0. The other two requests here answer 0.
  const Case cases[] = {
      {8, kCurved, 0},      {8, kChoice, 0xBEEF},  {8, kWhole, 0xBEEF},
      {8, 22, 0},              {8, -1, 0},             {9, kChoice, 0},
      {VstFourCC("stCA"), VstFourCC("Whee"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.value));
    EXPECT_EQ(Dispatch(effVendorSpecific, c.index, c.value, nullptr, 1.0f), c.answer);
  }
}

TEST_F(DispatcherTest, FixedAnswers) {
  struct Case {
    const char* what;
    VstInt32 opcode;
    VstIntPtr answer;
  };
  const Case cases[] = {
      {"VST version", effGetVstVersion, 2400},
      {"vendor version", effGetVendorVersion, 10000},
      {"category", effGetPlugCategory, kPlugCategEffect},
      {"identify", effIdentify, 0x4E764566},
      {"tail", effGetTailSize, 0},
      {"program", effGetProgram, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Dispatch(c.opcode), c.answer);
  }
  // The index is not checked for this request: 22 and -1 answer 1 just like real parameters.
  for (VstInt32 index : {0, 21, 22, -1}) EXPECT_EQ(Dispatch(effCanBeAutomated, index), 1);
}

TEST_F(DispatcherTest, EveryOtherRequestAnswers0) {
  const VstInt32 opcodes[] = {
      effGetVu, effEditDraw, effEditMouse, effEditKey, effEditIdle, effEditTop, effEditSleep,
      effGetNumProgramCategories, effCopyProgram, effConnectInput, effConnectOutput,
      effGetCurrentPosition, effGetDestinationBuffer, effOfflineNotify, effOfflinePrepare,
      effOfflineRun, effProcessVarIo, effSetBlockSizeAndSampleRate, effSetBypass, effGetErrorText,
      effIdle, effGetIcon, effSetViewPosition, effGetParameterProperties, effKeysRequired,
      effEditKeyDown, effEditKeyUp, effSetEditKnobMode, effGetMidiProgramName,
      effGetCurrentMidiProgram, effGetMidiProgramCategory, effHasMidiProgramsChanged,
      effBeginSetProgram, effEndSetProgram, effShellGetNextPlugin, effStartProcess, effStopProcess,
      effSetTotalSampleToProcess, effSetPanLaw, effBeginLoadBank, effBeginLoadProgram,
      effSetProcessPrecision, effGetNumMidiInputChannels, effGetNumMidiOutputChannels, 80, 1000, -1,
  };
  for (VstInt32 opcode : opcodes) {
    SCOPED_TRACE(opcode);
    HostText text;
    // The arguments are not zero and the buffer is real, so a request that did act on them would
    // have something to change.
    EXPECT_EQ(Dispatch(opcode, 1, 1, text.bytes, 1.0f), 0);
    EXPECT_EQ(static_cast<unsigned char>(text.bytes[0]), kUntouched);
  }
  EXPECT_EQ(plug->Parameter(kCurved)->Value(), 0.2);
}

TEST_F(DispatcherTest, MidiKeyNameIsEmptiedAndNotGiven) {
  MidiKeyName key{};
  key.thisKeyNumber = 60;
  // Leaves the name without a terminator, so a zero at its start can only come from the
  // dispatcher. The answer is still 0, which says that no name was given.
  std::memset(key.keyName, 'k', sizeof key.keyName);
  EXPECT_EQ(Dispatch(effGetMidiKeyName, 0, 0, &key), 0);
  EXPECT_EQ(key.keyName[0], '\0');
  EXPECT_EQ(Dispatch(effGetMidiKeyName, 0, 0, nullptr), 0);
}

// ---- Text to value ----

TEST_F(DispatcherTest, TextToValueMatchesDisplayTextsExactlyAndLimitsNumbers) {
  struct Case {
    int index;
    const char* text;
    VstIntPtr answer;
    double value;  // afterwards
  };
  const Case cases[] = {
      {kChoice, "Green", 1, 1.0},
      {kChoice, "green", 0, 0.0},  // exact comparison: nothing changes
      {kChoice, "1", 0, 0.0},          // a parameter with texts takes texts only
      {kFourChoices, "West", 1, 3.0},
      {kCurved, "5", 1, 2.0},        // limited to the maximum
      {kCurved, "0.5", 1, 0.5},
      {kCurved, "0.75 seconds", 1, 0.75},
      {kCurved, "-3", 1, 0.001},
      {kCurved, "", 1, 0.001},       // no number reads as 0
      {kCurved, "seconds", 1, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " for " + std::to_string(c.index));
    // Back to the default before each case. The rows that answer 0 then expect the default, and
    // the 1 left by "Green" cannot leak into the row for "green".
    plug->Parameter(c.index)->Assign(plug->Parameter(c.index)->Default());
    EXPECT_EQ(Dispatch(effString2Parameter, c.index, 0, const_cast<char*>(c.text)), c.answer);
    // Numbers are limited, not refused: "5" gives 2.0 and "-3" gives 0.001. A text without a
    // number counts as 0 and so also ends at the minimum 0.001.
    EXPECT_EQ(plug->Parameter(c.index)->Value(), c.value);
  }
  EXPECT_TRUE(Host().Calls().empty());  // the host is not told
}

TEST_F(DispatcherTest, TextToValueNeverStoresANonFiniteNumber) {
  // The last two are written as plain numbers but are too large for a double, so they turn
  // infinite only when they are read.
  for (const char* text : {"nan", "NaN", "inf", "-inf", "infinity", "1e999", "-1e999"}) {
    SCOPED_TRACE(text);
    // 0.3 is neither the default 0.2 nor a limit (0.001 and 2.0). An infinity that was limited to
    // the range instead of refused would therefore show.
    plug->Parameter(kCurved)->Assign(0.3);
    EXPECT_EQ(Dispatch(effString2Parameter, kCurved, 0, const_cast<char*>(text)), 0);
    EXPECT_EQ(plug->Parameter(kCurved)->Value(), 0.3);
  }
}

TEST_F(DispatcherTest, TextToValueWithoutTextOrValidIndex) {
  EXPECT_EQ(Dispatch(effString2Parameter, kCurved, 0, nullptr), 1);  // "can you convert?"
  EXPECT_EQ(plug->Parameter(kCurved)->Value(), 0.2);
  EXPECT_EQ(Dispatch(effString2Parameter, 22, 0, const_cast<char*>("1")), 0);
  // The question without a text still needs a valid index: -1 answers 0, where kCurved answered 1
  // above.
  EXPECT_EQ(Dispatch(effString2Parameter, -1, 0, nullptr), 0);
}

TEST_F(DispatcherTest, TextToValueShowsTheValueOnTheEditorAndCallsParameterChanged) {
  auto* editor = new testplug::RecordingEditor();
  plug->AttachEditor(editor);
  // Both records are emptied after attaching, so they hold only what the text request causes.
  editor->shown.clear();
  plug->changed.clear();
  Dispatch(effString2Parameter, kCurved, 0, const_cast<char*>("1.5"));
  ASSERT_EQ(editor->shown.size(), 1u);
  EXPECT_EQ(editor->shown[0].index, kCurved);
  EXPECT_EQ(editor->shown[0].value, 1.5);
  // The editor gets the plain value 1.5, and the flag tells it not to read this as a position
  // between 0 and 1.
  EXPECT_FALSE(editor->shown[0].normalised);
  EXPECT_EQ(plug->changed, std::vector<int>{kCurved});
}

// ---- Pins and speakers ----

TEST_F(DispatcherTest, PinPropertiesPairChannelsAsStereo) {
  struct Case {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr answer;
    VstInt32 flags;
    const char* label;
  };
  // Only the first pin of a pair carries the stereo flag; the second is just active. Indices 2 and
  // -1 are refused, so their flags keep the filler.
  const Case cases[] = {
      {effGetInputProperties, 0, 1, kVstPinIsActive | kVstPinIsStereo, "Input 1"},
      {effGetInputProperties, 1, 1, kVstPinIsActive, "Input 2"},
      {effGetOutputProperties, 0, 1, kVstPinIsActive | kVstPinIsStereo, "Output 1"},
      {effGetOutputProperties, 1, 1, kVstPinIsActive, "Output 2"},
      {effGetInputProperties, 2, 0, 0x7F7F7F7F, ""},
      {effGetOutputProperties, -1, 0, 0x7F7F7F7F, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.opcode) + " pin " + std::to_string(c.index));
    VstPinProperties pin;
    std::memset(&pin, kUntouched, sizeof pin);
    EXPECT_EQ(Dispatch(c.opcode, c.index, 0, &pin), c.answer);
    EXPECT_EQ(pin.flags, c.flags);
    // After a refusal the label is still filler without a zero, and a string comparison would run
    // on past it.
    if (c.answer) {
      EXPECT_STREQ(pin.label, c.label);
    }
    // Nothing else is written.
    EXPECT_EQ(pin.arrangementType, 0x7F7F7F7F);
    EXPECT_EQ(static_cast<unsigned char>(pin.shortLabel[0]), kUntouched);
  }
  EXPECT_EQ(Dispatch(effGetInputProperties, 0, 0, nullptr), 0);
}

TEST_F(DispatcherTest, BothSpeakerArrangementsAreStereo) {
  VstSpeakerArrangement* inputs = nullptr;
  VstSpeakerArrangement* outputs = nullptr;
  // The address of the inputs pointer travels in the value argument and that of the outputs
  // pointer in the data argument. The plug-in fills in both pointers.
  EXPECT_EQ(Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&inputs), &outputs), 1);
  ASSERT_TRUE(inputs && outputs);
  for (const VstSpeakerArrangement* arrangement : {inputs, outputs}) {
    EXPECT_EQ(arrangement->type, kSpeakerArrStereo);
    EXPECT_EQ(arrangement->numChannels, 2);
  }
  EXPECT_EQ(Dispatch(effGetSpeakerArrangement, 0, 0, nullptr), 1);
}

TEST_F(DispatcherTest, SpeakerArrangementConnectsTheChannelsItNames) {
  struct Case {
    VstInt32 inputChannels;
    bool connected0, connected1;
  };
  // The named count is limited to the two channels there are: 8 connects both, while 0 and
  // negative counts connect none.
  const Case cases[] = {{1, true, false}, {2, true, true}, {0, false, false},
                        {8, true, true},  {-3, false, false}, {INT32_MIN, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputChannels);
    VstSpeakerArrangement inputs{};
    inputs.numChannels = c.inputChannels;
    EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&inputs), nullptr), 1);
    EXPECT_EQ(plug->InputChannel(0)->connected, c.connected0);
    EXPECT_EQ(plug->InputChannel(1)->connected, c.connected1);
    // No output arrangement was passed, so the outputs stay connected whatever the inputs do.
    EXPECT_TRUE(plug->OutputChannel(0)->connected && plug->OutputChannel(1)->connected);
  }
  VstSpeakerArrangement outputs{};
  outputs.numChannels = 1;
  // The other way round: the value argument is 0, so only the outputs are set. One channel leaves
  // the second output unconnected.
  Dispatch(effSetSpeakerArrangement, 0, 0, &outputs);
  EXPECT_TRUE(plug->OutputChannel(0)->connected);
  EXPECT_FALSE(plug->OutputChannel(1)->connected);
}

TEST_F(DispatcherTest, AMonoInputArrangementLeavesTheSecondInputPresentingZeros) {
  // First a stereo block, so the second input's buffer has held audio.
  std::vector<float> left(64, 0.5f), right(64, -0.25f), out0(64), out1(64);
  float* stereo[] = {left.data(), right.data()};
  float* outs[] = {out0.data(), out1.data()};
  effect->processReplacing(effect, stereo, outs, 64);
  // Shows that the second input really reached the second output. Without it, the zeros at the end
  // would prove nothing.
  ASSERT_EQ(out1[10], -0.25f);

  VstSpeakerArrangement mono{};
  mono.type = kSpeakerArrMono;
  mono.numChannels = 1;
  Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), nullptr);
  // There is no second entry to read, so the plug-in must take only as many arrays as there are
  // connected inputs.
  float* monoInputs[] = {left.data()};  // one array for the one connected input
  effect->processReplacing(effect, monoInputs, outs, 64);
  EXPECT_EQ(out0, left);
  // Zeros, and not the -0.25 of the block before: the buffer of the unconnected input must not
  // keep its old audio.
  EXPECT_EQ(out1, std::vector<float>(64, 0.f));
}

// ---- Processing set-up ----

TEST_F(DispatcherTest, BlockSizesOutsideTheSaneRangeKeepTheBuffersInUse) {
  struct Case {
    VstIntPtr frames;
    int blockSize;  // afterwards
  };
  // The order matters, as a refused size expects the one accepted before it. 65536 is the largest
  // size taken; 65537 leaves it in use.
  const Case cases[] = {
      {512, 512}, {0, 512}, {-1, 512}, {-100000, 512}, {1 << 30, 512}, {65536, 65536}, {65537, 65536}, {64, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const int restarts = plug->restarts;
    EXPECT_EQ(Dispatch(effSetBlockSize, 0, c.frames), 0);
    EXPECT_EQ(plug->BlockSize(), c.blockSize);
    // Processing restarts once for each request, also when the size was refused and nothing else
    // changed.
    EXPECT_EQ(plug->restarts, restarts + 1);
  }
  if constexpr (sizeof(VstIntPtr) == 8) {
    Dispatch(effSetBlockSize, 0, (VstIntPtr{1} << 32) + 128);  // would read as 128 if cut to 32 bits
    // 64 is what the last row of the table left in use.
    EXPECT_EQ(plug->BlockSize(), 64);
  }
}

TEST_F(DispatcherTest, SampleRatesOutsideTheSaneRangeKeepTheRateInUse) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float rate;
    double expected;
  };
  // Each refused rate expects the last accepted one, so the rows depend on their order. 22050.5 is
  // exact in a float, which allows comparing it as a double.
  const Case cases[] = {{48000.f, 48000.0}, {0.f, 48000.0},     {-44100.f, 48000.0}, {nan, 48000.0},
                        {inf, 48000.0},      {1e9f, 48000.0},    {96000.f, 96000.0},  {22050.5f, 22050.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const int restarts = plug->restarts;
    EXPECT_EQ(Dispatch(effSetSampleRate, 0, 0, nullptr, c.rate), 0);
    EXPECT_EQ(plug->SampleRate(), c.expected);
    // As with block sizes, a refused rate still restarts processing once.
    EXPECT_EQ(plug->restarts, restarts + 1);
  }
}

TEST_F(DispatcherTest, MainsChangedRestartsProcessingOnlyWhenSwitchedOff) {
  Dispatch(effMainsChanged, 0, 1);
  EXPECT_EQ(plug->restarts, 0);
  Dispatch(effMainsChanged, 0, 0);
  EXPECT_EQ(plug->restarts, 1);
  // Both switches are passed on to the plug-in, in order, although only the second one restarted
  // processing.
  EXPECT_EQ(plug->activations, (std::vector<bool>{true, false}));
}

TEST_F(DispatcherTest, EditRectExistsOnlyWithAnEditor) {
  ERect* rect = reinterpret_cast<ERect*>(this);  // any address: it must stay
  ERect* const before = rect;
  EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(rect, before);
  // Attaching an editor below changes just the lowest bit of the flags, 0x1010 to 0x1011. That bit
  // tells a host that there is an editor.
  EXPECT_EQ(effect->flags, 0x1010);

  plug->AttachEditor(new testplug::RecordingEditor());
  EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 1);
  // Must stop the test on failure, because rect would still point at the fixture, which is no
  // rectangle.
  ASSERT_NE(rect, before);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 512);
  EXPECT_EQ(rect->right, 736);
  EXPECT_EQ(effect->flags, 0x1011);
  EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, nullptr), 0);
}

TEST_F(DispatcherTest, EditorWindowRequestsWithoutAnEditorAnswer0) {
  // Only the address matters: it stands in for the host's window handle.
  int parent = 0;
  EXPECT_EQ(Dispatch(effEditOpen, 0, 0, &parent), 0);
  EXPECT_EQ(Dispatch(effEditClose), 0);
}

// A build whose window layer opens no window keeps its editor to itself: the host is told of none.
TEST_F(DispatcherTest, AnEditorThatOpensNoWindowIsNotAnnounced) {
  auto* editor = new testplug::RecordingEditor();
  // Set before attaching, since the flags are expected to be settled as soon as AttachEditor
  // returns.
  editor->opensWindows = false;
  plug->AttachEditor(editor);
  EXPECT_EQ(effect->flags, 0x1010);
  ERect* rect = nullptr;
  EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(rect, nullptr);
  int parent = 0;
  EXPECT_EQ(Dispatch(effEditOpen, 0, 0, &parent), 0);
  EXPECT_EQ(Dispatch(effEditClose), 0);
  // The requests end in the dispatcher. The editor sees neither the opening nor the closing.
  EXPECT_TRUE(editor->openedIn.empty());
  EXPECT_EQ(editor->closed, 0);
}

TEST_F(DispatcherTest, EditorWindowOpensInTheHostsWindowAndCloses) {
  auto* editor = new testplug::RecordingEditor();
  plug->AttachEditor(editor);
  int parent = 0;
  EXPECT_EQ(Dispatch(effEditOpen, 0, 0, &parent), 1);
  EXPECT_EQ(editor->openedIn, std::vector<void*>{&parent});
  EXPECT_EQ(Dispatch(effEditClose), 1);
  EXPECT_EQ(Dispatch(effEditClose), 1) << "closing a closed editor is harmless";
  // The dispatcher keeps no count of its own: both requests reached the editor, so an editor has
  // to cope with being closed twice.
  EXPECT_EQ(editor->closed, 2);
}

TEST_F(DispatcherTest, OpenNotifiesEveryParameterAndPublishesTheChannelCounts) {
  // Cleared first, so the 2 below must have been written by effOpen.
  effect->numInputs = 0;
  Dispatch(effOpen);
  std::vector<int> all(22);
  for (int i = 0; i < 22; ++i) all[i] = i;
  // Each index once, in ascending order from 0 to 21.
  EXPECT_EQ(plug->changed, all);
  EXPECT_EQ(effect->numInputs, 2);
  EXPECT_EQ(effect->numOutputs, 2);
}

TEST_F(DispatcherTest, CloseDestroysThePlugIn) {
  EXPECT_EQ(Dispatch(effClose), 0);
  // The flag belongs to the fixture and not to the plug-in, so it can still be read here. The
  // plug-in and its record are gone.
  EXPECT_TRUE(destroyed);
}

TEST(DispatcherFrameTest, ARecordWithoutObjectOrNoRecordAnswers0) {
  bool destroyed = false;
  // Builds its own plug-in without the fixture, because the test takes the record apart.
  auto* plug = new TestPlugVST("2-2", &destroyed);
  AEffect* effect = plug->Effect();
  EXPECT_EQ(effect->dispatcher(nullptr, effGetVstVersion, 0, 0, nullptr, 0.f), 0);
  // The record stays but no longer leads to a plug-in, so even effClose answers 0 and destroys
  // nothing.
  effect->object = nullptr;
  EXPECT_EQ(effect->dispatcher(effect, effGetVstVersion, 0, 0, nullptr, 0.f), 0);
  EXPECT_EQ(effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f), 0);
  EXPECT_FALSE(destroyed);
  // Put back so that effClose can find the plug-in and destroy it; otherwise it would outlive the
  // test.
  effect->object = plug;
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace vsttest
