/*
 * Loads a VST 3 binary and keeps the factory from which instances are made. Open finds the binary,
 * looks up its export, enters the module and only then asks for the factory; the destructor goes
 * back in reverse.
 */
#include "Vst3Module.h"

#include <filesystem>

#include "Vst3HostPlatform.h"
#include "Vst3Instance.h"

namespace {

using GetFactory = Vst3::IPluginFactory*(VST3_CALL*)();

// A bundle is a folder; a lone binary named .vst3 is loaded as it is, as hosts still do.
std::string BinaryPath(const std::string& path) {
  // With an error code the check does not throw; a path that cannot be examined counts as a plain
  // file.
  std::error_code unknown;
  return std::filesystem::is_directory(path, unknown) ? Vst3BinaryInBundle(path) : path;
}

}  // namespace

Result<std::unique_ptr<PluginModule>> Vst3Module::Open(const std::string& path) {
  std::error_code unknown;
  if (!std::filesystem::exists(path, unknown)) return Failure{"cannot load " + path + ": there is no such bundle or file"};
  const std::string binary = BinaryPath(path);
  if (!std::filesystem::exists(binary, unknown)) {
    return Failure{"cannot load " + path + ": the bundle has no binary for this platform (" + binary + ")"};
  }
  Result<PluginLibrary> library = PluginLibrary::Open(binary);
  if (!library) return library.TakeFailure();
  // Looked up before the module is entered, so a library without the export can be refused with
  // nothing to undo.
  auto getFactory = reinterpret_cast<GetFactory>(library->Symbol("GetPluginFactory"));
  if (!getFactory) return Failure{path + " is not a VST 3 plug-in: its binary exports no GetPluginFactory"};
  if (!EnterVst3Module(*library)) return Failure{path + ": the module refused to be entered"};
  Vst3::IPluginFactory* factory = getFactory();
  if (!factory) {
    LeaveVst3Module(*library);
    return Failure{path + ": GetPluginFactory returned no factory"};
  }
  return std::unique_ptr<PluginModule>(new Vst3Module(std::move(*library), factory));
}

Vst3Module::~Vst3Module() {
  // The factory's code lies in the module, so it is released before the module is left.
  mFactory->release();
  LeaveVst3Module(mLibrary);
}

Result<std::unique_ptr<PluginInstance>> Vst3Module::CreateInstance(const HostSettings& settings) {
  return Vst3Instance::Create(*mFactory, mLibrary.Path(), settings);
}
