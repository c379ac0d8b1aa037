#pragma once
// The .fxp (one program) and .fxb (bank) files in which hosts keep a plug-in's state. Every header
// integer and every parameter value is big-endian; an opaque chunk is stored as the plug-in gave it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Result.h"

enum class PresetKind : std::int32_t {
  ProgramValues,  // 'FxCk': one program as normalised parameter values
  ProgramChunk,   // 'FPCh': one program as the plug-in's own chunk
  BankValues,     // 'FxBk': every program as parameter values
  BankChunk,      // 'FBCh': the bank as the plug-in's own chunk
};

/// One program of a bank of values, or the single program of a .fxp of values.
struct PresetProgram {
  std::string name;  // at most 27 characters are stored
  std::vector<float> values;
};

struct PresetFile {
  PresetKind kind = PresetKind::ProgramValues;
  std::int32_t pluginId = 0;
  std::int32_t pluginVersion = 0;
  /// Banks: the program to select after loading (only version-2 files store it).
  std::int32_t currentProgram = 0;
  /// ProgramValues and ProgramChunk: the program; its values only for ProgramValues.
  PresetProgram program;
  /// BankValues.
  std::vector<PresetProgram> programs;
  /// ProgramChunk and BankChunk.
  std::vector<std::uint8_t> chunk;
  /// BankChunk: the number of programs the chunk holds, as the header states it.
  std::int32_t programCount = 0;

  bool IsBank() const { return kind == PresetKind::BankValues || kind == PresetKind::BankChunk; }
};

/// Encodes a preset file. Programs are written as version 1 and banks as version 1 too, which every
/// host reads; such a bank does not store its current program.
std::vector<std::uint8_t> EncodePresetFile(const PresetFile& preset);

/// Decodes and checks a preset file: magic values, versions 1 and 2, and that every count and size
/// adds up to the file's length. Messages name the problem but not the file.
Result<PresetFile> DecodePresetFile(std::span<const std::uint8_t> bytes);
