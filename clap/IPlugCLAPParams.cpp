// The parameters as CLAP carries them, in plain units: each parameter's own range, default and
// display texts, so hosts, automation lanes and the effect agree on one number. Also the fixed
// facts: one stereo port each way, no latency, and the tail.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "clap/IClapTables.h"
#include "clap/IPlugCLAP.h"
#include "core/ITextCopy.h"

namespace {

uint32_t ClapFlagsFor(const IParameter& parameter) noexcept {
  uint32_t flags = CLAP_PARAM_IS_AUTOMATABLE;
  if (parameter.IsWholeNumbered()) flags |= CLAP_PARAM_IS_STEPPED;
  if (parameter.Kind() == IParameterKind::Enumerated) flags |= CLAP_PARAM_IS_ENUM;
  return flags;
}

// Texts are shown and read within the parameter's range, where its values live.
double WithinRange(const IParameter& parameter, double value) noexcept {
  return std::clamp(value, parameter.Min(), parameter.Max());
}

// ---- params ----

uint32_t CLAP_CALL ParamsCount(const clap_plugin* plugin) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug ? plug->ParamCount() : 0;
}

bool CLAP_CALL ParamsGetInfo(const clap_plugin* plugin, uint32_t index, clap_param_info* info) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug && plug->ParamInfo(index, info);
}

bool CLAP_CALL ParamsGetValue(const clap_plugin* plugin, clap_id id, double* value) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug && plug->ParamValue(id, value);
}

bool CLAP_CALL ParamsValueToText(const clap_plugin* plugin, clap_id id, double value, char* text,
                                 uint32_t capacity) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug && plug->ValueToText(id, value, text, capacity);
}

bool CLAP_CALL ParamsTextToValue(const clap_plugin* plugin, clap_id id, const char* text, double* value) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug && plug->TextToValue(id, text, value);
}

void CLAP_CALL ParamsFlush(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out) {
  if (IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin)) plug->Flush(in, out);
}

constexpr clap_plugin_params kParams{ParamsCount,       ParamsGetInfo,     ParamsGetValue,
                                     ParamsValueToText, ParamsTextToValue, ParamsFlush};

// ---- audio-ports ----

uint32_t CLAP_CALL PortsCount(const clap_plugin* plugin, bool) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  if (plug) plug->CheckThread(IPlugCLAP::ThreadRole::Main, "audio_ports.count");
  return plug ? 1 : 0;
}

// One stereo port each way, id 0, main; the adapter copies the input before it writes the
// output, so the host may hand the same buffers to both.
bool CLAP_CALL PortsGet(const clap_plugin* plugin, uint32_t index, bool isInput, clap_audio_port_info* info) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  if (!plug || index != 0 || !info) return false;
  plug->CheckThread(IPlugCLAP::ThreadRole::Main, "audio_ports.get");
  *info = clap_audio_port_info{};
  info->id = 0;
  CopyText(info->name, isInput ? "Stereo in" : "Stereo out");
  info->flags = CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS;
  info->channel_count = 2;
  info->port_type = "stereo";
  info->in_place_pair = 0;
  return true;
}

constexpr clap_plugin_audio_ports kAudioPorts{PortsCount, PortsGet};

// ---- latency and tail ----

// The effect looks nowhere ahead.
uint32_t CLAP_CALL LatencyGet(const clap_plugin*) { return 0; }

constexpr clap_plugin_latency kLatency{LatencyGet};

uint32_t CLAP_CALL TailGet(const clap_plugin* plugin) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug ? plug->TailSamples() : 0;
}

constexpr clap_plugin_tail kTail{TailGet};

}  // namespace

const clap_plugin_params& ClapParamsTable() noexcept { return kParams; }
const clap_plugin_audio_ports& ClapAudioPortsTable() noexcept { return kAudioPorts; }
const clap_plugin_latency& ClapLatencyTable() noexcept { return kLatency; }
const clap_plugin_tail& ClapTailTable() noexcept { return kTail; }

uint32_t IPlugCLAP::ParamCount() noexcept {
  CheckThread(ThreadRole::Main, "params.count");
  return static_cast<uint32_t>(ParameterCount());
}

bool IPlugCLAP::ParamInfo(uint32_t index, clap_param_info* info) noexcept {
  CheckThread(ThreadRole::Main, "params.get_info");
  IPluginLockGuard hold(Lock());
  const IParameter* parameter = ParameterWithId(index);
  if (!parameter || !info) return false;
  *info = clap_param_info{};
  info->id = index;
  info->flags = ClapFlagsFor(*parameter);
  CopyText(info->name, parameter->Name());
  info->min_value = parameter->Min();
  info->max_value = parameter->Max();
  info->default_value = parameter->Default();
  return true;
}

bool IPlugCLAP::ParamValue(clap_id id, double* value) noexcept {
  CheckThread(ThreadRole::Main, "params.get_value");
  IPluginLockGuard hold(Lock());
  const IParameter* parameter = ParameterWithId(id);
  if (!parameter || !value) return false;
  *value = parameter->Value();
  return true;
}

bool IPlugCLAP::ValueToText(clap_id id, double value, char* text, uint32_t capacity) noexcept {
  CheckThread(ThreadRole::Main, "params.value_to_text");
  IPluginLockGuard hold(Lock());
  const IParameter* parameter = ParameterWithId(id);
  if (!parameter || !text || capacity == 0 || std::isnan(value)) return false;
  const double shown = WithinRange(*parameter, value);
  char display[IParameter::kFormatSize];
  parameter->FormatValue(shown, false, display, true);
  // A named value stands alone; a number carries its unit, which text-to-value reads past.
  const bool named = parameter->TextForValue(static_cast<int>(std::trunc(shown)))[0] != '\0';
  const char* label = named ? "" : parameter->Label();
  std::snprintf(text, capacity, label[0] ? "%s %s" : "%s", display, label);
  return true;
}

bool IPlugCLAP::TextToValue(clap_id id, const char* text, double* value) noexcept {
  CheckThread(ThreadRole::Main, "params.text_to_value");
  IPluginLockGuard hold(Lock());
  const IParameter* parameter = ParameterWithId(id);
  double parsed;
  if (!parameter || !value || !parameter->ValueFromText(text, &parsed)) return false;
  *value = WithinRange(*parameter, parsed);
  return true;
}

uint32_t IPlugCLAP::TailSamples() noexcept {
  IPluginLockGuard hold(Lock());
  const double samples = std::ceil(TailSeconds() * SampleRate());
  // Beyond the largest count, and for echoes that never end, the interface's "infinite".
  if (!(samples < static_cast<double>(INT32_MAX))) return INT32_MAX;
  return samples > 0.0 ? static_cast<uint32_t>(samples) : 0;
}
