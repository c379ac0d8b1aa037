// libFuzzer's entry for the CLAP state reader (the fuzz preset builds it as fuzz_clap_state).
#include "ClapStateFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const uint8_t kEmpty = 0;
  return FuzzClapState(data ? data : &kEmpty, size);
}
