/*
 * Turns the host's argument list into a HostOptions and holds the usage text. Two tables drive the
 * parsing: one gives a command's argument count and the option groups it accepts, the other says
 * whether an option takes a value and which group it is in. The parser walks the arguments once,
 * checks each option against both tables and hands its name and value to ApplyOption, which checks
 * the value and stores it. The first failure ends the parsing, and the options gathered so far are
 * dropped.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "OutputFile.h"

namespace {

// One bit per group: an option belongs to a single group while a command accepts a mask of
// several, so one bitwise AND tells whether they fit.
enum OptionGroup : unsigned {
  kStateOptions = 1 << 0,
  kRenderOptions = 1 << 1,
  kInfoOptions = 1 << 2,
  kCompareOptions = 1 << 3,
  kEditorOptions = 1 << 4,
};

struct CommandSpec {
  const char* name;
  // The exact number of positional arguments, not a minimum.
  std::size_t arguments;
  unsigned groups;
};

constexpr CommandSpec kCommands[] = {
    {"info", 1, kStateOptions | kInfoOptions},
    {"render", 3, kStateOptions | kRenderOptions},
    {"save", 2, kStateOptions},
    {"tour", 2, kRenderOptions},
    {"compare", 2, kCompareOptions},
    {"editor", 1, kStateOptions | kEditorOptions},
    {"help", 0, 0},
};

struct OptionSpec {
  const char* name;
  bool takesValue;
  OptionGroup group;
};

// Each name here needs a branch in ApplyOption, whose chain ends in success: an option listed
// without one would be accepted and do nothing.
constexpr OptionSpec kOptions[] = {
    {"--preset", true, kStateOptions},   {"--program", true, kStateOptions},
    {"--set", true, kStateOptions},      {"--set-normalised", true, kStateOptions},
    {"--rate", true, kRenderOptions},    {"--block", true, kRenderOptions},
    {"--tempo", true, kRenderOptions},   {"--tail", true, kRenderOptions},
    {"--bits", true, kRenderOptions},    {"--double", false, kRenderOptions},
    {"--progress", false, kRenderOptions}, {"--quiet", false, kRenderOptions},
    {"--json", false, kInfoOptions},     {"--tolerance", true, kCompareOptions},
    {"--seconds", true, kEditorOptions}, {"--screenshot", true, kEditorOptions},
};

// %g drops trailing zeros and keeps six significant digits, just enough to print the limit 768000
// in full.
std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

// Both limits are inclusive, and the message quotes them.
Result<double> ParseNumber(const std::string& option, const std::string& text, double lowest, double highest) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so 12x leaves end on the x and is refused.
  // Empty text leaves end on the terminator and needs its own test. NaN needs one too, because
  // both range comparisons are false for it.
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value) || value < lowest || value > highest) {
    return Failure{option + " needs a number from " + NumberText(lowest) + " to " + NumberText(highest) + ", not '" +
                   text + "'"};
  }
  return value;
}

Result<double> ParseWhole(const std::string& option, const std::string& text, double lowest, double highest) {
  Result<double> value = ParseNumber(option, text, lowest, highest);
  // The value decides, not the spelling: 512.0 and 5e2 pass, 0.5 does not.
  if (value && *value != std::floor(*value)) return Failure{option + " needs a whole number, not '" + text + "'"};
  return value;
}

Result<ParameterSetting> ParseSetting(const std::string& option, const std::string& text, bool normalised) {
  const std::size_t equals = text.find('=');
  // The first = splits the text, so a value may contain further ones but a name cannot. An empty
  // name is refused, an empty value is not.
  if (equals == std::string::npos || equals == 0) return Failure{option + " needs NAME=VALUE, not '" + text + "'"};
  ParameterSetting setting;
  setting.name = text.substr(0, equals);
  setting.value = text.substr(equals + 1);
  setting.normalised = normalised;
  if (normalised) {
    // Only a normalised value is parsed at this point; any other text is kept as typed. The
    // parameter's name joins the option in the message, to tell several settings apart.
    Result<double> value = ParseNumber(option + " " + setting.name, setting.value, 0.0, 1.0);
    if (!value) return value.TakeFailure();
    setting.normalisedValue = *value;
  }
  return setting;
}

// Expects a name found in kOptions; for an option that takes no value, the value is empty and
// ignored.
Status ApplyOption(HostOptions& options, const std::string& name, const std::string& value) {
  // Passes a parse failure on, or hands the number to the assignment, so a refused value never
  // reaches the options.
  auto store = [](Result<double> parsed, auto&& assign) -> Status {
    if (!parsed) return parsed.TakeFailure();
    assign(*parsed);
    return Done{};
  };
  if (name == "--preset") options.presetFile = value;
  else if (name == "--program") options.program = value;
  else if (name == "--set" || name == "--set-normalised") {
    Result<ParameterSetting> setting = ParseSetting(name, value, name == "--set-normalised");
    if (!setting) return setting.TakeFailure();
    // Settings accumulate in the order given, whereas repeating an option such as --tempo replaces
    // its earlier value.
    options.parameters.push_back(*setting);
  } else if (name == "--rate") {
    // Tells a rate that was asked for from the default, even when both are the same number.
    options.rateGiven = true;
    return store(ParseWhole(name, value, 1000, 768000), [&](double v) { options.settings.sampleRate = v; });
  } else if (name == "--block") {
    // The cast loses nothing: the value is already whole and at most 65536.
    return store(ParseWhole(name, value, 1, 65536), [&](double v) { options.settings.blockSize = static_cast<int>(v); });
  } else if (name == "--tempo") {
    return store(ParseNumber(name, value, 1, 999), [&](double v) { options.settings.tempo = v; });
  } else if (name == "--tail") {
    options.tailGiven = true;
    return store(ParseNumber(name, value, 0, 3600), [&](double v) { options.render.tailSeconds = v; });
  } else if (name == "--bits") {
    SampleFormat format;
    if (!ParseSampleFormat(value, &format)) return Failure{"--bits takes 16, 24, 32 or float, not '" + value + "'"};
    options.outputFormat = format;
  } else if (name == "--double") options.render.doublePrecision = true;
  else if (name == "--progress") options.progress = ProgressMode::Always;
  else if (name == "--quiet") options.progress = ProgressMode::Never;
  else if (name == "--json") options.json = true;
  else if (name == "--tolerance") {
    // Two samples within full scale differ by at most 2, from -1 to 1.
    return store(ParseNumber(name, value, 0, 2), [&](double v) { options.tolerance = v; });
  } else if (name == "--seconds") {
    return store(ParseNumber(name, value, 0, 86400), [&](double v) { options.editorSeconds = v; });
  } else if (name == "--screenshot") {
    // Checked while parsing, so a wrong name is reported before the editor has been opened and
    // run.
    if (!HasExtension(value, ".png")) return Failure{"--screenshot needs a file name ending in .png, not '" + value + "'"};
    options.screenshot = value;
  }
  return Done{};
}

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

// Names must match in full; abbreviations are not recognised. The pointer refers to the static
// table and stays valid.
const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

// The command must come first; after it, options and positional arguments may be mixed in any
// order.
Result<HostOptions> ParseCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return Failure{"no command given"};
  HostOptions options;
  options.command = args[0];
  if (options.command == "--help" || options.command == "-h") options.command = "help";
  const CommandSpec* command = FindCommand(options.command);
  if (!command) return Failure{"unknown command '" + args[0] + "'"};

  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone -- and anything with a single dash, such as -x, count as positional arguments.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      options.arguments.push_back(arg);
      continue;
    }
    // Without an = the position is npos, and substr then returns the whole argument. In
    // --set=Mix=0.5 the first = ends the option's name, and ParseSetting splits the remaining
    // Mix=0.5 at the next.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionSpec* option = FindOption(name);
    if (!option) return Failure{"unknown option " + name};
    if (!(command->groups & option->group)) return Failure{name + " does not apply to " + options.command};
    std::string value;
    if (option->takesValue) {
      if (equals != std::string::npos) value = arg.substr(equals + 1);
      else if (i + 1 < args.size()) value = args[++i];
      else return Failure{name + " needs a value"};
    } else if (equals != std::string::npos) {
      return Failure{name + " takes no value"};
    }
    Status applied = ApplyOption(options, name, value);
    if (!applied) return applied.TakeFailure();
  }
  // The commands index the arguments without checking how many there are, so the count has to be
  // settled here.
  if (options.arguments.size() != command->arguments) {
    return Failure{options.command + " takes " + std::to_string(command->arguments) + " argument" +
                   (command->arguments == 1 ? "" : "s") + ", not " + std::to_string(options.arguments.size())};
  }
  return options;
}

const char* UsageText() {
  // The text starts right after the opening parenthesis, so no blank line is printed first.
  // Commands, options and defaults are written out by hand and must be kept in step with the
  // tables above and with HostOptions.
  return R"(usage: tavro-host COMMAND ARGUMENTS [OPTIONS]

A command-line host for VST 2.4 plug-ins (.so on Linux, .dll on Windows).

commands:
  info PLUGIN                    identity, flags, channels, parameters, programs, capabilities
  render PLUGIN INPUT OUTPUT     render a WAV file (INPUT @phrase: the host's own phrase)
  save PLUGIN FILE               save the plug-in's state: FILE.fxp one program, FILE.fxb the bank
  tour PLUGIN FOLDER             render the phrase through every program with a name of its own,
                                 write FOLDER/NNN-name.wav and print peak, RMS and echo tail
  compare A.wav B.wav            fail when two renders differ by more than the tolerance
  editor PLUGIN                  show the plug-in's editor in a window until it is closed
  help                           this text

state options (info, render, save, editor), applied in this order:
  --preset FILE                  load a .fxp or .fxb file
  --program N|NAME               select a program by number or by name
  --set NAME=VALUE               set a parameter to one of its display texts or to a number within
                                 its range, in its own units
  --set-normalised NAME=X        set a parameter to a normalised value from 0 to 1

render options (render, tour):
  --rate HZ                      sample rate of the phrase (44100); a file's own rate must agree
  --block FRAMES                 frames per process call (512)
  --tempo BPM                    host tempo (120), in 4/4
  --tail SECONDS                 silence after the input, for the echoes to ring out (render 0; tour
                                 up to 30, stopping once the echoes are gone)
  --double                       process 64-bit audio instead of 32-bit
  --bits 16|24|32|float          output sample format (render: the input's, tour: float)
  --progress | --quiet           show or hide the progress line (shown on a terminal for long renders)

other options:
  --json                         info: print the answers as JSON
  --tolerance X                  compare: largest allowed sample difference (0.000001)
  --seconds N                    editor: close the editor after N seconds
  --screenshot FILE.png          editor: save a picture of the editor as it is when it closes
)";
}
