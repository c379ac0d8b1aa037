/*
 * Turns a live VST 2 effect into a list of facts that serve a text report and a JSON report at
 * once. A fact carries a label and a text for the first, and a key and a ready-made value for the
 * second; an empty pair marks a fact meant for the other report alone. DescribeEffect fills three
 * groups in order: identity, effect record and capability answers. It draws partly on the effect's
 * record and partly on questions to the running plug-in, while the helpers turn one kind of value
 * into its two forms.
 */
#include "Vst2Facts.h"

#include <cstdio>
#include <iterator>
#include <sstream>

#include "FourCC.h"
#include "JsonText.h"

namespace {

constexpr const char* kCommonCapabilities[] = {
    "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
    "offline",       "midiProgramNames", "bypass",
};

struct FlagName {
  VstInt32 flag;
  const char* name;
};

// Names are reported in the order of this table. A bit without an entry shows only in the number.
constexpr FlagName kFlagNames[] = {
    {effFlagsHasEditor, "HasEditor"},       {effFlagsHasClip, "HasClip"},
    {effFlagsHasVu, "HasVu"},               {effFlagsCanMono, "CanMono"},
    {effFlagsCanReplacing, "CanReplacing"}, {effFlagsProgramChunks, "ProgramChunks"},
    {effFlagsIsSynth, "IsSynth"},           {effFlagsNoSoundInStop, "NoSoundInStop"},
    {effFlagsExtIsAsync, "ExtIsAsync"},     {effFlagsExtHasBuffer, "ExtHasBuffer"},
    {effFlagsCanDoubleReplacing, "CanDoubleReplacing"},
};

// Indexed by the category number, so the order is fixed: 2 is synth, and 12 is the first number
// without a name.
constexpr const char* kCategoryNames[] = {"unknown",     "effect",     "synth",       "analysis",
                                          "mastering",   "spatialiser", "room",       "surround",
                                          "restoration", "offline",     "shell",      "generator"};

// A number as an output stream writes it by default, the same in both reports.
template <class Number>
std::string Streamed(Number value) {
  // A stream writes a float of 1 as 1, where std::to_string would write 1.000000.
  std::ostringstream text;
  text << value;
  return text.str();
}

template <class Number>
PluginFact NumberFact(const char* label, const char* jsonKey, Number value) {
  // The same digits serve both reports; in JSON they stand as a bare number, without quotes.
  const std::string text = Streamed(value);
  return {label, text, jsonKey, text};
}

PluginFact TextFact(const char* label, const char* jsonKey, const std::string& text) {
  return {label, text, jsonKey, JsonText(text)};
}

std::string CategoryName(VstIntPtr category) {
  // Both bounds are needed because the plug-in's answer is signed and may be negative. A value of
  // 12 falls through to "category 12".
  if (category >= 0 && category < static_cast<VstIntPtr>(std::size(kCategoryNames))) return kCategoryNames[category];
  return "category " + std::to_string(category);
}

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

// Stereo with two channels reads "stereo, 2 channels" in the text. The JSON keeps the raw type
// number instead of the name.
PluginFact ArrangementFact(const char* label, const char* jsonKey, const VstSpeakerArrangement& arrangement) {
  return {label, ArrangementName(arrangement.type) + ", " + Streamed(arrangement.numChannels) + " channels", jsonKey,
          "{\"type\": " + Streamed(arrangement.type) + ", \"channels\": " + Streamed(arrangement.numChannels) + "}"};
}

std::string Hex(VstInt32 value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(value));
  return text;
}

// The flags in hexadecimal followed by their names in the text; the number and a list of the
// names in JSON.
std::vector<PluginFact> FlagFacts(VstInt32 flags) {
  // With the editor and replacing bits set, the text is "0x11 HasEditor CanReplacing", and the
  // JSON gets 17 and a list of the two names.
  std::string text = Hex(flags);
  std::string names;
  for (const FlagName& entry : kFlagNames) {
    if (!(flags & entry.flag)) continue;
    text += std::string(" ") + entry.name;
    names += (names.empty() ? "" : ", ") + JsonText(entry.name);
  }
  // Two facts, because one can hold just one JSON value; the second has no label and belongs to
  // the JSON alone.
  return {{"flags", text, "flags", Streamed(flags)}, {"", "", "flagNames", "[" + names + "]"}};
}

std::string AnswerText(VstIntPtr answer) {
  if (answer == 1) return "yes";
  if (answer == -1) return "no";
  if (answer == 0) return "don't know";
  char text[32];
  // The mask keeps the low 32 bits, so -2 prints as 0xFFFFFFFE instead of sixteen digits.
  std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(answer) & 0xFFFFFFFFull);
  return text;
}

}  // namespace

PluginFacts DescribeEffect(Vst2Instance& plugin) {
  PluginFacts facts;
  facts.identity.push_back(TextFact("vendor", "vendor", plugin.VendorName()));
  facts.identity.push_back(TextFact("product", "product", plugin.ProductName()));
  // This is a copy: if a later request makes the plug-in change its record, the fields read below
  // do not show it.
  const AEffect record = plugin.Effect();
  facts.identity.push_back({"unique ID", FourCCText(record.uniqueID), "uniqueId", Streamed(record.uniqueID)});
  facts.identity.push_back({"", "", "uniqueIdText", JsonText(FourCCText(record.uniqueID))});
  facts.identity.push_back(NumberFact("version", "version", record.version));
  facts.identity.push_back(NumberFact("vendor version", "vendorVersion", plugin.VendorVersion()));
  facts.identity.push_back(NumberFact("VST version", "vstVersion", plugin.VstVersion()));
  facts.identity.push_back(TextFact("category", "category", CategoryName(plugin.Category())));

  facts.recordTitle = "effect record";
  facts.record.push_back({"magic", FourCCText(record.magic), "magic", Streamed(record.magic)});
  for (PluginFact& fact : FlagFacts(record.flags)) facts.record.push_back(std::move(fact));
  facts.record.push_back(NumberFact("inputs", "inputs", record.numInputs));
  facts.record.push_back(NumberFact("outputs", "outputs", record.numOutputs));
  // Counted in JSON by the lists of parameters and programs themselves.
  facts.record.push_back({"parameters", Streamed(record.numParams), "", ""});
  facts.record.push_back({"programs", Streamed(record.numPrograms), "", ""});
  facts.record.push_back(NumberFact("initial delay", "initialDelay", record.initialDelay));
  facts.record.push_back(NumberFact("ioRatio", "ioRatio", record.ioRatio));
  facts.record.push_back(NumberFact("tail size", "tailSize", plugin.TailSize()));
  // When the plug-in does not tell its arrangements, both facts are left out rather than shown as
  // zeros.
  VstSpeakerArrangement input{}, output{};
  if (plugin.SpeakerArrangements(&input, &output)) {
    facts.record.push_back(ArrangementFact("speakers in", "speakersIn", input));
    facts.record.push_back(ArrangementFact("speakers out", "speakersOut", output));
  }

  facts.answersTitle = "can do";
  facts.answersKey = "canDo";
  for (const char* capability : kCommonCapabilities) {
    const VstIntPtr answer = plugin.CanDo(capability);
    // The text puts the answer into words while the JSON keeps its number.
    facts.answers.push_back({capability, AnswerText(answer), capability, Streamed(static_cast<long long>(answer))});
  }
  return facts;
}
