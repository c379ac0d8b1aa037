// The VST 3 state reader as a libFuzzer program (fuzz preset only).
#include "Vst3StateFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzVst3State(nullptr, 0); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return FuzzVst3State(data, size); }
