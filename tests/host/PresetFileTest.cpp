// The .fxp and .fxb files: the bytes hosts expect, and the checks that keep a damaged file from
// reaching a plug-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/host/PresetFile.h"
#include "vst/VstAbi.h"

namespace {

// Appears in an encoded file as the bytes V, o, r, D in that order.
constexpr std::int32_t kId = VstFourCC("VorD");

// The base of the other three samples: one program with two values, which encodes to 64 bytes. The
// offsets and sizes in the tests below rest on that, so adding a value here shifts them.
PresetFile ProgramOfValues() {
  PresetFile preset;
  preset.kind = PresetKind::ProgramValues;
  preset.pluginId = kId;
  preset.pluginVersion = 10000;
  preset.program = {"Init", {0.0f, 1.0f}};
  return preset;
}

// The values are cleared because this kind carries its state as opaque bytes. The chunk's size is
// stored at byte 56 and its 5 bytes follow from byte 60.
PresetFile ProgramChunk() {
  PresetFile preset = ProgramOfValues();
  preset.kind = PresetKind::ProgramChunk;
  preset.program.values.clear();
  preset.chunk = {1, 2, 3, 4, 5};
  return preset;
}

// The single program inherited from ProgramOfValues stays filled in, although a bank file has no
// place for it. That is why the read-back test compares program only for kinds that are not banks.
PresetFile BankOfValues() {
  PresetFile preset = ProgramOfValues();
  preset.kind = PresetKind::BankValues;
  preset.programs = {{"Init", {0.25f, 0.5f}}, {"Blue Skies", {0.75f, 1.0f}}, {"-", {0.0f, 0.0f}}};
  return preset;
}

// The program count has to be given here: programs is empty and the chunk's bytes do not tell it.
PresetFile BankChunk() {
  PresetFile preset = ProgramChunk();
  preset.kind = PresetKind::BankChunk;
  preset.programCount = 128;
  preset.chunk = {9, 8, 7};
  return preset;
}

// Overwrites four bytes, highest first, as the format stores its integers: 100000 is 0x000186A0
// and becomes 00 01 86 A0. Going through the unsigned type makes a negative value plain bits, so
// -1 becomes four bytes of FF. The vector must already reach offset + 4.
void PutInt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (24 - 8 * i));
}

}  // namespace

TEST(PresetFile, ProgramOfValuesHasTheLayoutHostsRead) {
  std::vector<std::uint8_t> expected = {
      'C', 'c', 'n', 'K', 0, 0, 0, 56,        // magic, byte size (64 - 8)
      'F', 'x', 'C', 'k', 0, 0, 0, 1,         // program of values, version 1
      'V', 'o', 'r', 'D', 0, 0, 0x27, 0x10,   // plug-in ID, plug-in version 10000
      0, 0, 0, 2,                             // parameter count
      'I', 'n', 'i', 't'};
  expected.resize(56, 0);                     // the rest of the 28-byte name
  // The two values as big-endian floats: 0.0, then 1.0, which is 0x3F800000.
  for (std::uint8_t byte : {0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00}) expected.push_back(byte);
  EXPECT_EQ(EncodePresetFile(ProgramOfValues()), expected);
}

// Each program in a bank of values is a complete program record with its own magic, 56 bytes plus
// 4 per value. Three records of 64 bytes after the 156-byte header give 348. A bank chunk has a
// 4-byte size after the same header, so its data starts at 160.
TEST(PresetFile, BanksPutTheirProgramsOrChunkAfterTheFixedHeader) {
  const std::vector<std::uint8_t> values = EncodePresetFile(BankOfValues());
  ASSERT_EQ(values.size(), 156u + 3 * (56 + 8));
  EXPECT_EQ(std::string(values.begin() + 8, values.begin() + 12), "FxBk");
  // The lowest byte of the integer stored at 24 to 27.
  EXPECT_EQ(values[27], 3);                                               // program count
  EXPECT_EQ(std::string(values.begin() + 156, values.begin() + 160), "CcnK");  // first program record
  EXPECT_EQ(std::string(values.begin() + 164, values.begin() + 168), "FxCk");

  const std::vector<std::uint8_t> chunk = EncodePresetFile(BankChunk());
  ASSERT_EQ(chunk.size(), 160u + 3);
  EXPECT_EQ(std::string(chunk.begin() + 8, chunk.begin() + 12), "FBCh");
  EXPECT_EQ(chunk[27], 128);
  EXPECT_EQ(chunk[159], 3);  // chunk size
  EXPECT_EQ(chunk[160], 9);
}

TEST(PresetFile, EveryKindReadsBackAsWritten) {
  // One sample of each kind, so a new PresetKind needs an entry here to be covered.
  for (const PresetFile& original : {ProgramOfValues(), ProgramChunk(), BankOfValues(), BankChunk()}) {
    SCOPED_TRACE(static_cast<int>(original.kind));
    Result<PresetFile> decoded = DecodePresetFile(EncodePresetFile(original));
    ASSERT_TRUE(decoded) << decoded.Message();
    EXPECT_EQ(decoded->kind, original.kind);
    EXPECT_EQ(decoded->pluginId, kId);
    EXPECT_EQ(decoded->pluginVersion, 10000);
    EXPECT_EQ(decoded->chunk, original.chunk);
    ASSERT_EQ(decoded->programs.size(), original.programs.size());
    for (std::size_t i = 0; i < original.programs.size(); ++i) {
      EXPECT_EQ(decoded->programs[i].name, original.programs[i].name);
      EXPECT_EQ(decoded->programs[i].values, original.programs[i].values);
    }
    if (!original.IsBank()) {
      EXPECT_EQ(decoded->program.name, original.program.name);
      EXPECT_EQ(decoded->program.values, original.program.values);
    }
  }
}

