// The Windows library entry: records the library's own module handle when the DLL is loaded, so
// the editor can find its bitmap resources. Nothing else happens at load or unload. The only file
// of the adapter that sees the Windows headers.

#include <windows.h>

#include "core/IModuleHandle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) SetModuleHandle(instance);
  return TRUE;
}
