#pragma once
// The host side of a CLAP plug-in: the host record handed to the factory, the extensions this
// host offers (parameters, state, tail, log, timers, preset loading) and what the plug-in asked of
// them. One context serves one plug-in instance, from the host's one thread.

#include <string>
#include <vector>

#include "HostSettings.h"
#include "clap/ClapAbi.h"

class ClapHostContext final {
 public:
  explicit ClapHostContext(const HostSettings& settings);
  ClapHostContext(const ClapHostContext&) = delete;
  ClapHostContext& operator=(const ClapHostContext&) = delete;

  const clap_host* Host() const { return &mHost; }
  const HostSettings& Settings() const { return mSettings; }

  /// Gives every timer the plug-in registered its turn (the editor is served by them); the host
  /// calls it about every 20 ms, which is as often as any plug-in asks.
  void FireTimers(const clap_plugin* plugin) const;

  /// The message of the last preset the plug-in could not load, empty when it gave none.
  const std::string& PresetError() const { return mPresetError; }

  /// Transport: rewinds to the start and starts playing.
  void StartTransport() { mSamplePosition = 0; }
  /// The transport at the start of the next block: tempo, time signature, both timelines, playing.
  const clap_event_transport& CurrentTransport();
  /// Moves the transport on by the frames just processed.
  void AdvanceTransport(int frames) { mSamplePosition += frames; }
  /// The frames processed since the transport started, the process calls' steady time.
  long long SamplePosition() const { return mSamplePosition; }

 private:
  static ClapHostContext& From(const clap_host* host) { return *static_cast<ClapHostContext*>(host->host_data); }
  static const void* CLAP_CALL GetExtension(const clap_host* host, const char* id);
  static void CLAP_CALL Ignore(const clap_host* host);
  static bool CLAP_CALL RegisterTimer(const clap_host* host, uint32_t periodMs, clap_id* id);
  static bool CLAP_CALL UnregisterTimer(const clap_host* host, clap_id id);
  static void CLAP_CALL PresetFailed(const clap_host* host, uint32_t kind, const char* location, const char* key,
                                     int32_t osError, const char* message);

  HostSettings mSettings;
  clap_host mHost{};
  std::vector<clap_id> mTimers;
  clap_id mNextTimer = 0;
  std::string mPresetError;
  long long mSamplePosition = 0;
  clap_event_transport mTransport{};
};
