// The state as one versioned blob (core/IStateBlob.h) through the host's streams, which may move
// fewer bytes per call than asked; and the factory presets loaded by the host by their index.
#include <cstdint>
#include <cstring>

#include "clap/IClapTables.h"
#include "clap/IPlugCLAP.h"
#include "core/IChunkBuffer.h"
#include "core/IStateBlob.h"

namespace {

/// A blob larger than this is no state of ours: the reader stops rather than fill memory.
constexpr int64_t kLargestState = 64 * 1024 * 1024;

bool WriteWhole(const clap_ostream& stream, const uint8_t* bytes, int64_t size) noexcept {
  int64_t written = 0;
  while (written < size) {
    const int64_t step = stream.write(&stream, bytes + written, static_cast<uint64_t>(size - written));
    // A stream that takes nothing would be asked for ever.
    if (step <= 0 || step > size - written) return false;
    written += step;
  }
  return true;
}

bool ReadWhole(const clap_istream& stream, IChunkBuffer& chunk) noexcept {
  uint8_t piece[4096];
  for (;;) {
    const int64_t step = stream.read(&stream, piece, sizeof piece);
    if (step == 0) return true;
    if (step < 0 || step > static_cast<int64_t>(sizeof piece)) return false;
    if (chunk.Size() + step > kLargestState) return false;
    if (!chunk.PutBytes(piece, static_cast<int>(step))) return false;
  }
}

bool CLAP_CALL StateSave(const clap_plugin* plugin, const clap_ostream* stream) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug && plug->SaveState(stream);
}

bool CLAP_CALL StateLoad(const clap_plugin* plugin, const clap_istream* stream) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug && plug->LoadState(stream);
}

constexpr clap_plugin_state kState{StateSave, StateLoad};

bool CLAP_CALL PresetFromLocation(const clap_plugin* plugin, uint32_t kind, const char* location, const char* key) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug && plug->LoadPresetFrom(kind, location, key);
}

constexpr clap_plugin_preset_load kPresetLoad{PresetFromLocation};

// The slot a load key names: its index in decimal digits, or -1.
int SlotForKey(const char* key, int slots) noexcept {
  if (!key || !key[0] || std::strlen(key) > 3) return -1;
  int index = 0;
  for (const char* c = key; *c; ++c) {
    if (*c < '0' || *c > '9') return -1;
    index = index * 10 + (*c - '0');
  }
  return index < slots ? index : -1;
}

}  // namespace

const clap_plugin_state& ClapStateTable() noexcept { return kState; }
const clap_plugin_preset_load& ClapPresetLoadTable() noexcept { return kPresetLoad; }

bool IPlugCLAP::SaveState(const clap_ostream* stream) noexcept {
  CheckThread(ThreadRole::Main, "state.save");
  if (!stream || !stream->write) return false;
  IChunkBuffer chunk;
  if (!IStateBlob().Write(*this, chunk)) return false;
  return WriteWhole(*stream, chunk.Data(), chunk.Size());
}

bool IPlugCLAP::LoadState(const clap_istream* stream) noexcept {
  CheckThread(ThreadRole::Main, "state.load");
  if (!stream || !stream->read) return false;
  IChunkBuffer chunk;
  if (!ReadWhole(*stream, chunk)) return false;
  IStateBlob blob;
  if (!blob.Read(*this, chunk)) return false;
  NotifyValuesRescanned();
  return true;
}

bool IPlugCLAP::LoadPresetFrom(uint32_t kind, const char* location, const char* key) noexcept {
  CheckThread(ThreadRole::Main, "preset_load.from_location");
  bool loaded = false;
  {
    IPluginLockGuard hold(Lock());
    const int slot = kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN ? SlotForKey(key, PresetCount()) : -1;
    loaded = slot >= 0 && LoadPreset(slot);
  }
  if (!loaded) {
    if (mHostPresetLoad && mHostPresetLoad->on_error) {
      mHostPresetLoad->on_error(mHost, kind, location, key, 0, "the plug-in holds no such preset");
    }
    return false;
  }
  NotifyValuesRescanned();
  if (mHostPresetLoad && mHostPresetLoad->loaded) mHostPresetLoad->loaded(mHost, kind, location, key);
  return true;
}
