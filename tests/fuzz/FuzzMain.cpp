// Binds one entry function of FuzzTargets.h to libFuzzer; the build compiles this file once per
// fuzzer program with TAVRO_FUZZ_ENTRY naming the function.

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  TAVRO_FUZZ_ENTRY(nullptr, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // libFuzzer hands a non-null pointer even for an empty input; null is the set-up call only.
  static const uint8_t kEmpty = 0;
  return TAVRO_FUZZ_ENTRY(data ? data : &kEmpty, size);
}
