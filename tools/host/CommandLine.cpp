/*
 * Turns the command line into a HostOptions record and writes the usage text, both from one table
 * of options. ParseCommandLine finds the command, looks up each option, checks that its group
 * applies to the command and hands its value to ApplyOption, which checks and stores it; the first
 * failure ends the parsing. UsageText walks the same table together with the command list. A new
 * option needs a row in the table and a branch in ApplyOption.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "OutputFile.h"
#include "PluginFormat.h"

namespace {

struct OptionDecl {
  const char* name;
  // An option with a value accepts both "--rate 48000" and "--rate=48000"; one without refuses an
  // equals sign.
  bool takesValue;
  // A bit that is tested against the command's mask of groups, both when parsing and when the
  // usage text names the commands.
  OptionGroup group;
  /// As the usage text shows it; null for an option shown on the line of the one before it.
  const char* usage;
  /// What it does, for the usage text; a '\n' continues it on another line.
  const char* summary;
};

// The order of the rows is their order within a section of the usage text. A row without a branch
// in ApplyOption would be accepted and change nothing.
constexpr OptionDecl kOptions[] = {
    {"--preset", true, kStateOptions, "--preset FILE", "load a .fxp or .fxb file (VST 2) or a .clapstate file (CLAP)"},
    {"--program", true, kStateOptions, "--program N|NAME", "select a program by number or by name"},
    {"--set", true, kStateOptions, "--set NAME=VALUE",
     "set a parameter to one of its display texts or to a number within\nits range, in its own units"},
    {"--set-normalised", true, kStateOptions, "--set-normalised NAME=X",
     "set a parameter to a normalised value from 0 to 1"},
    {"--rate", true, kRenderOptions, "--rate HZ", "sample rate of the phrase (44100); a file's own rate must agree"},
    {"--block", true, kRenderOptions, "--block FRAMES", "frames per process call (512)"},
    {"--tempo", true, kRenderOptions, "--tempo BPM", "host tempo (120), in 4/4"},
    {"--tail", true, kRenderOptions, "--tail SECONDS",
     "silence after the input, for the echoes to ring out (render 0; tour\n"
     "up to 30, stopping once the echoes are gone)"},
    {"--double", false, kRenderOptions, "--double", "process 64-bit audio instead of 32-bit"},
    {"--bits", true, kRenderOptions, "--bits 16|24|32|float",
     "output sample format (render: the input's, tour: float)"},
    {"--progress", false, kRenderOptions, "--progress | --quiet",
     "show or hide the progress line (shown on a terminal for long renders)"},
    {"--quiet", false, kRenderOptions, nullptr, nullptr},
    {"--json", false, kInfoOptions, "--json", "print the answers as JSON"},
    {"--tolerance", true, kCompareOptions, "--tolerance X", "largest allowed sample difference (0.000001)"},
    {"--seconds", true, kEditorOptions, "--seconds N", "close the editor after N seconds"},
    {"--screenshot", true, kEditorOptions, "--screenshot FILE.png",
     "save a picture of the editor as it is when it closes"},
};

// Groups that several commands share have a section of their own in the usage text, titled with
// those commands; the options of every other group are listed together, each with its commands.
struct SharedGroup {
  OptionGroup group;
  const char* title;
  // Printed straight after the title's closing bracket, so it brings its own comma and space.
  const char* note;
};

constexpr SharedGroup kSharedGroups[] = {
    {kStateOptions, "state options", ", applied in this order"},
    {kRenderOptions, "render options", ""},
};

// Where the summaries of the usage text begin.
constexpr std::size_t kSummaryColumn = 33;

// Six significant digits without trailing zeros, so limits read as 0 or 768000 in messages; a
// limit of 1000000 would read as 1e+06.
std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

// The whole text must be one finite number within the limits, both included. "48000x" stops at the
// x, "1e999" overflows, and "inf" and "nan" are numbers to strtod but not finite. Empty text needs
// its own test, because the end pointer then stands on the terminator as it does after a full
// match.
Result<double> ParseNumber(const std::string& option, const std::string& text, double lowest, double highest) {
  char* end = nullptr;
  // strtod leaves errno alone on success, so an ERANGE from an earlier call would otherwise reject
  // a good number.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value) || value < lowest || value > highest) {
    return Failure{option + " needs a number from " + NumberText(lowest) + " to " + NumberText(highest) + ", not '" +
                   text + "'"};
  }
  return value;
}

// Judges the value and not its spelling: "5e2" passes as 500, "512.5" fails. A failure from
// ParseNumber is passed on as it is.
Result<double> ParseWhole(const std::string& option, const std::string& text, double lowest, double highest) {
  Result<double> value = ParseNumber(option, text, lowest, highest);
  if (value && *value != std::floor(*value)) return Failure{option + " needs a whole number, not '" + text + "'"};
  return value;
}

// Splits at the first equals sign, so the value may hold more of them: "Mode=A=B" sets Mode to
// "A=B". The name must not be empty. A plain value stays text and may be empty, while a normalised
// one is parsed here and must be a number.
Result<ParameterSetting> ParseSetting(const std::string& option, const std::string& text, bool normalised) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return Failure{option + " needs NAME=VALUE, not '" + text + "'"};
  ParameterSetting setting;
  setting.name = text.substr(0, equals);
  setting.value = text.substr(equals + 1);
  setting.normalised = normalised;
  if (normalised) {
    // The parameter's name joins the option's, so the message reads like "--set-normalised Mix
    // needs a number from 0 to 1, not '2'".
    Result<double> value = ParseNumber(option + " " + setting.name, setting.value, 0.0, 1.0);
    if (!value) return value.TakeFailure();
    setting.normalisedValue = *value;
  }
  return setting;
}

// Expects a name that is in the option table. A repeated option replaces its earlier value, and
// --progress and --quiet replace each other, so the last one counts.
Status ApplyOption(HostOptions& options, const std::string& name, const std::string& value) {
  // Assigns only a value that parsed, and otherwise passes the failure on with the setting
  // untouched.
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
    // Both ways of setting a parameter share one list, which keeps the order of the command line
    // and every repetition.
    options.parameters.push_back(*setting);
  } else if (name == "--rate") {
    // Tells a rate the user asked for from the default, even when the two numbers are equal.
    options.rateGiven = true;
    return store(ParseWhole(name, value, 1000, 768000), [&](double v) { options.settings.sampleRate = v; });
  } else if (name == "--block") {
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
    return store(ParseNumber(name, value, 0, 2), [&](double v) { options.tolerance = v; });
  } else if (name == "--seconds") {
    return store(ParseNumber(name, value, 0, 86400), [&](double v) { options.editorSeconds = v; });
  } else if (name == "--screenshot") {
    if (!HasExtension(value, ".png")) return Failure{"--screenshot needs a file name ending in .png, not '" + value + "'"};
    options.screenshot = value;
  }
  return Done{};
}

// The names of the commands an option group applies to: "info, render".
std::string CommandsTaking(OptionGroup group) {
  std::string names;
  for (const HostCommand& command : HostCommands()) {
    if (!(command.optionGroups & group)) continue;
    if (!names.empty()) names += ", ";
    names += command.name;
  }
  return names;
}

// Divides the usage text: options of the shared groups go into titled sections and the others
// under "other options", so each option with a usage is printed once.
bool IsShared(OptionGroup group) {
  return std::any_of(std::begin(kSharedGroups), std::end(kSharedGroups),
                     [group](const SharedGroup& shared) { return shared.group == group; });
}

// One entry of the usage text: the usage in its column, then the summary, whose further lines
// start at the summary's column.
void AddUsageLine(std::string& text, const std::string& usage, const std::string& summary) {
  std::string line = "  " + usage;
  // Pads to the summary column, or by one blank when the usage is too long for it. "--preset FILE"
  // with its indent is 15 characters and gets 18 blanks.
  line.resize(std::max(kSummaryColumn, line.size() + 1), ' ');
  for (const char c : summary) line += c == '\n' ? "\n" + std::string(kSummaryColumn, ' ') : std::string(1, c);
  text += line + "\n";
}

// Compares whole names, so a shortened "--prog" is not found; null means an unknown option.
const OptionDecl* FindOption(const std::string& name) {
  for (const OptionDecl& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

// Options and plain arguments may be mixed after the command, which must come first.
Result<HostOptions> ParseCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return Failure{"no command given"};
  HostOptions options;
  // The two help spellings stand for the command only in first place; a later "--help" is looked
  // up as an option and refused.
  const bool helpOption = args[0] == "--help" || args[0] == "-h";
  const HostCommand* command = FindCommand(helpOption ? "help" : args[0]);
  if (!command) return Failure{"unknown command '" + args[0] + "'"};
  options.command = command;

  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" or "--", or a word with a single dash such as "-x", counts as a plain argument.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      options.arguments.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    // Without an equals sign, find gives npos and substr takes the whole argument.
    const std::string name = arg.substr(0, equals);
    const OptionDecl* option = FindOption(name);
    if (!option) return Failure{"unknown option " + name};
    if (!(command->optionGroups & option->group)) return Failure{name + " does not apply to " + command->name};
    std::string value;
    if (option->takesValue) {
      // Only the first equals sign separates, so "--set=Mix=0.5" passes on "Mix=0.5". In the other
      // form the next argument is taken whatever it looks like, even if it starts with dashes, and
      // the loop skips it.
      if (equals != std::string::npos) value = arg.substr(equals + 1);
      else if (i + 1 < args.size()) value = args[++i];
      else return Failure{name + " needs a value"};
    } else if (equals != std::string::npos) {
      return Failure{name + " takes no value"};
    }
    Status applied = ApplyOption(options, name, value);
    if (!applied) return applied.TakeFailure();
  }
  // Counted after all options are read, so a wrong option is reported ahead of a wrong number of
  // arguments.
  const std::size_t arguments = command->ArgumentCount();
  if (options.arguments.size() != arguments) {
    return Failure{std::string(command->name) + " takes " + std::to_string(arguments) + " argument" +
                   (arguments == 1 ? "" : "s") + ", not " + std::to_string(options.arguments.size())};
  }
  return options;
}

std::string UsageText() {
  std::string text = "usage: tavro-host COMMAND ARGUMENTS [OPTIONS]\n\nA command-line host for " +
                     FormatsDescription() + ".\n\ncommands:\n";
  for (const HostCommand& command : HostCommands()) {
    std::string usage = command.name;
    // An empty string stands for a command without arguments; the test reads its first character,
    // so the pointer must not be null.
    if (*command.arguments) usage += std::string(" ") + command.arguments;
    AddUsageLine(text, usage, command.summary);
  }
  for (const SharedGroup& shared : kSharedGroups) {
    text += std::string("\n") + shared.title + " (" + CommandsTaking(shared.group) + ")" + shared.note + ":\n";
    for (const OptionDecl& option : kOptions) {
      // A row without a usage must be skipped, since its null pointers cannot become strings.
      if (option.group == shared.group && option.usage) AddUsageLine(text, option.usage, option.summary);
    }
  }
  text += "\nother options:\n";
  for (const OptionDecl& option : kOptions) {
    if (!IsShared(option.group) && option.usage) {
      // No section title names the commands here, so they are put in front of each summary.
      AddUsageLine(text, option.usage, CommandsTaking(option.group) + ": " + option.summary);
    }
  }
  return text;
}
