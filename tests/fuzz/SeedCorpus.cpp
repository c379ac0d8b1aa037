/*
 * Turns one live instance of the plug-in into starting inputs for the fuzz targets.
 * BuildSeedCorpus reads chunks, names and display texts from the instance, and CorpusBuilder
 * encodes them with the writers of FuzzSeeds.h and collects them under their target's name. The
 * steps share that one instance and their order matters, because the last one overwrites its
 * program slots.
 */
#include "SeedCorpus.h"

#include <algorithm>
#include <cstdint>

#include "FuzzSeeds.h"
#include "HostedEffect.h"
#include "vst/VstTextBounds.h"

namespace {

constexpr int32_t kStoredVersion = 0x10000;
// Body cuts this many bytes off the front of a chunk, and the state readers start at this position
// to skip the same bytes.
constexpr std::size_t kHeaderBytes = 8;
constexpr int kHostBlock = 512;

// The capability questions hosts commonly ask, as a host would send them.
const char* const kHostQuestions[] = {
    "receiveVstTimeInfo", "receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents",
    "sendVstMidiEvent",   "hasCockosExtensions", "hasCockosViewAsConfig", "bypass",
    "offline",            "midiProgramNames",    "plugAsChannelInsert",   "plugAsSend"};

// Each character outside letters, digits and '-' becomes one '_', so "-6.0 dB" gives "-6_0_dB".
// This keeps slashes, dots and spaces out of the file name.
std::string FileName(std::string text) {
  for (char& c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!plain) c = '_';
  }
  return text;
}

// The offset is capped at the chunk's size, so a 5-byte chunk gives an empty body, while a
// 100-byte chunk keeps its last 92 bytes.
std::vector<uint8_t> Body(const std::vector<uint8_t>& chunk) {
  return std::vector<uint8_t>(chunk.begin() + static_cast<std::ptrdiff_t>(std::min(kHeaderBytes, chunk.size())), chunk.end());
}

class CorpusBuilder {
public:
  // The target must be a name from kFuzzTargets, because the regression test stops at a seed whose
  // target it cannot find there.
  void Add(const char* target, const std::string& name, std::vector<uint8_t> bytes) {
    mSeeds.push_back({target, FileName(name), std::move(bytes)});
  }

  void AddPreset(const NamedProgram& preset) {
    const std::vector<uint8_t> body = Body(preset.chunk);
    Add("program_chunk", preset.name + "-stored", ChunkRestoreInput(ChunkFraming::AsStored, preset.chunk));
    Add("program_chunk", preset.name + "-headerless", ChunkRestoreInput(ChunkFraming::AsStored, body));
    Add("program_chunk", preset.name + "-header", ChunkRestoreInput(ChunkFraming::BehindHeader, body));
    Add("program_chunk", preset.name + "-version", ChunkRestoreInput(ChunkFraming::BehindMagic, body, kStoredVersion));
    // Both seeds lead the parameter reader to the same bytes, once at position 8 of the whole
    // chunk and once at position 0 of the body.
    Add("state_readers", preset.name + "-state", StateReaderInput(false, kHeaderBytes, preset.chunk));
    Add("state_readers", preset.name + "-headerless", StateReaderInput(false, 0, body));
    HostSessionWriter session;
    session.Restart(44100.0f, kHostBlock).SetChunk(1, preset.chunk);
    // The loop counter also picks the callback (0, 1, 2), so the restored preset plays through all
    // three.
    for (int block = 0; block < 3; ++block) session.Process(block, kHostBlock);
    session.Tempo(90.0).Process(0, 100).GetChunk(1).GetChunk(0);
    Add("dispatcher_sequence", preset.name + "-session", session.Bytes());
  }

  void AddBank(const std::string& name, const std::vector<uint8_t>& bank, const std::vector<uint8_t>& program) {
    Add("bank_chunk", name + "-stored", ChunkRestoreInput(ChunkFraming::AsStored, bank));
    Add("bank_chunk", name + "-header", ChunkRestoreInput(ChunkFraming::BehindHeader, Body(bank)));
    Add("bank_chunk", name + "-headerless", ChunkRestoreInput(ChunkFraming::AsStored, Body(bank)));
    // One below the version used for the presets: 0x10000 - 1 is 0xFFFF.
    Add("bank_chunk", name + "-old-version", ChunkRestoreInput(ChunkFraming::BehindMagic, Body(bank), kStoredVersion - 1));
    // Two restores in one input: the whole bank, then a single program's chunk sent as if it were
    // a bank, on top of what the first restore left.
    std::vector<uint8_t> twice = ChunkRestoreInput(ChunkFraming::AsStored, bank);
    const std::vector<uint8_t> programAsBank = ChunkRestoreInput(ChunkFraming::AsStored, program);
    twice.insert(twice.end(), programAsBank.begin(), programAsBank.end());
    Add("bank_chunk", name + "-then-program", twice);
    Add("state_readers", name + "-bank", StateReaderInput(true, kHeaderBytes, bank));
    HostSessionWriter session;
    session.Restart(48000.0f, kHostBlock).SetChunk(0, bank).SetProgram(2).Process(0, kHostBlock);
    session.SetProgram(4).Tempo(140.0).Process(1, kHostBlock).GetChunk(0).Process(2, 64);
    Add("dispatcher_sequence", name + "-session", session.Bytes());
  }