// The name field takes bytes 28 to 55. Of the 40 letters, 27 fill bytes 28 to 54, and byte 55
// stays zero so that a reader looking for the terminator stops inside the field.
TEST(PresetFile, NamesAreCutToTheirFieldAndStayTerminated) {
  PresetFile preset = ProgramOfValues();
  preset.program.name = std::string(40, 'x');
  const std::vector<std::uint8_t> bytes = EncodePresetFile(preset);
  EXPECT_EQ(bytes[28 + 26], 'x');
  EXPECT_EQ(bytes[28 + 27], 0);
  Result<PresetFile> decoded = DecodePresetFile(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->program.name, std::string(27, 'x'));
}

// Turns an encoded bank into version 2 by hand: the version is at byte 12 and the index of the
// current program at byte 28.
TEST(PresetFile, VersionTwoBanksTellTheirCurrentProgram) {
  std::vector<std::uint8_t> bytes = EncodePresetFile(BankOfValues());
  PutInt(bytes, 12, 2);
  PutInt(bytes, 28, 1);
  Result<PresetFile> decoded = DecodePresetFile(bytes);
  ASSERT_TRUE(decoded) << decoded.Message();
  EXPECT_EQ(decoded->currentProgram, 1);
}

TEST(PresetFile, RefusesDamagedFilesWithTheReason) {
  using Damage = void (*)(std::vector<std::uint8_t>&);
  // Plain function pointers suffice, since the lambdas in the table capture nothing. Each case
  // starts from a valid encoded file, so the damage is the one thing wrong with it.
  struct Case {
    const char* name;
    PresetFile (*make)();
    Damage damage;
    const char* message;
  };
  // The offsets follow the layouts checked above. A bank claiming 4 programs needs 156 + 4 x 64 =
  // 412 bytes but has 348; one claiming 2 leaves 64 bytes over. The second record starts at 156 +
  // 64 = 220, and the message counts it from 0 as program 1. Writing P, C, h after the F of a
  // record turns its "FxCk" into "FPCh", the mark of a chunk.
  const Case cases[] = {
      {"cut inside the header", ProgramOfValues, [](auto& b) { b.resize(20); }, "truncated"},
      {"empty", ProgramOfValues, [](auto& b) { b.clear(); }, "truncated"},
      {"another file's magic", ProgramOfValues, [](auto& b) { b[0] = 'R'; }, "not a preset file"},
      {"an unknown kind", ProgramOfValues, [](auto& b) { b[10] = 'Z'; }, "unknown preset kind"},
      {"a newer version", ProgramOfValues, [](auto& b) { PutInt(b, 12, 3); }, "unsupported preset version 3"},
      {"version 0", ProgramOfValues, [](auto& b) { PutInt(b, 12, 0); }, "unsupported preset version 0"},
      {"a program cut inside its name", ProgramOfValues, [](auto& b) { b.resize(40); }, "truncated"},
      {"a program missing its last value", ProgramOfValues, [](auto& b) { b.resize(b.size() - 4); }, "truncated"},
      {"a program with bytes past its end", ProgramOfValues, [](auto& b) { b.push_back(0); }, "do not add up"},
      {"a parameter count larger than the file", ProgramOfValues, [](auto& b) { PutInt(b, 24, 100000); },
       "does not fit"},
      {"a negative parameter count", ProgramOfValues, [](auto& b) { PutInt(b, 24, -1); }, "does not fit"},
      {"a program chunk larger than stated", ProgramChunk, [](auto& b) { b.push_back(6); }, "do not add up"},
      {"a program chunk smaller than stated", ProgramChunk, [](auto& b) { PutInt(b, 56, 6); }, "truncated"},
      {"a negative chunk size", ProgramChunk, [](auto& b) { PutInt(b, 56, -5); }, "does not fit"},
      {"a bank with more programs than it holds", BankOfValues, [](auto& b) { PutInt(b, 24, 4); }, "truncated"},
      {"a bank with fewer programs than it holds", BankOfValues, [](auto& b) { PutInt(b, 24, 2); }, "do not add up"},
      {"a bank whose second program is damaged", BankOfValues, [](auto& b) { b[156 + 64] = 'X'; },
       "program 1 of the bank"},
      {"a bank whose program is a chunk", BankOfValues, [](auto& b) { b[156 + 9] = 'P'; b[156 + 10] = 'C'; b[156 + 11] = 'h'; },
       "not a program of values"},
      {"a bank cut inside its fixed header", BankChunk, [](auto& b) { b.resize(150); }, "truncated"},
      {"a bank chunk smaller than stated", BankChunk, [](auto& b) { PutInt(b, 156, 4); }, "truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = EncodePresetFile(c.make());
    c.damage(bytes);
    Result<PresetFile> decoded = DecodePresetFile(bytes);
    ASSERT_FALSE(decoded);
    // Only a part of the message is looked for, so its wording may grow around the reason. The
    // reason itself must match, or a file refused by the wrong check would pass.
    EXPECT_NE(decoded.Message().find(c.message), std::string::npos) << decoded.Message();
  }
}
