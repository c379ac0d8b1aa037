#include "PluginSession.h"

#include <algorithm>
#include <cctype>

#include "OutputFile.h"
#include "PluginState.h"

namespace {

bool IsWholeNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

Status SelectProgram(PluginInstance& plugin, const std::string& program) {
  int index = -1;
  if (IsWholeNumber(program) && program.size() < 10) {
    index = std::stoi(program);
    if (index >= plugin.ProgramCount()) {
      return Failure{"there is no program " + program + " (the plug-in has " + std::to_string(plugin.ProgramCount()) +
                     " programs, from 0)"};
    }
  } else {
    index = plugin.FindProgram(program);
    if (index < 0) return Failure{"the plug-in has no program named '" + program + "'"};
  }
  plugin.SelectProgram(index);
  return Done{};
}

Status ApplySetting(PluginInstance& plugin, const ParameterSetting& setting) {
  const int index = plugin.FindParameter(setting.name);
  if (index < 0) return Failure{"the plug-in has no parameter named '" + setting.name + "'"};
  if (setting.normalised) {
    plugin.SetParameter(index, static_cast<float>(setting.normalisedValue));
  } else if (!plugin.SetParameterFromText(index, setting.value)) {
    return Failure{"the plug-in refused the value '" + setting.value + "' for " + plugin.ParameterName(index)};
  }
  return Done{};
}

}  // namespace

Result<PluginSession> OpenPlugin(const std::string& path, const HostSettings& settings) {
  Result<PluginLibrary> library = PluginLibrary::Open(path);
  if (!library) return library.TakeFailure();
  PluginSession session{std::move(*library), nullptr};
  Result<std::unique_ptr<PluginInstance>> plugin = PluginInstance::Create(session.library, settings);
  if (!plugin) return plugin.TakeFailure();
  session.plugin = std::move(*plugin);
  return session;
}

Result<PresetFile> ReadPresetFile(const std::string& path) {
  Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return bytes.TakeFailure();
  Result<PresetFile> preset = DecodePresetFile(*bytes);
  if (!preset) return Failure{path + ": " + preset.Message()};
  return preset;
}

Status ApplyStateOptions(PluginInstance& plugin, const HostOptions& options) {
  if (!options.presetFile.empty()) {
    Result<PresetFile> preset = ReadPresetFile(options.presetFile);
    if (!preset) return preset.TakeFailure();
    Status applied = ApplyPresetFile(plugin, *preset);
    if (!applied) return Failure{options.presetFile + ": " + applied.Message()};
  }
  if (!options.program.empty()) {
    Status selected = SelectProgram(plugin, options.program);
    if (!selected) return selected;
  }
  for (const ParameterSetting& setting : options.parameters) {
    Status applied = ApplySetting(plugin, setting);
    if (!applied) return applied;
  }
  return Done{};
}
