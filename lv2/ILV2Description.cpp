/*
 * Writes the Turtle texts of the LV2 bundle from the live plug-in: a manifest, a description of
 * the plug-in with its ports, and the preset values. Small helpers turn URIs, strings and numbers
 * into Turtle terms. Port symbols and preset URIs tie the texts together, so each must come from
 * its one helper wherever it appears. Manifest and Plugin only read the plug-in, while Presets
 * loads each factory preset and so changes the current values.
 */
#include "lv2/ILV2Description.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include "core/IPlugBase.h"
#include "lv2/ILV2PortLayout.h"
#include "lv2/ILV2Uris.h"

namespace {

constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

std::string Uri(const char* uri) { return std::string("<") + uri + ">"; }

// Slot 0 becomes preset 1. Manifest and Presets share this numbering, or the manifest would
// announce presets that the preset file does not define.
std::string PresetUri(int slot) { return "<" + std::string(lv2uri::kPresetPrefix) + std::to_string(slot + 1) + ">"; }

// A Turtle string: quotes and backslashes escaped; control characters dropped.
std::string Quoted(const char* text) {
  std::string quoted = "\"";
  for (const char* c = text; *c; ++c) {
    if (*c == '"' || *c == '\\') quoted += '\\';
    // The unsigned comparison keeps the bytes of UTF-8 text, which are 0x80 and up; as signed
    // characters they would be negative and get dropped.
    if (static_cast<unsigned char>(*c) >= 0x20) quoted += *c;
  }
  return quoted + "\"";
}

// A port value as the host will hold it (a 32-bit float), as a Turtle decimal: the shortest digits
// that read back as the same float, never an exponent, always a decimal point.
std::string Decimal(double value) {
  char digits[64] = {};
  // Narrowing to float first keeps double noise out of the text: 0.30000000000000004 becomes 0.3.
  // std::to_chars also ignores the locale, so the point never turns into a comma.
  const auto result = std::to_chars(digits, digits + sizeof digits - 3, static_cast<float>(value),
                                    std::chars_format::fixed);
  std::string text(digits, result.ptr);
  // Whole numbers come out without a point, so 20 becomes 20.0; Turtle would read a bare 20 as an
  // integer.
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

// The units a parameter's label names; none for labels that are no unit.
const char* UnitFor(const char* label) {
  struct LabelUnit {
    const char* label;
    const char* unit;
  };
  static constexpr LabelUnit kUnits[] = {
      {"hz", "units:hz"}, {"Hz", "units:hz"}, {"khz", "units:khz"}, {"kHz", "units:khz"},
      {"s", "units:s"},   {"sec", "units:s"}, {"seconds", "units:s"}, {"ms", "units:ms"},
      {"db", "units:db"}, {"dB", "units:db"}, {"%", "units:pc"}};
  for (const LabelUnit& entry : kUnits) {
    if (std::strcmp(entry.label, label) == 0) return entry.unit;
  }
  return nullptr;
}

}  // namespace

// A gap is only remembered when met and written before the next kept character, so punctuation at
// either end leaves no underscore: "(Wet) level!" gives "wet_level". Parameter names must differ
// by more than case and punctuation, as LV2 wants each symbol unique within a plug-in.
std::string ILV2Description::Symbol(const IParameter& parameter) {
  std::string symbol;
  bool gap = false;
  for (const char* c = parameter.Name(); *c; ++c) {
    const auto character = static_cast<unsigned char>(*c);
    // The 0x80 limit holds symbols to ASCII even in a locale whose isalnum accepts more.
    if (std::isalnum(character) && character < 0x80) {
      if (gap && !symbol.empty()) symbol += '_';
      symbol += static_cast<char>(std::tolower(character));
      gap = false;
    } else {
      gap = true;
    }
  }
  // A symbol may not start with a digit.
  if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0]))) symbol.insert(0, "p_");
  // A name without one letter or digit still gets a symbol, "p_", and "3 band" gives "p_3_band".
  return symbol;
}

// With "Init", six named presets and "-" in all later slots, the scan stops at slot 7, the first
// "-", and returns 7. A factory preset must not carry the filler's name, or the count would end
// there. A bank of one slot skips the loop and counts as one preset.
int ILV2Description::FactoryPresetCount() const {
  const int last = mPlug.PresetCount() - 1;
  if (last < 0) return 0;
  for (int slot = 0; slot < last; ++slot) {
    if (std::strcmp(mPlug.PresetName(slot), mPlug.PresetName(last)) == 0) return slot;
  }
  return mPlug.PresetCount();
}

