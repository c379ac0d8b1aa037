// `info`: everything a host can learn about a plug-in without playing it, as text or as JSON.

#include <cstdio>
#include <iomanip>
#include <string>
#include <vector>

#include "Commands.h"
#include "FourCC.h"
#include "PluginSession.h"

namespace {

// The display is the plug-in's own text for the parameter, the value its raw number. The text
// report shows only the display; JSON gives both.
struct ParameterReport {
  std::string name, label, display;
  float value;
};

// The answer stays the raw number: the text report turns it into words, JSON prints it as it is.
// The capability points at a string literal, so nothing here owns it.
struct CapabilityReport {
  const char* capability;
  VstIntPtr answer;
};

// A snapshot of all that is printed. Both printers work from it alone and never call the plug-in.
// The record is a copy of the effect record, of which only the numeric fields are printed.
struct PluginReport {
  std::string path, effectName, vendor, product;
  AEffect record;
  VstIntPtr vendorVersion, vstVersion, category, tail;
  // Says whether the two arrangements below were filled in; both printers leave the speakers out
  // when it is false.
  bool hasArrangements;
  VstSpeakerArrangement input, output;
  int currentProgram;
  std::vector<ParameterReport> parameters;
  std::vector<std::string> programs;
  std::vector<CapabilityReport> capabilities;
};

constexpr const char* kCommonCapabilities[] = {
    "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
    "offline",       "midiProgramNames", "bypass",
};

struct FlagName {
  VstInt32 flag;
  const char* name;
};

// Names come out in the order of this table. A bit without an entry gets no name and shows only in
// the flags number that both reports print.
constexpr FlagName kFlagNames[] = {
    {effFlagsHasEditor, "HasEditor"},       {effFlagsHasClip, "HasClip"},
    {effFlagsHasVu, "HasVu"},               {effFlagsCanMono, "CanMono"},
    {effFlagsCanReplacing, "CanReplacing"}, {effFlagsProgramChunks, "ProgramChunks"},
    {effFlagsIsSynth, "IsSynth"},           {effFlagsNoSoundInStop, "NoSoundInStop"},
    {effFlagsExtIsAsync, "ExtIsAsync"},     {effFlagsExtHasBuffer, "ExtHasBuffer"},
    {effFlagsCanDoubleReplacing, "CanDoubleReplacing"},
};

// Indexed by the category number, so the order is fixed: 2 gives "synth" and 10 gives "shell".
constexpr const char* kCategoryNames[] = {"unknown",     "effect",     "synth",       "analysis",
                                          "mastering",   "spatialiser", "room",       "surround",
                                          "restoration", "offline",     "shell",      "generator"};

// A number outside the table, negative or 12 and above, is still reported, as "category 12" for
// example.
std::string CategoryName(VstIntPtr category) {
  if (category >= 0 && category < static_cast<VstIntPtr>(std::size(kCategoryNames))) return kCategoryNames[category];
  return "category " + std::to_string(category);
}

// An arrangement type without a name here keeps its number, as CategoryName does for categories.
std::string ArrangementName(VstInt32 type) {
  switch (type) {
    case kSpeakerArrEmpty:
      return "empty";
    case kSpeakerArrMono:
      return "mono";
    case kSpeakerArrStereo:
      return "stereo";
    case kSpeakerArrUserDefined:
      return "user defined";
    default:
      return "arrangement " + std::to_string(type);
  }
}

std::vector<std::string> FlagNames(VstInt32 flags) {
  std::vector<std::string> names;
  for (const FlagName& entry : kFlagNames) {
    if (flags & entry.flag) names.push_back(entry.name);
  }
  return names;
}

// Answers other than 1, -1 and 0 are shown in hexadecimal. The mask keeps the low 32 bits, so that
// -2 reads 0xFFFFFFFE and not a sign-extended run of sixteen digits where VstIntPtr is 64 bits
// wide.
std::string AnswerText(VstIntPtr answer) {
  if (answer == 1) return "yes";
  if (answer == -1) return "no";
  if (answer == 0) return "don't know";
  char text[32];
  std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(answer) & 0xFFFFFFFFull);
  return text;
}

// The cast prints a value with its top bit set as its bit pattern, without a minus sign; 49 gives
// "0x31".
std::string Hex(VstInt32 value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(value));
  return text;
}

