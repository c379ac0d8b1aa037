// A library whose entry point returns a record that is not a VST 2 effect record.
#include "vst/VstAbi.h"

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback) {
  static AEffect record{};
  record.magic = VstFourCC("Nope");
  return &record;
}
