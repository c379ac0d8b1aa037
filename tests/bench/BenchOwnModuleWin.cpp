// The benchmark stands in for the plug-in DLL: it embeds the same resource script, so the module
// whose resources the editor reads is the program itself, set before the first editor is made.

#include <windows.h>

#include "core/IModuleHandle.h"

namespace {

const bool kOwnModule = (SetModuleHandle(GetModuleHandleA(nullptr)), true);

}  // namespace
