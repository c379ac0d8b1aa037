/*
 * Gathers what a CLAP plug-in says about itself into facts that each carry a text form and a JSON
 * form, so that two reports can be written from one pass. The small builders above turn one answer
 * each into such a fact, and the function at the end collects them in three groups: identity from
 * the descriptor, the record from ports, counts, latency, tail and defaults, and the extensions
 * offered. The order of the calls is the order of the facts.
 */
#include "ClapFacts.h"

#include <cstdint>
#include <sstream>

#include "JsonText.h"

namespace {

// The answers follow the order of this list, and each name serves as both the label and the JSON
// key.
constexpr const char* kCommonExtensions[] = {
    CLAP_EXT_AUDIO_PORTS, CLAP_EXT_PARAMS, CLAP_EXT_STATE,   CLAP_EXT_GUI,         CLAP_EXT_TIMER_SUPPORT,
    CLAP_EXT_POSIX_FD_SUPPORT, CLAP_EXT_LATENCY, CLAP_EXT_TAIL, CLAP_EXT_PRESET_LOAD,
};

// A number as an output stream writes it by default, the same in both reports.
template <class Number>
std::string Streamed(Number value) {
  // Nine significant digits apply to floating-point values only, so 1.0 / 3 becomes 0.333333333
  // while integers keep every digit.
  std::ostringstream text;
  text.precision(9);
  text << value;
  return text.str();
}

// Building a std::string from a null pointer is undefined, so an absent descriptor field becomes
// an empty text here.
std::string Text(const char* text) { return text ? text : ""; }

PluginFact TextFact(const char* label, const char* jsonKey, const std::string& text) {
  return {label, text, jsonKey, JsonText(text)};
}

// The features as one line in the text, a list in JSON.
PluginFact FeaturesFact(const char* const* features) {
  // The array ends at a null entry, and a null array counts as empty, giving "[]" in JSON. Two
  // features a and b give the text "a b" and the JSON ["a", "b"].
  std::string text, json;
  for (const char* const* feature = features; feature && *feature; ++feature) {
    if (!text.empty()) {
      text += ' ';
      json += ", ";
    }
    text += *feature;
    json += JsonText(*feature);
  }
  return {"features", text, "features", "[" + json + "]"};
}

// A missing port stays in both reports, as "none" and null. The text names only the 64-bit flag,
// while the JSON keeps the whole flag word as a number.
PluginFact PortFact(const char* label, const char* jsonKey, const clap_audio_port_info* port) {
  if (!port) return {label, "none", jsonKey, "null"};
  const bool wide = (port->flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS) != 0;
  return {label, Text(port->name) + ", " + Streamed(port->channel_count) + " channels" + (wide ? ", 64-bit" : ""),
          jsonKey,
          "{\"name\": " + JsonText(port->name) + ", \"channels\": " + Streamed(port->channel_count) +
              ", \"flags\": " + Streamed(port->flags) + "}"};
}

// The tail in samples; the interface's largest number means the echoes may never end.
PluginFact TailFact(const ClapInstance& plugin) {
  // A plug-in without the extension gives null, which keeps it apart from one that reports a tail
  // of 0 samples. The JSON value can therefore be null, a number or the string "infinite".
  const auto* tail = plugin.Extension<clap_plugin_tail>(CLAP_EXT_TAIL);
  if (!tail) return {"tail", "not told", "tail", "null"};
  const uint32_t samples = tail->get(&plugin.Plugin());
  // The count is unsigned but the limit is the signed maximum, so 2147483647 and everything above
  // it reads as infinite.
  if (samples >= static_cast<uint32_t>(INT32_MAX)) return {"tail", "infinite", "tail", "\"infinite\""};
  return {"tail", Streamed(samples) + " samples", "tail", Streamed(samples)};
}

PluginFact LatencyFact(const ClapInstance& plugin) {
  const auto* latency = plugin.Extension<clap_plugin_latency>(CLAP_EXT_LATENCY);
  // Without the extension the latency reads as 0, the same as a plug-in that reports none.
  const uint32_t samples = latency ? latency->get(&plugin.Plugin()) : 0;
  return {"latency", Streamed(samples) + " samples", "latency", Streamed(samples)};
}

// Each parameter's default in its own units and as the plug-in shows it; JSON only, as the text
// report's parameter list already shows the values a fresh instance starts with.
PluginFact DefaultsFact(ClapInstance& plugin) {
  std::string json;
  for (int index = 0; index < plugin.ParameterCount(); ++index) {
    // The display text is asked for this default value, so the entry does not depend on what the
    // parameter is set to now.
    const double value = plugin.DefaultValue(index);
    if (index > 0) json += ", ";
    json += "{\"index\": " + Streamed(index) + ", \"value\": " + Streamed(value) +
            ", \"display\": " + JsonText(plugin.DisplayOf(index, value)) + "}";
  }
  return {"", "", "defaults", "[" + json + "]"};
}

}  // namespace

PluginFacts DescribeClapPlugin(ClapInstance& plugin) {
  PluginFacts facts;
  const clap_plugin_descriptor& descriptor = *plugin.Plugin().desc;
  facts.identity.push_back(TextFact("id", "id", Text(descriptor.id)));
  facts.identity.push_back(TextFact("vendor", "vendor", Text(descriptor.vendor)));
  facts.identity.push_back(TextFact("version", "version", Text(descriptor.version)));
  facts.identity.push_back(TextFact("description", "description", Text(descriptor.description)));
  facts.identity.push_back(TextFact("url", "url", Text(descriptor.url)));
  facts.identity.push_back(FeaturesFact(descriptor.features));
  const clap_version& version = descriptor.clap_version;
  facts.identity.push_back(TextFact("CLAP version", "clapVersion",
                                    Streamed(version.major) + "." + Streamed(version.minor) + "." +
                                        Streamed(version.revision)));

  facts.recordTitle = "plug-in";
  facts.record.push_back(PortFact("input port", "inputPort", plugin.InputPort()));
  facts.record.push_back(PortFact("output port", "outputPort", plugin.OutputPort()));
  // Counted in JSON by the lists of parameters and programs themselves.
  facts.record.push_back({"parameters", Streamed(plugin.ParameterCount()), "", ""});
  facts.record.push_back({"presets", Streamed(plugin.ProgramCount()) + ", loaded by index", "", ""});
  facts.record.push_back(LatencyFact(plugin));
  facts.record.push_back(TailFact(plugin));
  facts.record.push_back(DefaultsFact(plugin));

  facts.answersTitle = "extensions";
  facts.answersKey = "extensions";
  for (const char* extension : kCommonExtensions) {
    // Only whether a pointer comes back matters here, so void stands in for the extension's own
    // type and nothing is called through it.
    const bool offered = plugin.Extension<void>(extension) != nullptr;
    facts.answers.push_back({extension, offered ? "yes" : "no", extension, offered ? "true" : "false"});
  }
  return facts;
}