  void AddTexts(HostedEffect& effect) {
    const int parameters = effect.Record()->numParams;
    for (int i = 0; i < parameters; ++i) {
      // The display text follows the current value, so each value is set before its text is read.
      // The saved value goes back afterwards, so later steps don't start from 1.0.
      const float saved = effect.GetParameter(i);
      for (float normalised : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        effect.SetParameter(i, normalised);
        const std::string shown = effect.ParameterDisplay(i);
        Add("host_texts", "value-" + std::to_string(i) + "-" + shown,
            HostTextInput(TextRequest::String2Parameter, i, shown, true));
      }
      effect.SetParameter(i, saved);
      // Names of odd parameters go out unterminated; the decoder then pads a short one with filler
      // to 256 bytes.
      Add("host_texts", "name-" + std::to_string(i),
          HostTextInput(TextRequest::SetProgramName, 0, effect.ParameterName(i), i % 2 == 0));
    }
    for (int slot = 0; slot < effect.Record()->numPrograms; slot += 16) {
      // The rename request carries no slot number, so a request selecting the slot must come
      // before it. Slots 0 and 32 send a terminated name, 16 and 48 an unterminated one.
      std::vector<uint8_t> rename = HostTextInput(TextRequest::SetProgram, slot, "", true);
      const std::vector<uint8_t> name =
          HostTextInput(TextRequest::SetProgramName, 0, effect.ProgramNameIndexed(slot), slot % 32 == 0);
      rename.insert(rename.end(), name.begin(), name.end());
      Add("host_texts", "program-" + std::to_string(slot), rename);
    }
    for (const char* question : kHostQuestions) {
      Add("host_texts", std::string("cando-") + question, HostTextInput(TextRequest::CanDo, 0, question, true));
    }
  }

  void AddAutomationSession(HostedEffect& effect) {
    HostSessionWriter session;
    session.Restart(44100.0f, kHostBlock);
    // The 64 frames after each change run before the next parameter moves. Nothing is set back, so
    // the changes pile up.
    for (int i = 0; i < effect.Record()->numParams; ++i) session.SetParameter(i, 1.0f).Process(0, 64);
    session.Restart(96000.0f, 1024).Process(2, 1024);
    Add("dispatcher_sequence", "automation-session", session.Bytes());
  }

  // Moves the list out, so call it once, after the last Add.
  std::vector<SeedInput> Take() { return std::move(mSeeds); }

private:
  std::vector<SeedInput> mSeeds;
};

}  // namespace

std::vector<SeedInput> BuildSeedCorpus() {
  TestHost host;
  HostedEffect effect(host);
  // An empty corpus signals the failure; the regression test asserts that there are seeds.
  if (!effect.Valid()) return {};
  effect.Dispatch(effOpen);
  CorpusBuilder corpus;
  const std::vector<NamedProgram> presets = DistinctPrograms(effect);
  for (const NamedProgram& preset : presets) corpus.AddPreset(preset);
  // The factory bank has to be read before the renaming loop below changes the slots. front()
  // needs at least one preset in the list.
  corpus.AddBank("factory", effect.GetChunk(ChunkKind::Bank), presets.front().chunk);
  corpus.AddTexts(effect);
  for (int program = 0; program < static_cast<int>(presets.size()); ++program) {
    corpus.Add("state_blob", "program-" + std::to_string(program), StateBlobOfProgram(program));
  }
  corpus.AddAutomationSession(effect);

  // A bank of a user who renamed every slot after a parameter and gave it another preset's values.
  for (int slot = 0; slot < effect.Record()->numPrograms; ++slot) {
    // The chunk and the name go to the current program, so the slot is selected first. Presets
    // repeat when slots outnumber them: with 20 presets, slot 23 gets presets[3].
    effect.Dispatch(effSetProgram, 0, slot);
    effect.SetChunk(ChunkKind::Program, presets[static_cast<std::size_t>(slot) % presets.size()].chunk);
    std::string name = effect.ParameterName(slot % effect.Record()->numParams) + " " + std::to_string(slot);
    effect.Dispatch(effSetProgramName, 0, 0, name.data());
  }
  // The last slot is still selected here, so the program chunk is that slot's.
  corpus.AddBank("renamed", effect.GetChunk(ChunkKind::Bank), effect.GetChunk(ChunkKind::Program));
  return corpus.Take();
}
