/*
 * Runs one plug-in instance through its effect record. The constructor gets the record from the
 * module's entry point, and the other methods send their requests through Dispatch, which does not
 * check for a null record, so Valid() has to be asked first. Texts and chunks are returned as
 * copies the caller owns.
 */
#include "HostedEffect.h"

#include <algorithm>
#include <cstring>

#include "PluginModule.h"
#include "vst/VstTextBounds.h"

namespace {

// strnlen stops at the buffer's end, so a text that fills it without a zero comes back whole.
std::string TextFrom(const std::vector<char>& buffer) {
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

}  // namespace

HostedEffect::HostedEffect(TestHost& host) : mHost(host) {
  {
    // The inner scope ends this object before Adopt runs, so it spans just the entry point call,
    // during which the plug-in may already call back.
    TestHost::Construction building(host);
    mEffect = LoadedEntryPoint()(&TestHost::Callback);
  }
  mHost.Adopt(mEffect);
}

HostedEffect::~HostedEffect() {
  if (mEffect) Dispatch(effClose);
}

VstIntPtr HostedEffect::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) {
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

void HostedEffect::Start(double sampleRate, int blockSize) {
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

// Processing goes off first because rate and block size are meant to change while the effect is
// suspended. No effOpen is sent, so Start must have run before.
void HostedEffect::Restart(double sampleRate, int blockSize) {
  Dispatch(effMainsChanged, 0, 0);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

std::vector<uint8_t> HostedEffect::GetChunk(ChunkKind kind) {
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effGetChunk, static_cast<VstInt32>(kind), 0, &data);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The bytes are the plug-in's own, so they are copied before a later call can replace them.
  return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr HostedEffect::SetChunk(ChunkKind kind, const std::vector<uint8_t>& bytes) {
  // A copy the plug-in may not keep: hosts free their buffer after the call.
  std::vector<uint8_t> copy(bytes);
  return Dispatch(effSetChunk, static_cast<VstInt32>(kind), static_cast<VstIntPtr>(copy.size()),
                  copy.data());
}

std::string HostedEffect::ParameterName(int index) {
  std::vector<char> text(kParameterTextBytes, '\0');
  Dispatch(effGetParamName, index, 0, text.data());
  return TextFrom(text);
}

std::string HostedEffect::ParameterDisplay(int index) {
  std::vector<char> text(kParameterTextBytes, '\0');
  Dispatch(effGetParamDisplay, index, 0, text.data());
  return TextFrom(text);
}

std::string HostedEffect::ProgramName() {
  std::vector<char> text(kProgramNameBytes, '\0');
  Dispatch(effGetProgramName, 0, 0, text.data());
  return TextFrom(text);
}

std::string HostedEffect::ProgramNameIndexed(int index) {
  std::vector<char> text(kProgramNameBytes, '\0');
  Dispatch(effGetProgramNameIndexed, index, 0, text.data());
  return TextFrom(text);
}

std::vector<NamedProgram> DistinctPrograms(HostedEffect& effect) {
  std::vector<NamedProgram> programs;
  for (int slot = 0; slot < effect.Record()->numPrograms; ++slot) {
    effect.Dispatch(effSetProgram, 0, slot);
    std::vector<uint8_t> chunk = effect.GetChunk(ChunkKind::Program);
    // Whole chunks are compared: A, B, A in slots 0 to 2 give two entries, named after slots 0 and
    // 1.
    const bool known = std::any_of(programs.begin(), programs.end(),
                                   [&](const NamedProgram& program) { return program.chunk == chunk; });
    if (!known) programs.push_back({effect.ProgramName(), std::move(chunk)});
  }
  effect.Dispatch(effSetProgram, 0, 0);
  return programs;
}
