/*
 * Supplies the Windows answers: HWND embedding, without the host's run loop.
 */
#include "vst3/Vst3Abi.h"
#include "vst3/Vst3Platform.h"

const char* NativeViewType() noexcept { return Vst3::kPlatformTypeHwnd; }

bool ServedFromRunLoop() noexcept { return false; }