// Makes all the plug-in queries of the report in one place. The report starts zeroed, so a field
// that a query leaves alone holds zero and not a stray value.
PluginReport CollectReport(const std::string& path, PluginInstance& plugin) {
  PluginReport report{};
  report.path = path;
  report.effectName = plugin.EffectName();
  report.vendor = plugin.VendorName();
  report.product = plugin.ProductName();
  report.record = plugin.Effect();
  report.vendorVersion = plugin.VendorVersion();
  report.vstVersion = plugin.VstVersion();
  report.category = plugin.Category();
  report.tail = plugin.TailSize();
  report.hasArrangements = plugin.SpeakerArrangements(&report.input, &report.output);
  report.currentProgram = plugin.CurrentProgram();
  for (int index = 0; index < plugin.ParameterCount(); ++index) {
    // The braces fix the order of the four calls for each parameter: name, label, display, then
    // value.
    report.parameters.push_back({plugin.ParameterName(index), plugin.ParameterLabel(index),
                                 plugin.ParameterDisplay(index), plugin.Parameter(index)});
  }
  for (int index = 0; index < plugin.ProgramCount(); ++index) report.programs.push_back(plugin.ProgramName(index));
  for (const char* capability : kCommonCapabilities) report.capabilities.push_back({capability, plugin.CanDo(capability)});
  return report;
}

void PrintText(const PluginReport& report, std::ostream& out) {
  const AEffect& record = report.record;
  // setw holds for one item only, so the label is padded to 16 columns and the value chained after
  // it is not. Returning the stream is what lets the caller go on writing the row.
  auto row = [&out](const char* label) -> std::ostream& { return out << "  " << std::left << std::setw(16) << label; };
  // A plug-in that gives no name is headed by its path. JSON has no such fallback: it keeps the
  // empty name and has the path under its own key.
  out << (report.effectName.empty() ? report.path : report.effectName) << "\n";
  row("vendor") << report.vendor << "\n";
  row("product") << report.product << "\n";
  row("unique ID") << FourCCText(record.uniqueID) << "\n";
  row("version") << record.version << "\n";
  row("vendor version") << report.vendorVersion << "\n";
  row("VST version") << report.vstVersion << "\n";
  row("category") << CategoryName(report.category) << "\n";
  out << "effect record\n";
  row("magic") << FourCCText(record.magic) << "\n";
  row("flags") << Hex(record.flags);
  for (const std::string& name : FlagNames(record.flags)) out << " " << name;
  out << "\n";
  row("inputs") << record.numInputs << "\n";
  row("outputs") << record.numOutputs << "\n";
  row("parameters") << record.numParams << "\n";
  row("programs") << record.numPrograms << "\n";
  row("initial delay") << record.initialDelay << "\n";
  row("ioRatio") << record.ioRatio << "\n";
  row("tail size") << report.tail << "\n";
  if (report.hasArrangements) {
    row("speakers in") << ArrangementName(report.input.type) << ", " << report.input.numChannels << " channels\n";
    row("speakers out") << ArrangementName(report.output.type) << ", " << report.output.numChannels << " channels\n";
  }
  out << "parameters\n";
  for (std::size_t index = 0; index < report.parameters.size(); ++index) {
    const ParameterReport& parameter = report.parameters[index];
    // Left and right alignment stay set on the stream, unlike the width, so each row switches to
    // right for the index and back to left for the texts.
    out << "  " << std::right << std::setw(5) << index << "  " << std::left << std::setw(24) << parameter.name << " "
        << std::setw(6) << parameter.label << " " << parameter.display << "\n";
  }
  out << "programs (current " << report.currentProgram << ")\n";
  for (std::size_t index = 0; index < report.programs.size(); ++index) {
    out << "  " << std::right << std::setw(5) << index << "  " << report.programs[index] << "\n";
  }
  out << "can do\n";
  for (const CapabilityReport& entry : report.capabilities) {
    out << "  " << std::left << std::setw(22) << entry.capability << AnswerText(entry.answer) << "\n";
  }
}

