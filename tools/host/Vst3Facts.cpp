/*
 * Describes a VST 3 plug-in as a list of facts, each holding a label and text for display beside a
 * key and a finished piece of JSON. Three passes over the same instance fill separate parts of one
 * PluginFacts: the identity from the factory and class, the record from the component and
 * processor, and the answers from the parameters' defaults. Facts the plug-in cannot supply
 * through its factory are left out rather than shown empty.
 */
#include "Vst3Facts.h"

#include <cstdio>
#include <string>

#include "JsonText.h"
#include "Vst3HostText.h"

namespace {

struct InterfaceName {
  const Vst3::Uid* iid;
  const char* name;
};

// The interfaces a host looks for on an effect's component, beside the processor it needs.
constexpr InterfaceName kInterfaces[] = {
    {&Vst3::kIAudioProcessorIid, "IAudioProcessor"},
    {&Vst3::kIEditControllerIid, "IEditController"},
    {&Vst3::kIEditController2Iid, "IEditController2"},
    {&Vst3::kIUnitInfoIid, "IUnitInfo"},
    {&Vst3::kIProcessContextRequirementsIid, "IProcessContextRequirements"},
    {&Vst3::kIConnectionPointIid, "IConnectionPoint"},
};

// Only the JSON half goes through JsonText, so the display text stays exactly as the plug-in gave
// it.
PluginFact TextFact(const char* label, const char* jsonKey, const std::string& text) {
  return {label, text, jsonKey, JsonText(text)};
}

// The number is written bare in JSON, so a reader gets a number and not a string.
PluginFact NumberFact(const char* label, const char* jsonKey, long long value) {
  return {label, std::to_string(value), jsonKey, std::to_string(value)};
}

PluginFact YesNoFact(const char* label, const char* jsonKey, bool yes) {
  return {label, yes ? "yes" : "no", jsonKey, yes ? "true" : "false"};
}

// The ID as hosts and the plug-in's documents write it, four words of eight hexadecimal digits,
// whatever byte order this platform stores it in: the ID of the bytes 0 to 15 tells where each
// written byte is kept.
std::string ClassIdText(const Vst3::Uid& id) {
  constexpr Vst3::Uid kPlaces = Vst3::MakeUid(0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F);
  uint8_t written[16] = {};
  // Suppose the first word is stored low byte first: kPlaces.bytes then begins 3, 2, 1, 0, and the
  // byte kept at 0 is moved to written place 3. Where the ID is stored in written order, every
  // byte stays where it is.
  for (int kept = 0; kept < 16; ++kept) written[kPlaces.bytes[kept]] = id.bytes[kept];
  std::string text;
  for (int byte = 0; byte < 16; ++byte) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(written[byte]));
    // Dashes go before bytes 4, 8 and 12, which gives the form
    // 00010203-04050607-08090A0B-0C0D0E0F.
    if (byte > 0 && byte % 4 == 0) text += '-';
    text += digits;
  }
  return text;
}

void AddClassFacts(Vst3Instance& plugin, PluginFacts& facts) {
  Vst3::PFactoryInfo factory{};
  if (plugin.Factory().getFactoryInfo(&factory) == Vst3::kResultOk) {
    facts.identity.push_back(TextFact("vendor", "vendor", TextOfField(factory.vendor, sizeof factory.vendor)));
    facts.identity.push_back(TextFact("url", "url", TextOfField(factory.url, sizeof factory.url)));
  }
  const Vst3::PClassInfo& info = plugin.ClassInfo();
  facts.identity.push_back(TextFact("class ID", "classId", ClassIdText(info.cid)));
  facts.identity.push_back(TextFact("category", "category", TextOfField(info.category, sizeof info.category)));
  void* second = nullptr;
  // The second factory interface is optional. Without it the facts gathered so far stand, and
  // there is no reference to release.
  if (plugin.Factory().queryInterface(Vst3::kIPluginFactory2Iid.bytes, &second) != Vst3::kResultOk) return;
  auto* factory2 = static_cast<Vst3::IPluginFactory2*>(second);
  for (int32_t index = 0; index < factory2->countClasses(); ++index) {
    Vst3::PClassInfo2 info2{};
    // The factory lists every class it can make, so the one behind this instance is found by its
    // ID. A class whose details cannot be read is passed over.
    if (factory2->getClassInfo2(index, &info2) != Vst3::kResultOk || !Vst3::SameUid(info2.cid.bytes, info.cid)) continue;
    facts.identity.push_back(TextFact("sub-categories", "subCategories", TextOfField(info2.subCategories, sizeof info2.subCategories)));
    facts.identity.push_back(TextFact("version", "version", TextOfField(info2.version, sizeof info2.version)));
    facts.identity.push_back(TextFact("SDK version", "sdkVersion", TextOfField(info2.sdkVersion, sizeof info2.sdkVersion)));
  }
  // Gives back the reference that the successful queryInterface handed out.
  factory2->release();
}

