/*
 * Answers for Linux, looking up the module's functions by name at run time so that a missing one
 * is no error.
 */
#include <poll.h>
#include <sys/utsname.h>

#include <filesystem>

#include "Vst3HostPlatform.h"
#include "vst3/Vst3Abi.h"

std::string Vst3BinaryInBundle(const std::string& bundle) {
  // The folder is named after the machine as the kernel names it (x86_64, aarch64...).
  utsname machine{};
  const std::string architecture = uname(&machine) == 0 ? machine.machine : "x86_64";
  const std::filesystem::path path(bundle);
  // On an x86_64 machine Foo.vst3 gives Foo.vst3/Contents/x86_64-linux/Foo.so.
  return (path / "Contents" / (architecture + "-linux") / (path.stem().string() + ".so")).string();
}

bool EnterVst3Module(const PluginLibrary& library) {
  using Entry = bool (*)(void*);
  auto entry = reinterpret_cast<Entry>(library.Symbol("ModuleEntry"));
  return !entry || entry(library.NativeHandle());
}

void LeaveVst3Module(const PluginLibrary& library) {
  using Exit = bool (*)();
  if (auto exit = reinterpret_cast<Exit>(library.Symbol("ModuleExit"))) exit();
}

const char* Vst3WindowType() { return Vst3::kPlatformTypeX11EmbedWindowId; }

bool Vst3DescriptorReady(int descriptor) {
  pollfd watched{descriptor, POLLIN, 0};
  // The timeout of 0 makes poll return at once. An error, or a hang-up with nothing to read,
  // counts as not ready.
  return poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) != 0;
}
