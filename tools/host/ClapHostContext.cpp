#include "ClapHostContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Vst2HostContext.h"

namespace {

void CLAP_CALL Rescan(const clap_host*, uint32_t) {}
void CLAP_CALL ClearParameter(const clap_host*, clap_id, uint32_t) {}
void CLAP_CALL RequestFlush(const clap_host*) {}
// Values are read afresh at every use and changes reach the plug-in through flush outside
// processing, so a command-line host has nothing to rescan or flush later.
constexpr clap_host_params kParams{Rescan, ClearParameter, RequestFlush};

void CLAP_CALL MarkDirty(const clap_host*) {}
constexpr clap_host_state kState{MarkDirty};

void CLAP_CALL TailChanged(const clap_host*) {}
constexpr clap_host_tail kTail{TailChanged};

// Messages go nowhere: the commands' output is the renders and reports, and failures reach the
// user through the calls' own results.
void CLAP_CALL Log(const clap_host*, int32_t, const char*) {}
constexpr clap_host_log kLog{Log};

void CLAP_CALL PresetLoaded(const clap_host*, uint32_t, const char*, const char*) {}

bool Named(const char* id, const char* name) { return id && std::strcmp(id, name) == 0; }

// Beats and seconds in the interface's fixed point.
long long FixedPoint(double value) { return std::llround(value * CLAP_BEATTIME_FACTOR); }

}  // namespace

ClapHostContext::ClapHostContext(const HostSettings& settings) : mSettings(settings) {
  mHost.clap_version = kClapVersion;
  mHost.host_data = this;
  mHost.name = Vst2HostContext::kProductName;
  mHost.vendor = Vst2HostContext::kVendorName;
  mHost.url = "";
  mHost.version = "1.0.0";
  mHost.get_extension = GetExtension;
  mHost.request_restart = Ignore;
  mHost.request_process = Ignore;
  mHost.request_callback = Ignore;
}

const void* CLAP_CALL ClapHostContext::GetExtension(const clap_host*, const char* id) {
  static constexpr clap_host_timer_support kTimers{RegisterTimer, UnregisterTimer};
  static constexpr clap_host_preset_load kPresetLoad{PresetFailed, PresetLoaded};
  if (Named(id, CLAP_EXT_PARAMS)) return &kParams;
  if (Named(id, CLAP_EXT_STATE)) return &kState;
  if (Named(id, CLAP_EXT_TAIL)) return &kTail;
  if (Named(id, CLAP_EXT_LOG)) return &kLog;
  if (Named(id, CLAP_EXT_TIMER_SUPPORT)) return &kTimers;
  if (Named(id, CLAP_EXT_PRESET_LOAD)) return &kPresetLoad;
  return nullptr;
}

// The host runs every call on its one thread, between its own steps: a restart, a process or a
// main-thread callback asked for has nothing to wait for.
void CLAP_CALL ClapHostContext::Ignore(const clap_host*) {}

bool CLAP_CALL ClapHostContext::RegisterTimer(const clap_host* host, uint32_t, clap_id* id) {
  if (!id) return false;
  ClapHostContext& self = From(host);
  *id = self.mNextTimer++;
  self.mTimers.push_back(*id);
  return true;
}

bool CLAP_CALL ClapHostContext::UnregisterTimer(const clap_host* host, clap_id id) {
  std::vector<clap_id>& timers = From(host).mTimers;
  const auto found = std::find(timers.begin(), timers.end(), id);
  if (found == timers.end()) return false;
  timers.erase(found);
  return true;
}

void CLAP_CALL ClapHostContext::PresetFailed(const clap_host* host, uint32_t, const char*, const char*, int32_t,
                                             const char* message) {
  From(host).mPresetError = message ? message : "";
}

void ClapHostContext::FireTimers(const clap_plugin* plugin) const {
  const auto* timers =
      static_cast<const clap_plugin_timer_support*>(plugin->get_extension(plugin, CLAP_EXT_TIMER_SUPPORT));
  if (!timers || !timers->on_timer) return;
  // A copy: a timer's call may register or unregister timers.
  const std::vector<clap_id> registered = mTimers;
  for (clap_id timer : registered) timers->on_timer(plugin, timer);
}

const clap_event_transport& ClapHostContext::CurrentTransport() {
  const double seconds = static_cast<double>(mSamplePosition) / mSettings.sampleRate;
  const double beats = seconds * mSettings.tempo / 60.0;
  const double beatsPerBar = mSettings.timeSignatureNumerator * 4.0 / mSettings.timeSignatureDenominator;
  const double bars = std::floor(beats / beatsPerBar);
  mTransport = clap_event_transport{};
  mTransport.header = {sizeof mTransport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
  mTransport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE |
                     CLAP_TRANSPORT_HAS_SECONDS_TIMELINE | CLAP_TRANSPORT_HAS_TIME_SIGNATURE |
                     CLAP_TRANSPORT_IS_PLAYING;
  mTransport.song_pos_beats = FixedPoint(beats);
  mTransport.song_pos_seconds = FixedPoint(seconds);
  mTransport.tempo = mSettings.tempo;
  mTransport.bar_start = FixedPoint(bars * beatsPerBar);
  mTransport.bar_number = static_cast<int32_t>(bars);
  mTransport.tsig_num = static_cast<uint16_t>(mSettings.timeSignatureNumerator);
  mTransport.tsig_denom = static_cast<uint16_t>(mSettings.timeSignatureDenominator);
  return mTransport;
}
