/*
 * Answers for Windows, where the module's entry and exit functions take no arguments and either
 * may be absent.
 */
#include <filesystem>

#include "Vst3HostPlatform.h"
#include "vst3/Vst3Abi.h"

std::string Vst3BinaryInBundle(const std::string& bundle) {
  // The pointer size is that of the host's own build, and a process can only load a binary of its
  // own bitness.
  const char* architecture = sizeof(void*) == 8 ? "x86_64-win" : "x86-win";
  const std::filesystem::path path(bundle);
  // In a 64-bit host Foo.vst3 gives Foo.vst3/Contents/x86_64-win/Foo.vst3.
  return (path / "Contents" / architecture / (path.stem().string() + ".vst3")).string();
}

bool EnterVst3Module(const PluginLibrary& library) {
  using Entry = bool (*)();
  auto entry = reinterpret_cast<Entry>(library.Symbol("InitDll"));
  return !entry || entry();
}

void LeaveVst3Module(const PluginLibrary& library) {
  using Exit = bool (*)();
  if (auto exit = reinterpret_cast<Exit>(library.Symbol("ExitDll"))) exit();
}

const char* Vst3WindowType() { return Vst3::kPlatformTypeHwnd; }

// Windows hosts serve a view through its own window's messages: no plug-in registers a descriptor.
bool Vst3DescriptorReady(int) { return false; }