// 0x10203 gives 1000 * 1 + 2 * 2 = 1004 here and 3 from MicroVersion. The minor part is at most
// 255, which adds 510, so it never climbs into the next major's thousand.
int ILV2Description::MinorVersion(int packedVersion) noexcept {
  return 1000 * (packedVersion >> 16) + 2 * ((packedVersion >> 8) & 0xFF);
}

int ILV2Description::MicroVersion(int packedVersion) noexcept { return packedVersion & 0xFF; }

std::string ILV2Description::Manifest() const {
  std::string out = kPrefixes;
  out += Uri(lv2uri::kPlugin) + "\n  a lv2:Plugin ;\n  lv2:binary <" + lv2uri::kDspBinary + "> ;\n  rdfs:seeAlso <" +
         lv2uri::kPluginDescription + "> .\n\n";
  for (int slot = 0; slot < FactoryPresetCount(); ++slot) {
    out += PresetUri(slot) + "\n  a pset:Preset ;\n  lv2:appliesTo " + Uri(lv2uri::kPlugin) + " ;\n  rdfs:label " +
           Quoted(mPlug.PresetName(slot)) + " ;\n  rdfs:seeAlso <" + lv2uri::kPresetDescription + "> .\n\n";
  }
  // Plugin leaves out its ui:ui line under the same flag, so the two texts agree on whether there
  // is a user interface.
  if (!mWithUserInterface) return out;
  out += Uri(lv2uri::kUserInterface) + "\n  a ui:X11UI ;\n  ui:binary <" + lv2uri::kUiBinary + "> ;\n"
         "  lv2:requiredFeature ui:idleInterface , ui:parent ;\n"
         "  lv2:optionalFeature ui:noUserResize , ui:resize , ui:touch , opts:options , urid:map ;\n"
         "  opts:supportedOption ui:scaleFactor ;\n"
         "  lv2:extensionData ui:idleInterface , opts:interface .\n";
  return out;
}

std::string ILV2Description::Plugin() const {
  std::string out = kPrefixes;
  out += Uri(lv2uri::kPlugin) + "\n  a lv2:Plugin , lv2:DelayPlugin ;\n";
  out += "  doap:name " + Quoted(mPlug.EffectName()) + " ;\n";
  out += "  doap:license <http://opensource.org/licenses/MIT> ;\n";
  out += "  lv2:project " + Uri(lv2uri::kProject) + " ;\n";
  out += "  lv2:minorVersion " + std::to_string(MinorVersion(mPlug.Version())) + " ;\n";
  out += "  lv2:microVersion " + std::to_string(MicroVersion(mPlug.Version())) + " ;\n";
  // Nothing is required: tools that offer no feature at all still run the plug-in.
  out += "  lv2:optionalFeature urid:map , lv2:hardRTCapable , opts:options , bufsz:boundedBlockLength ;\n";
  out += "  opts:supportedOption bufsz:maxBlockLength ;\n";
  out += "  lv2:extensionData state:interface ;\n";
  if (mWithUserInterface) out += "  ui:ui " + Uri(lv2uri::kUserInterface) + " ;\n";
  // One comma-separated list holds all the ports: control ports get their comma in this loop,
  // audio ports write their own, and the time port ends without one before the closing full stop.
  // WriteTimePort must therefore stay last.
  out += "  lv2:port";
  for (int index = 0; index < mPlug.ParameterCount(); ++index) {
    WriteControlPort(out, index);
    out += " ,";
  }
  WriteAudioPorts(out);
  WriteTimePort(out);
  out += " .\n\n";
  // The maker is named on the project, the subject LV2 gives a maintainer.
  out += Uri(lv2uri::kProject) + "\n  a doap:Project ;\n  doap:name " + Quoted(mPlug.EffectName()) +
         " ;\n  doap:maintainer [\n    a foaf:Organization ;\n    foaf:name " + Quoted(mPlug.VendorName()) +
         "\n  ] .\n";
  return out;
}

