#include "PluginSession.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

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

// The whole text as a finite number, or nothing. Spaces around it are allowed.
std::optional<double> WholeNumber(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(start, &end);
  if (end == start || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  while (std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

// Half a unit of the last decimal a shown number has: two numbers closer than that look alike.
double ShownPrecision(const std::string& shown) {
  const std::size_t point = shown.find('.');
  int decimals = 0;
  if (point != std::string::npos) {
    while (point + 1 + decimals < shown.size() && std::isdigit(static_cast<unsigned char>(shown[point + 1 + decimals]))) {
      ++decimals;
    }
  }
  return 0.5 * std::pow(10.0, -decimals);
}

// Plug-ins read a typed text leniently: no number at all reads as 0, and a number beyond the range
// is limited to it. The host checks what it got, so that a render never runs with a value the user
// did not ask for. A parameter's range is not part of the interface; where the value ended up at
// an end of its range, the plug-in's own display of that end tells how far the typed number was.
Status CheckSettingTaken(PluginInstance& plugin, int index, const std::string& typed) {
  const std::string name = plugin.ParameterName(index);
  const std::string shown = plugin.ParameterDisplay(index);
  if (typed == shown) return Done{};  // a display text, or a number exactly as the plug-in writes it
  const std::optional<double> number = WholeNumber(typed);
  if (!number) return Failure{"'" + typed + "' is neither a number nor a display text of " + name};
  const float normalised = plugin.Parameter(index);
  if (normalised > 0.f && normalised < 1.f) return Done{};
  const std::optional<double> end = WholeNumber(shown);
  if (!end || std::fabs(*number - *end) < ShownPrecision(shown)) return Done{};
  return Failure{typed + " lies outside the range of " + name + ", whose " + (normalised >= 1.f ? "largest" : "smallest") +
                 " value is " + shown};
}

Status ApplySetting(PluginInstance& plugin, const ParameterSetting& setting) {
  const int index = plugin.FindParameter(setting.name);
  if (index < 0) return Failure{"the plug-in has no parameter named '" + setting.name + "'"};
  if (setting.normalised) {
    plugin.SetParameter(index, static_cast<float>(setting.normalisedValue));
    return Done{};
  }
  if (!plugin.SetParameterFromText(index, setting.value)) {
    return Failure{"the plug-in refused the value '" + setting.value + "' for " + plugin.ParameterName(index)};
  }
  return CheckSettingTaken(plugin, index, setting.value);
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