void AddComponentFacts(Vst3Instance& plugin, PluginFacts& facts) {
  facts.recordTitle = "component";
  facts.record.push_back(NumberFact("inputs", "inputs", plugin.InputCount()));
  facts.record.push_back(NumberFact("outputs", "outputs", plugin.OutputCount()));
  // Counted in JSON by the lists of parameters and programs themselves.
  facts.record.push_back({"parameters", std::to_string(plugin.ParameterCount()), "", ""});
  facts.record.push_back({"programs", std::to_string(plugin.ProgramCount()), "", ""});
  facts.record.push_back(NumberFact("latency", "latencySamples", plugin.Processor().getLatencySamples()));
  // The infinite tail is a marker value, not a length, so it is shown as a word. In JSON
  // tailSamples is therefore either a number or the string "infinite", and the quotes have to be
  // part of the fact's JSON text.
  const uint32_t tail = plugin.Processor().getTailSamples();
  facts.record.push_back(tail == Vst3::kInfiniteTail ? PluginFact{"tail", "infinite", "tailSamples", "\"infinite\""}
                                                     : NumberFact("tail", "tailSamples", tail));
  facts.record.push_back(YesNoFact("32-bit audio", "canProcess32",
                                   plugin.Processor().canProcessSampleSize(Vst3::kSample32) == Vst3::kResultTrue));
  facts.record.push_back(YesNoFact("64-bit audio", "canProcess64",
                                   plugin.Processor().canProcessSampleSize(Vst3::kSample64) == Vst3::kResultTrue));
  // Both lists grow in step, one separated by spaces and the other by commas. Two offered
  // interfaces give IAudioProcessor IUnitInfo and ["IAudioProcessor", "IUnitInfo"]; none gives an
  // empty text and [].
  std::string offered, offeredJson;
  for (const InterfaceName& entry : kInterfaces) {
    if (!plugin.Offers(*entry.iid)) continue;
    if (!offered.empty()) {
      offered += ' ';
      offeredJson += ", ";
    }
    offered += entry.name;
    offeredJson += JsonText(entry.name);
  }
  facts.record.push_back({"interfaces", offered, "interfaces", "[" + offeredJson + "]"});
}

void AddDefaults(Vst3Instance& plugin, PluginFacts& facts) {
  facts.answersTitle = "defaults";
  facts.answersKey = "defaults";
  for (int index = 0; index < plugin.ParameterCount(); ++index) {
    const std::string name = plugin.ParameterName(index);
    // Formats the default from the parameter's info, not the current value, so the result does not
    // depend on what has been set. The parameter's name serves as both label and key.
    const std::string shown = plugin.DisplayOf(index, plugin.ParameterInfo(index).defaultNormalizedValue);
    facts.answers.push_back({name, shown, name, JsonText(shown)});
  }
}

}  // namespace

PluginFacts DescribeVst3Plugin(Vst3Instance& plugin) {
  PluginFacts facts;
  AddClassFacts(plugin, facts);
  AddComponentFacts(plugin, facts);
  AddDefaults(plugin, facts);
  return facts;
}