void ILV2Description::WriteControlPort(std::string& out, int index) const {
  const IParameter& parameter = *mPlug.Parameter(index);
  out += " [\n    a lv2:InputPort , lv2:ControlPort ;\n";
  out += "    lv2:index " + std::to_string(index) + " ;\n";
  out += "    lv2:symbol \"" + Symbol(parameter) + "\" ;\n";
  out += "    lv2:name " + Quoted(parameter.Name()) + " ;\n";
  out += "    lv2:default " + Decimal(parameter.Default()) + " ;\n";
  out += "    lv2:minimum " + Decimal(parameter.Min()) + " ;\n";
  out += "    lv2:maximum " + Decimal(parameter.Max()) + " ;\n";
  if (parameter.Kind() == IParameterKind::Enumerated) {
    out += "    lv2:portProperty lv2:integer , lv2:enumeration ;\n";
  } else if (parameter.IsWholeNumbered()) {
    out += "    lv2:portProperty lv2:integer ;\n";
  }
  if (const char* unit = UnitFor(parameter.Label())) out += std::string("    units:unit ") + unit + " ;\n";
  for (int position = 0; position < parameter.ValueTextCount(); ++position) {
    const IDisplayText* text = parameter.ValueText(position);
    out += "    lv2:scalePoint [ rdfs:label " + Quoted(text->text) + " ; rdf:value " + Decimal(text->value) + " ] ;\n";
  }
  // Relies on each property line above ending in a semicolon and a newline, the two characters cut
  // here. Which line comes last varies, since unit and scale points are optional.
  out.erase(out.size() - 2);  // the last property's " ;"
  out += "\n  ]";
}

void ILV2Description::WriteAudioPorts(std::string& out) const {
  // The adapter's ConnectPort uses the same layout type, so the numbers match. With 22 parameters
  // and two channels each way, the inputs are 22 and 23, the outputs 24 and 25, and the time port
  // 26.
  const ILV2PortLayout ports{mPlug.ParameterCount(), mPlug.InputCount(), mPlug.OutputCount()};
  // Symbols and names go in unescaped, as they are built from fixed words and numbers only.
  const auto port = [&](const char* direction, int index, const std::string& symbol, const std::string& name) {
    out += " [\n    a lv2:" + std::string(direction) + " , lv2:AudioPort ;\n    lv2:index " + std::to_string(index) +
           " ;\n    lv2:symbol \"" + symbol + "\" ;\n    lv2:name \"" + name + "\"\n  ] ,";
  };
  for (int channel = 0; channel < mPlug.InputCount(); ++channel) {
    const std::string number = std::to_string(channel + 1);
    port("InputPort", ports.FirstAudioInput() + channel, "in_" + number, "Input " + number);
  }
  for (int channel = 0; channel < mPlug.OutputCount(); ++channel) {
    const std::string number = std::to_string(channel + 1);
    port("OutputPort", ports.FirstAudioOutput() + channel, "out_" + number, "Output " + number);
  }
}

void ILV2Description::WriteTimePort(std::string& out) const {
  const ILV2PortLayout ports{mPlug.ParameterCount(), mPlug.InputCount(), mPlug.OutputCount()};
  // The optional connection means the host may leave this port empty; ILV2TimeReader then finds no
  // events.
  out += " [\n    a lv2:InputPort , atom:AtomPort ;\n    atom:bufferType atom:Sequence ;\n"
         "    atom:supports time:Position ;\n    lv2:portProperty lv2:connectionOptional ;\n"
         "    lv2:index " + std::to_string(ports.TimePort()) + " ;\n    lv2:symbol \"transport\" ;\n"
         "    lv2:name \"Transport\"\n  ]";
}

std::string ILV2Description::Presets() const {
  std::string out = kPrefixes;
  // Held over the whole loop, because the values are read from the live parameters after each
  // load, and a change from another thread in between would end up in the text.
  IPluginLockGuard hold(mPlug.Lock());
  for (int slot = 0; slot < FactoryPresetCount(); ++slot) {
    if (!mPlug.LoadPreset(slot)) continue;
    out += PresetUri(slot) + "\n  a pset:Preset ;\n  lv2:appliesTo " + Uri(lv2uri::kPlugin) + " ;\n  rdfs:label " +
           Quoted(mPlug.PresetName(slot)) + " ;\n  lv2:port";
    for (int index = 0; index < mPlug.ParameterCount(); ++index) {
      const IParameter& parameter = *mPlug.Parameter(index);
      out += std::string(index ? " ," : "") + " [\n    lv2:symbol \"" + Symbol(parameter) + "\" ;\n    pset:value " +
             Decimal(parameter.Value()) + "\n  ]";
    }
    out += " .\n\n";
  }
  return out;
}
