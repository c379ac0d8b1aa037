#pragma once
// The host's command line: one command, its arguments, and options written `--name value` or
// `--name=value`. Each command accepts only the options that mean something to it: the groups its
// row in the command table (HostCommand.h) names.

#include <optional>
#include <string>
#include <vector>

#include "AudioData.h"
#include "HostCommand.h"
#include "HostSettings.h"
#include "ProgressLine.h"
#include "Renderer.h"
#include "Result.h"

/// The groups of options a command may take.
enum OptionGroup : unsigned {
  kStateOptions = 1 << 0,
  kRenderOptions = 1 << 1,
  kInfoOptions = 1 << 2,
  kCompareOptions = 1 << 3,
  kEditorOptions = 1 << 4,
};

/// A parameter to set before rendering, by name: from a text the plug-in reads (a display text or
/// a number in the parameter's own units), or from a normalised value.
struct ParameterSetting {
  std::string name;
  std::string value;
  bool normalised = false;
  double normalisedValue = 0.0;
};

struct HostOptions {
  const HostCommand* command = nullptr;
  std::vector<std::string> arguments;

  // The plug-in's state before the command runs, applied in this order.
  std::string presetFile;
  std::string program;
  std::vector<ParameterSetting> parameters;

  HostSettings settings;
  bool rateGiven = false;
  bool tailGiven = false;
  RenderOptions render;
  std::optional<SampleFormat> outputFormat;
  ProgressMode progress = ProgressMode::Automatic;

  bool json = false;
  double tolerance = 1e-6;

  // editor: how long it stays open (negative: until the user closes it), and where its picture goes.
  double editorSeconds = -1.0;
  std::string screenshot;
};

/// Parses the arguments after the program name. A failure is a usage error.
Result<HostOptions> ParseCommandLine(const std::vector<std::string>& args);

/// The usage text printed by `help`: the commands, the formats the host loads and the options.
std::string UsageText();
