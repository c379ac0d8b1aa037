#pragma once
// The fuzz targets' entry functions. libFuzzer calls one of them for every input (FuzzMain.cpp
// binds each to its own fuzzer program); the regression test calls them on the saved inputs.
// Each builds fresh instances for every input, so an input replays the same way anywhere.
// A null input only prepares the target (loads the module), so that its code is there before the
// fuzzer starts measuring coverage.

#include <cstddef>
#include <cstdint>

/// effSetChunk with program chunks (index 1), framed as stored, behind a valid header or behind
/// the magic with any version; two restores in a row, the second on top of the first.
int FuzzProgramChunk(const uint8_t* data, std::size_t size);
/// The same with bank chunks (index 0).
int FuzzBankChunk(const uint8_t* data, std::size_t size);
/// The parameter-state and bank readers of the plugin base, called directly at any position.
int FuzzStateReaders(const uint8_t* data, std::size_t size);
/// Texts from the host: effString2Parameter, effSetProgramName and effCanDo, terminated or not.
int FuzzHostTexts(const uint8_t* data, std::size_t size);
/// A session of host requests: dispatcher opcodes, the three process callbacks, parameter set and
/// get, and what the host answers about its transport.
int FuzzDispatcherSequence(const uint8_t* data, std::size_t size);

/// The versioned state blob's reader (IStateBlob::Read) with any bytes.
int FuzzStateBlob(const uint8_t* data, std::size_t size);

/// Every target by the name of its fuzzer program (fuzz_<name>), its seed folder and its folder of
/// saved reproducers.
struct FuzzTargetEntry {
  const char* name;
  int (*run)(const uint8_t* data, std::size_t size);
};

inline constexpr FuzzTargetEntry kFuzzTargets[] = {
    {"program_chunk", FuzzProgramChunk},
    {"bank_chunk", FuzzBankChunk},
    {"state_readers", FuzzStateReaders},
    {"host_texts", FuzzHostTexts},
    {"dispatcher_sequence", FuzzDispatcherSequence},
    {"state_blob", FuzzStateBlob},
};
