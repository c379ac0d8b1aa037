/*
 * Turns a PresetFile into the bytes of a .fxp or .fxb file and back. Encoding appends big-endian
 * fields to one growing buffer, branching on the preset's kind; a record's size field is filled in
 * once its last byte is written. Decoding checks the common header, picks the layout from its
 * fxMagic and reads at fixed offsets; in a bank of values it walks the nested program records one
 * after another. ReadInt and ReadName take absolute offsets and leave bounds to their callers, so
 * length checks have to come before the reads they cover.
 */
#include "PresetFile.h"

#include <algorithm>
#include <bit>

#include "FourCC.h"
#include "vst/VstAbi.h"

namespace {

constexpr std::int32_t kChunkMagic = VstFourCC("CcnK");
constexpr std::int32_t kProgramValuesMagic = VstFourCC("FxCk");
constexpr std::int32_t kProgramChunkMagic = VstFourCC("FPCh");
constexpr std::int32_t kBankValuesMagic = VstFourCC("FxBk");
constexpr std::int32_t kBankChunkMagic = VstFourCC("FBCh");

// Seven four-byte fields, by offset: 0 magic, 4 byteSize, 8 fxMagic, 12 format version, 16 plug-in
// ID, 20 plug-in version, 24 count. WriteHeader and the reads at literal offsets both depend on
// this order.
constexpr std::size_t kHeaderSize = 28;
constexpr std::size_t kNameSize = 28;
constexpr std::size_t kProgramHeaderSize = kHeaderSize + kNameSize;  // 56
// The 4 bytes after the header hold the current program in a version-2 bank; the other 124 are
// written as zeros and skipped on reading.
constexpr std::size_t kBankHeaderSize = kHeaderSize + 4 + 124;        // 156
constexpr std::int32_t kLatestVersion = 2;

class BigEndianWriter {
 public:
  // Takes the bytes from the top down, at shifts 24, 16, 8 and 0, so 300 is stored as 00 00 01 2C
  // whatever the machine's own byte order.
  void Int(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) mBytes.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  // Stores the bit pattern, not a converted number: 1.0 becomes 3F 80 00 00.
  void Float(float value) { Int(std::bit_cast<std::int32_t>(value)); }
  void Name(const std::string& name) {
    // Cutting at 27 leaves room for at least one terminating zero. A 4-character name is followed
    // by 24 zeros, a 40-character one is cut to 27 and followed by one.
    const std::size_t length = std::min(name.size(), kNameSize - 1);
    mBytes.insert(mBytes.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
    Zeros(kNameSize - length);
  }
  void Zeros(std::size_t count) { mBytes.insert(mBytes.end(), count, 0); }
  void Bytes(const std::vector<std::uint8_t>& bytes) { mBytes.insert(mBytes.end(), bytes.begin(), bytes.end()); }
  // Moves the buffer out, so this has to be the last call on the writer.
  std::vector<std::uint8_t> Take() { return std::move(mBytes); }
  std::size_t Size() const { return mBytes.size(); }
  /// Fills in the byteSize field of the record that starts at `start`: its length minus 8.
  void PatchRecordSize(std::size_t start) {
    // The end of the buffer is taken as the end of the record, so nothing may be appended between
    // the record's last byte and this call. A program of two values is 28 + 28 + 8 = 64 bytes long
    // and gets 56.
    const auto size = static_cast<std::uint32_t>(mBytes.size() - start - 8);
    for (int i = 0; i < 4; ++i) mBytes[start + 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
  }

 private:
  std::vector<std::uint8_t> mBytes;
};

// Unchecked: the caller must know that four bytes exist at `offset`.
std::int32_t ReadInt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | bytes[offset + i];
  return static_cast<std::int32_t>(value);
}

std::string ReadName(std::span<const std::uint8_t> bytes, std::size_t offset) {
  // All 28 bytes of the field must be present. A name without a zero is taken at its full 28
  // characters, since the search stops at the end of the field.
  const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  return std::string(start, std::find(start, start + kNameSize, 0));
}

// What `count` means depends on fxMagic: parameters in a record of values, programs in a bank, and
// 1 for a program chunk.
void WriteHeader(BigEndianWriter& out, std::int32_t fxMagic, const PresetFile& preset, std::int32_t count) {
  out.Int(kChunkMagic);
  out.Int(0);  // byteSize, patched once the record is complete
  out.Int(fxMagic);
  out.Int(1);
  out.Int(preset.pluginId);
  out.Int(preset.pluginVersion);
  out.Int(count);
}

void WriteProgramValues(BigEndianWriter& out, const PresetFile& preset, const PresetProgram& program) {
  // Inside a bank the record does not start at 0, so its start is remembered for the size patch.
  const std::size_t start = out.Size();
  WriteHeader(out, kProgramValuesMagic, preset, static_cast<std::int32_t>(program.values.size()));
  out.Name(program.name);
  for (float value : program.values) out.Float(value);
  out.PatchRecordSize(start);
}

// Checks the common header of a record that starts at `offset`; returns its fxMagic.
Result<std::int32_t> ReadHeader(std::span<const std::uint8_t> bytes, std::size_t offset) {
  // The subtraction is unsigned, so `offset` must not lie past the end of `bytes`; a larger one
  // would wrap round to a huge remainder.
  if (bytes.size() - offset < kHeaderSize) return Failure{"truncated: a preset header needs 28 bytes"};
  if (ReadInt(bytes, offset) != kChunkMagic) return Failure{"not a preset file (no 'CcnK' magic)"};
  const std::int32_t version = ReadInt(bytes, offset + 12);
  if (version < 1 || version > kLatestVersion) {
    return Failure{"unsupported preset version " + std::to_string(version)};
  }
  return ReadInt(bytes, offset + 8);
}

// A count read from the file, checked so that sizes computed from it cannot overflow.
Result<std::size_t> ReadCount(std::span<const std::uint8_t> bytes, std::size_t offset, const char* what) {
  const std::int32_t count = ReadInt(bytes, offset);
  // The sign is tested first because a negative count would turn into a huge size_t in the
  // comparison. The limit is coarse, one byte per item; the exact length is compared later by
  // CheckLength or against the end of the bank.
  if (count < 0 || static_cast<std::size_t>(count) > bytes.size()) {
    return Failure{std::string("the ") + what + " (" + std::to_string(count) + ") does not fit the file's length"};
  }
  return static_cast<std::size_t>(count);
}

// Only an exact match passes. Too short and too long get separate messages, as the first suggests
// a cut-off file and the second a wrong count or extra data.
Status CheckLength(std::size_t expected, std::size_t actual) {
  if (actual < expected) {
    return Failure{"truncated: " + std::to_string(actual) + " bytes where the preset's lengths need " +
                   std::to_string(expected)};
  }
  if (actual > expected) {
    return Failure{"the preset's lengths do not add up: " + std::to_string(actual - expected) +
                   " bytes past its end"};
  }
  return Done{};
}

// Reads one 'FxCk' record at `offset`, which must end exactly at `end`.
Result<PresetProgram> ReadProgramValues(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t end) {
  Result<std::size_t> count = ReadCount(bytes, offset + 24, "parameter count");
  if (!count) return count.TakeFailure();
  // Three parameters need 56 + 12 = 68 bytes. This comes before the name and values are read,
  // because those reads have no bounds check of their own.
  Status length = CheckLength(kProgramHeaderSize + 4 * *count, end - offset);
  if (!length) return length.TakeFailure();
  PresetProgram program;
  program.name = ReadName(bytes, offset + kHeaderSize);
  for (std::size_t i = 0; i < *count; ++i) {
    program.values.push_back(std::bit_cast<float>(ReadInt(bytes, offset + kProgramHeaderSize + 4 * i)));
  }
  return program;
}

// A chunk of `chunkSize` bytes stored at `offset` must reach exactly to the end of the file.
Result<std::vector<std::uint8_t>> ReadChunk(std::span<const std::uint8_t> bytes, std::size_t sizeOffset) {
  Result<std::size_t> size = ReadCount(bytes, sizeOffset, "chunk size");
  if (!size) return size.TakeFailure();
  Status length = CheckLength(sizeOffset + 4 + *size, bytes.size());
  if (!length) return length.TakeFailure();
  const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(sizeOffset + 4);
  return std::vector<std::uint8_t>(start, start + static_cast<std::ptrdiff_t>(*size));
}

}  // namespace

std::vector<std::uint8_t> EncodePresetFile(const PresetFile& preset) {
  BigEndianWriter out;
  // The kind decides which members are read: `program`, `programs` or `chunk`. Members belonging
  // to other kinds are ignored.
  switch (preset.kind) {
    case PresetKind::ProgramValues:
      WriteProgramValues(out, preset, preset.program);
      break;
    case PresetKind::ProgramChunk:
      WriteHeader(out, kProgramChunkMagic, preset, 1);
      out.Name(preset.program.name);
      out.Int(static_cast<std::int32_t>(preset.chunk.size()));
      out.Bytes(preset.chunk);
      out.PatchRecordSize(0);
      break;
    case PresetKind::BankValues:
      WriteHeader(out, kBankValuesMagic, preset, static_cast<std::int32_t>(preset.programs.size()));
      out.Zeros(4 + 124);  // a version-1 bank stores no current program
      // Each program is a complete record with its own header and patched size. The bank's size is
      // patched after the loop, so it covers them all.
      for (const PresetProgram& program : preset.programs) WriteProgramValues(out, preset, program);
      out.PatchRecordSize(0);
      break;
    case PresetKind::BankChunk:
      // The chunk is opaque, so the number of programs cannot be derived from it and has to be set
      // by whoever filled in the preset.
      WriteHeader(out, kBankChunkMagic, preset, preset.programCount);
      out.Zeros(4 + 124);
      out.Int(static_cast<std::int32_t>(preset.chunk.size()));
      out.Bytes(preset.chunk);
      out.PatchRecordSize(0);
      break;
  }
  return out.Take();
}

Result<PresetFile> DecodePresetFile(std::span<const std::uint8_t> bytes) {
  Result<std::int32_t> fxMagic = ReadHeader(bytes, 0);
  if (!fxMagic) return fxMagic.TakeFailure();
  PresetFile preset;
  preset.pluginId = ReadInt(bytes, 16);
  preset.pluginVersion = ReadInt(bytes, 20);
  const bool isBank = *fxMagic == kBankValuesMagic || *fxMagic == kBankChunkMagic;
  // Tested before the kind is known to be valid, so a short file with an unknown fxMagic is
  // reported as truncated.
  const std::size_t fixedSize = isBank ? kBankHeaderSize : kProgramHeaderSize;
  if (bytes.size() < fixedSize) {
    return Failure{"truncated: " + std::to_string(bytes.size()) + " bytes, less than a preset's fixed " +
                   std::to_string(fixedSize)};
  }
  // In a version-1 bank these bytes are not interpreted and currentProgram stays 0.
  if (isBank && ReadInt(bytes, 12) >= 2) preset.currentProgram = ReadInt(bytes, kHeaderSize);

  if (*fxMagic == kProgramValuesMagic) {
    preset.kind = PresetKind::ProgramValues;
    Result<PresetProgram> program = ReadProgramValues(bytes, 0, bytes.size());
    if (!program) return program.TakeFailure();
    preset.program = std::move(*program);
  } else if (*fxMagic == kProgramChunkMagic) {
    preset.kind = PresetKind::ProgramChunk;
    preset.program.name = ReadName(bytes, kHeaderSize);
    Result<std::vector<std::uint8_t>> chunk = ReadChunk(bytes, kProgramHeaderSize);
    if (!chunk) return chunk.TakeFailure();
    preset.chunk = std::move(*chunk);
  } else if (*fxMagic == kBankValuesMagic) {
    preset.kind = PresetKind::BankValues;
    Result<std::size_t> count = ReadCount(bytes, 24, "program count");
    if (!count) return count.TakeFailure();
    std::size_t offset = kBankHeaderSize;
    // The records are found by walking, since each may have its own parameter count. Two programs
    // of two values start at 156 and 220 and end at 284. A missing record ends the loop with a
    // failure, however large the stated count is.
    for (std::size_t i = 0; i < *count; ++i) {
      Result<std::int32_t> recordMagic = ReadHeader(bytes, offset);
      if (!recordMagic) return Failure{"program " + std::to_string(i) + " of the bank: " + recordMagic.Message()};
      if (*recordMagic != kProgramValuesMagic) {
        return Failure{"program " + std::to_string(i) + " of the bank is not a program of values"};
      }
      Result<std::size_t> values = ReadCount(bytes, offset + 24, "parameter count");
      if (!values) return values.TakeFailure();
      // The end comes from the record's own count, so ReadProgramValues finds its length exact;
      // what matters here is that the end does not pass the file's.
      const std::size_t end = offset + kProgramHeaderSize + 4 * *values;
      if (end > bytes.size()) return Failure{"truncated inside program " + std::to_string(i) + " of the bank"};
      Result<PresetProgram> program = ReadProgramValues(bytes, offset, end);
      if (!program) return program.TakeFailure();
      preset.programs.push_back(std::move(*program));
      offset = end;
    }
    // The loop never leaves `offset` beyond the file, so this catches bytes left over after the
    // last program.
    Status length = CheckLength(offset, bytes.size());
    if (!length) return length.TakeFailure();
  } else if (*fxMagic == kBankChunkMagic) {
    preset.kind = PresetKind::BankChunk;
    // Taken as stated, without ReadCount, because no size in the file is computed from it.
    preset.programCount = ReadInt(bytes, 24);
    Result<std::vector<std::uint8_t>> chunk = ReadChunk(bytes, kBankHeaderSize);
    if (!chunk) return chunk.TakeFailure();
    preset.chunk = std::move(*chunk);
  } else {
    return Failure{"unknown preset kind " + FourCCText(*fxMagic)};
  }
  return preset;
}