std::string JsonText(const std::string& text) {
  std::string quoted = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20) {
      // An escape is six characters and the terminator, which fits in eight.
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04x", c);
      quoted += escape;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

// Writes one object by hand, so the commas depend on the order: each member ends with its own,
// except "canDo", which must stay last. A new member belongs before it.
void PrintJson(const PluginReport& report, std::ostream& out) {
  const AEffect& record = report.record;
  out << "{\n";
  out << "  \"path\": " << JsonText(report.path) << ",\n";
  out << "  \"name\": " << JsonText(report.effectName) << ",\n";
  out << "  \"vendor\": " << JsonText(report.vendor) << ",\n";
  out << "  \"product\": " << JsonText(report.product) << ",\n";
  out << "  \"uniqueId\": " << record.uniqueID << ",\n";
  out << "  \"uniqueIdText\": " << JsonText(FourCCText(record.uniqueID)) << ",\n";
  out << "  \"version\": " << record.version << ",\n";
  out << "  \"vendorVersion\": " << report.vendorVersion << ",\n";
  out << "  \"vstVersion\": " << report.vstVersion << ",\n";
  out << "  \"category\": " << JsonText(CategoryName(report.category)) << ",\n";
  out << "  \"magic\": " << record.magic << ",\n";
  out << "  \"flags\": " << record.flags << ",\n";
  out << "  \"flagNames\": [";
  const std::vector<std::string> flags = FlagNames(record.flags);
  // The separator goes before each element but the first, so an empty list gives [] and no comma
  // trails. The lists below follow the same pattern.
  for (std::size_t i = 0; i < flags.size(); ++i) out << (i ? ", " : "") << JsonText(flags[i]);
  out << "],\n";
  out << "  \"inputs\": " << record.numInputs << ",\n";
  out << "  \"outputs\": " << record.numOutputs << ",\n";
  out << "  \"initialDelay\": " << record.initialDelay << ",\n";
  out << "  \"ioRatio\": " << record.ioRatio << ",\n";
  out << "  \"tailSize\": " << report.tail << ",\n";
  // These keys are missing altogether when the plug-in gave no arrangements, so a reader must
  // treat them as optional. They stand in the middle of the object, where leaving them out upsets
  // no comma.
  if (report.hasArrangements) {
    out << "  \"speakersIn\": {\"type\": " << report.input.type << ", \"channels\": " << report.input.numChannels
        << "},\n";
    out << "  \"speakersOut\": {\"type\": " << report.output.type << ", \"channels\": " << report.output.numChannels
        << "},\n";
  }
  out << "  \"parameters\": [";
  for (std::size_t i = 0; i < report.parameters.size(); ++i) {
    const ParameterReport& parameter = report.parameters[i];
    // Nine significant digits are enough to get the same float back from the text. The precision
    // stays set on the stream, but only whole numbers and strings follow.
    out << (i ? "," : "") << "\n    {\"index\": " << i << ", \"name\": " << JsonText(parameter.name)
        << ", \"label\": " << JsonText(parameter.label) << ", \"display\": " << JsonText(parameter.display)
        << ", \"value\": " << std::setprecision(9) << parameter.value << "}";
  }
  out << "\n  ],\n";
  out << "  \"currentProgram\": " << report.currentProgram << ",\n";
  out << "  \"programs\": [";
  for (std::size_t i = 0; i < report.programs.size(); ++i) {
    out << (i ? "," : "") << "\n    " << JsonText(report.programs[i]);
  }
  out << "\n  ],\n";
  out << "  \"canDo\": {";
  for (std::size_t i = 0; i < report.capabilities.size(); ++i) {
    out << (i ? ", " : "") << JsonText(report.capabilities[i].capability) << ": "
        << static_cast<long long>(report.capabilities[i].answer);
  }
  out << "}\n}\n";
}

}  // namespace

// Needs at least one argument, the plug-in's path. The session lives until the return, so the
// plug-in is still there for every query.
int RunInfo(const HostOptions& options, Console& console) {
  const std::string& path = options.arguments[0];
  Result<PluginSession> session = OpenPlugin(path, options.settings);
  if (!session) return ReportFailure(console, session.Message());
  // The state options go in before the report is collected, so the parameters and current program
  // are read after they have been applied.
  Status state = ApplyStateOptions(*session->plugin, options);
  if (!state) return ReportFailure(console, state.Message());
  const PluginReport report = CollectReport(path, *session->plugin);
  if (options.json) PrintJson(report, console.out);
  else PrintText(report, console.out);
  return 0;
}
