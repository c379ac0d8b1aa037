/*
 * Supplies the Linux answers: X11 embedding, with the host's run loop.
 */
#include "vst3/Vst3Abi.h"
#include "vst3/Vst3Platform.h"

const char* NativeViewType() noexcept { return Vst3::kPlatformTypeX11EmbedWindowId; }

bool ServedFromRunLoop() noexcept { return true; }
