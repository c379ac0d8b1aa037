#pragma once
// The built TavroDelay.clap as a host reaches it: loaded by path, its entry record found by name,
// initialised, its factory asked for instances, each instance with its test host.

#include <memory>
#include <string>

#include "ClapTestHost.h"
#include "clap/ClapAbi.h"
#include "tests/vst/PluginModule.h"

namespace claptest {

class ClapModule {
public:
  explicit ClapModule(const char* path);
  ~ClapModule();
  ClapModule(const ClapModule&) = delete;
  ClapModule& operator=(const ClapModule&) = delete;

  bool Loaded() const { return mEntry != nullptr; }
  const clap_plugin_entry* Entry() const { return mEntry; }
  /// The plug-in factory (the entry initialised by the constructor).
  const clap_plugin_factory* Factory() const;

private:
  vsttest::PluginModule mModule;
  const clap_plugin_entry* mEntry = nullptr;
};

/// One instance with a host of its own; destroyed (deactivated first) with this object.
class ClapInstance {
public:
  explicit ClapInstance(const ClapModule& module);
  ~ClapInstance();
  ClapInstance(const ClapInstance&) = delete;
  ClapInstance& operator=(const ClapInstance&) = delete;

  ClapTestHost host;
  const clap_plugin* plugin = nullptr;

  template <typename Table>
  const Table* Extension(const char* id) const {
    return static_cast<const Table*>(plugin->get_extension(plugin, id));
  }
  const clap_plugin_params& Params() const { return *Extension<clap_plugin_params>(CLAP_EXT_PARAMS); }
  const clap_plugin_state& State() const { return *Extension<clap_plugin_state>(CLAP_EXT_STATE); }
  bool Activate(double rate = 44100.0, uint32_t minFrames = 1, uint32_t maxFrames = 512);
  void Deactivate();
  double Value(clap_id id) const;
  /// Sets values through flush, as a host does while not processing.
  void Set(clap_id id, double value);
  std::vector<uint8_t> Save() const;

private:
  bool mActive = false;
};

}  // namespace claptest
