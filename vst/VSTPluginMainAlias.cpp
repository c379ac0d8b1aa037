// Linux hosts fall back to `main` when they find no VSTPluginMain. The assembler label gives this
// forwarder that symbol name without making it C++'s `main`. (The Windows builds alias the name in
// the module-definition file instead.)

#include "vst/VSTPluginMain.h"

extern "C" AEffect* VSTPluginMainAlias(audioMasterCallback host) noexcept asm("main");

extern "C" AEffect* VSTPluginMainAlias(audioMasterCallback host) noexcept {
  return VSTPluginMain(host);
}
