// Binds the LV2 state restore target to libFuzzer.

#include "LV2StateFuzz.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  lv2test::FuzzLv2StateRestore(nullptr, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // libFuzzer hands a non-null pointer even for an empty input; null is the set-up call only.
  static const uint8_t kEmpty = 0;
  return lv2test::FuzzLv2StateRestore(data ? data : &kEmpty, size);
}
