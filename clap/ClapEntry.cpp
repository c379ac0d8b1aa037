#include "clap/ClapEntry.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "clap/IPlugCLAP.h"
#include "clap/IPlugCLAPFactory.h"
#include "core/IEffectFactory.h"
#include "core/IPlugBase.h"
#include "core/IPluginLock.h"

namespace {

/// Fixed for ever: hosts store projects under it.
constexpr char kPluginId[] = "com.veskaro.tavro-delay";

// The descriptor, made once from the effect's identity; its texts live inside it.
class DescriptorRecord {
public:
  DescriptorRecord() noexcept {
    const IPlugIdentity& identity = EffectIdentity();
    std::snprintf(mVersion, sizeof mVersion, "%d.%d.%d", identity.version >> 16, (identity.version >> 8) & 0xFF,
                  identity.version & 0xFF);
    mRecord.clap_version = kClapVersion;
    mRecord.id = kPluginId;
    mRecord.name = identity.effectName;
    mRecord.vendor = identity.vendorName;
    mRecord.url = "";
    mRecord.manual_url = "";
    mRecord.support_url = "";
    mRecord.version = mVersion;
    mRecord.description = "A stereo delay with tempo sync, modulation, ducking, filters and drive in its feedback";
    mRecord.features = kFeatures;
  }
  const clap_plugin_descriptor* Record() const noexcept { return &mRecord; }

private:
  static constexpr const char* kFeatures[] = {"audio-effect", "delay", "stereo", nullptr};
  char mVersion[16] = {};
  clap_plugin_descriptor mRecord{};
};

const clap_plugin_descriptor* Descriptor() noexcept {
  static const DescriptorRecord record;
  return record.Record();
}

// Serialises the building of plug-in objects in the whole process, as the other entry points do.
IPluginLock& ConstructionLock() noexcept {
  static IPluginLock lock;
  return lock;
}

uint32_t CLAP_CALL FactoryPluginCount(const clap_plugin_factory*) { return 1; }

const clap_plugin_descriptor* CLAP_CALL FactoryDescriptor(const clap_plugin_factory*, uint32_t index) {
  return index == 0 ? Descriptor() : nullptr;
}

const clap_plugin* CLAP_CALL FactoryCreate(const clap_plugin_factory*, const clap_host* host, const char* id) {
  if (!host || !id || std::strcmp(id, kPluginId) != 0 || !ClapVersionIsCompatible(host->clap_version)) {
    return nullptr;
  }
  IPluginLockGuard hold(ConstructionLock());
  try {
    // From here on the host owns the object through its record; destroy deletes it.
    return CreateClapPlugin(host, Descriptor())->Plugin();
  } catch (...) {
    return nullptr;
  }
}

constexpr clap_plugin_factory kFactory{FactoryPluginCount, FactoryDescriptor, FactoryCreate};

std::mutex gEntryMutex;
int gEntryUsers = 0;

// The library needs no set-up of its own: init and deinit count their pairs (a host may nest
// them), and the factory is offered while any init is unmatched.
bool CLAP_CALL EntryInit(const char*) {
  std::lock_guard<std::mutex> hold(gEntryMutex);
  ++gEntryUsers;
  return true;
}

void CLAP_CALL EntryDeinit() {
  std::lock_guard<std::mutex> hold(gEntryMutex);
  if (gEntryUsers > 0) --gEntryUsers;
}

const void* CLAP_CALL EntryFactory(const char* id) {
  {
    std::lock_guard<std::mutex> hold(gEntryMutex);
    if (gEntryUsers == 0) return nullptr;
  }
  return id && std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &kFactory : nullptr;
}

}  // namespace

const clap_plugin_entry clap_entry{kClapVersion, EntryInit, EntryDeinit, EntryFactory};
