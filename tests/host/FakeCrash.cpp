// A plug-in that crashes while it is being created, to show that the host reports it in one line.
#include "vst/VstAbi.h"

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback) {
  // Read through a volatile, so that the compiler cannot see the null and drop the write.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
  return nullptr;
}
