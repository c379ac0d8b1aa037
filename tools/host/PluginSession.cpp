#include "PluginSession.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "OutputFile.h"
#include "PluginFormat.h"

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
  const double normalised = plugin.Parameter(index);
  if (normalised > 0.0 && normalised < 1.0) return Done{};
  const std::optional<double> end = WholeNumber(shown);
  if (!end || std::fabs(*number - *end) < ShownPrecision(shown)) return Done{};
  return Failure{typed + " lies outside the range of " + name + ", whose " + (normalised >= 1.0 ? "largest" : "smallest") +
                 " value is " + shown};
}

Status ApplySetting(PluginInstance& plugin, const ParameterSetting& setting) {
  const int index = plugin.FindParameter(setting.name);
  if (index < 0) return Failure{"the plug-in has no parameter named '" + setting.name + "'"};
  if (setting.normalised) {
    plugin.SetParameter(index, setting.normalisedValue);
    return Done{};
  }
  if (!plugin.SetParameterFromText(index, setting.value)) {
    return Failure{"the plug-in refused the value '" + setting.value + "' for " + plugin.ParameterName(index)};
  }
  return CheckSettingTaken(plugin, index, setting.value);
}

Status ApplyPreset(PluginInstance& plugin, const std::string& path) {
  Result<std::vector<std::uint8_t>> file = ReadWholeFile(path);
  if (!file) return file.TakeFailure();
  Status loaded = plugin.LoadPreset(*file);
  if (!loaded) return Failure{path + ": " + loaded.Message()};
  return Done{};
}

Status ApplyStateOptions(PluginInstance& plugin, const HostOptions& options) {
  if (!options.presetFile.empty()) {
    Status applied = ApplyPreset(plugin, options.presetFile);
    if (!applied) return applied;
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

}  // namespace

Result<PluginSession> OpenPlugin(const std::string& path, const HostSettings& settings) {
  Result<const PluginFormat*> format = ChooseFormat(path);
  if (!format) return format.TakeFailure();
  Result<std::unique_ptr<PluginModule>> module = (*format)->open(path);
  if (!module) return module.TakeFailure();
  PluginSession session{std::move(*module), nullptr};
  Result<std::unique_ptr<PluginInstance>> plugin = session.module->CreateInstance(settings);
  if (!plugin) return plugin.TakeFailure();
  session.plugin = std::move(*plugin);
  return session;
}

Result<PluginSession> OpenPluginAsAsked(const HostOptions& options, const HostSettings& settings) {
  Result<PluginSession> session = OpenPlugin(options.arguments[0], settings);
  if (!session) return session;
  Status state = ApplyStateOptions(*session->plugin, options);
  if (!state) return state.TakeFailure();
  return session;
}
