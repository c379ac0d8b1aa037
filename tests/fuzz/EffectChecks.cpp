#include "EffectChecks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TAVRO_FUZZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRO_FUZZ_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(TAVRO_FUZZ_ADDRESS_SANITIZER)
// Every program that checks these rules reports a host text handed to a C string function without
// its terminator, even where the comparison happens to stop early: the plug-in must read a host's
// text only within the bounds it gives itself. ASAN_OPTIONS adds to this.
extern "C" const char* __asan_default_options() { return "strict_string_checks=1"; }
#endif

void FuzzRequire(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "broken rule: %s\n", rule);
  std::abort();
}

FuzzedInstance::FuzzedInstance() {
  FuzzRequire(effect.Valid(), "the entry point gives an effect record");
  effect.Dispatch(effOpen);
}

void RequireSaneParameters(HostedEffect& effect) {
  const int count = effect.Record()->numParams;
  for (int i = 0; i < count; ++i) {
    const float normalised = effect.GetParameter(i);
    FuzzRequire(normalised >= 0.0f && normalised <= 1.0f, "getParameter answers a value in 0..1");
    // The helpers read the texts only within the buffer they gave, so a missing terminator shows
    // up as a text filling the whole buffer.
    FuzzRequire(effect.ParameterDisplay(i).size() < 32, "parameter display texts end within 32 bytes");
  }
  const std::vector<uint8_t> program = effect.GetChunk(ChunkKind::Program);
  FuzzRequire(program.size() == 8 + 8 * static_cast<std::size_t>(count),
              "the program chunk holds a header and one value per parameter");
  for (std::size_t at = 8; at + 8 <= program.size(); at += 8) {
    double value;
    std::memcpy(&value, program.data() + at, 8);
    FuzzRequire(std::isfinite(value), "every stored parameter value is finite");
  }
  FuzzRequire(effect.ProgramName().size() < 25, "the program name ends within its buffer");
}

void RequireStableState(HostedEffect& effect) {
  const std::vector<uint8_t> bank = effect.GetChunk(ChunkKind::Bank);
  FuzzRequire(!bank.empty(), "the bank chunk is handed out");
  FuzzRequire(effect.SetChunk(ChunkKind::Bank, bank) == 1, "the effect's own bank chunk is accepted");
  FuzzRequire(effect.GetChunk(ChunkKind::Bank) == bank, "the bank chunk survives a restore unchanged");

  const std::vector<uint8_t> program = effect.GetChunk(ChunkKind::Program);
  FuzzRequire(effect.SetChunk(ChunkKind::Program, program) == 1,
              "the effect's own program chunk is accepted");
  FuzzRequire(effect.GetChunk(ChunkKind::Program) == program,
              "the program chunk survives a restore unchanged");
}
