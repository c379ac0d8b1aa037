/*
 * Loads a CLAP module and drives it through its C records, pairing each successful call that opens
 * something with the one that closes it. A module whose entry is absent or fails to init counts as
 * not loaded and offers no factory. An instance is made from the factory's first descriptor and
 * stays null if creation or init fails.
 */
#include "ClapModule.h"

#include <cstring>

namespace claptest {

ClapModule::ClapModule(const char* path) : mModule(path) {
  if (!mModule.Loaded()) return;
  // The entry is a data record, found by name like a function.
  mEntry = reinterpret_cast<const clap_plugin_entry*>(reinterpret_cast<void*>(mModule.Entry("clap_entry")));
  if (mEntry && !mEntry->init(path)) mEntry = nullptr;
}

ClapModule::~ClapModule() {
  // mEntry is set just when init succeeded, so the calls stay paired. The library member is
  // destroyed after this body runs.
  if (mEntry) mEntry->deinit();
}

const clap_plugin_factory* ClapModule::Factory() const {
  return mEntry ? static_cast<const clap_plugin_factory*>(mEntry->get_factory(CLAP_PLUGIN_FACTORY_ID)) : nullptr;
}

ClapInstance::ClapInstance(const ClapModule& module) {
  const clap_plugin_factory* factory = module.Factory();
  if (!factory) return;
  plugin = factory->create_plugin(factory, host.Host(), factory->get_plugin_descriptor(factory, 0)->id);
  if (plugin && !plugin->init(plugin)) {
    plugin->destroy(plugin);
    plugin = nullptr;
  }
}

ClapInstance::~ClapInstance() {
  if (!plugin) return;
  Deactivate();
  plugin->destroy(plugin);
}

bool ClapInstance::Activate(double rate, uint32_t minFrames, uint32_t maxFrames) {
  mActive = plugin->activate(plugin, rate, minFrames, maxFrames);
  return mActive;
}

void ClapInstance::Deactivate() {
  if (!mActive) return;
  plugin->deactivate(plugin);
  mActive = false;
}

double ClapInstance::Value(clap_id id) const {
  // An impossible value that shows when get_value writes nothing.
  double value = -1e300;
  Params().get_value(plugin, id, &value);
  return value;
}

void ClapInstance::Set(clap_id id, double value) {
  InputEvents events;
  events.AddValue(0, id, value);
  Params().flush(plugin, events.List(), nullptr);
}

std::vector<uint8_t> ClapInstance::Save() const {
  MemoryOut out;
  if (!State().save(plugin, out.Stream())) return {};
  return out.bytes;
}

}  // namespace claptest
