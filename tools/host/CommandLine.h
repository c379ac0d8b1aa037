#pragma once
// The host's command line: one command, its arguments, and options written `--name value` or
// `--name=value`. Each command accepts only the options that mean something to it.

#include <optional>
#include <string>
#include <vector>

#include "AudioData.h"
#include "HostContext.h"
#include "ProgressLine.h"
#include "Renderer.h"
#include "Result.h"

/// A parameter to set before rendering, by name: from a text the plug-in reads (a display text or
/// a number in the parameter's own units), or from a normalised value.
struct ParameterSetting {
  std::string name;
  std::string value;
  bool normalised = false;
  double normalisedValue = 0.0;
};

struct HostOptions {
  std::string command;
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

/// The usage text printed by `help` and after a usage error.
const char* UsageText();
