/*
 * Opens a CLAP library, checks and starts its entry record, and makes instances of the first
 * plug-in its factory describes. A module exists only once the entry is initialised, so
 * CreateInstance and the destructor use the entry without checking it again.
 */
#include "ClapModule.h"

#include "ClapInstance.h"

Result<std::unique_ptr<PluginModule>> ClapModule::Open(const std::string& path) {
  Result<PluginLibrary> library = PluginLibrary::Open(path);
  if (!library) return library.TakeFailure();
  // The entry is a data record, found by name as a function is.
  const auto* entry = static_cast<const clap_plugin_entry*>(library->Symbol("clap_entry"));
  if (!entry) return Failure{path + " is not a CLAP plug-in: it exports no clap_entry"};
  // The version is checked before the entry's functions are used, since the meaning of the record
  // depends on it.
  if (!ClapVersionIsCompatible(entry->clap_version)) {
    return Failure{path + ": its CLAP version " + std::to_string(entry->clap_version.major) + "." +
                   std::to_string(entry->clap_version.minor) + " is not one this host knows"};
  }
  if (!entry->init || !entry->deinit || !entry->get_factory) return Failure{path + ": the entry record is incomplete"};
  // The last step that can fail, so deinit is owed only once a ClapModule exists to call it.
  if (!entry->init(path.c_str())) return Failure{path + ": the plug-in refused to start (clap_entry.init)"};
  return std::unique_ptr<PluginModule>(new ClapModule(std::move(*library), entry));
}

// The library member is released after this body, so the code of deinit is still loaded. Instances
// must be gone by now, as their destructors call into the plug-in.
ClapModule::~ClapModule() { mEntry->deinit(); }

Result<std::unique_ptr<PluginInstance>> ClapModule::CreateInstance(const HostSettings& settings) {
  const auto* factory = static_cast<const clap_plugin_factory*>(mEntry->get_factory(CLAP_PLUGIN_FACTORY_ID));
  if (!factory || !factory->get_plugin_count || factory->get_plugin_count(factory) == 0) {
    return Failure{mLibrary.Path() + ": the file's factory offers no plug-in"};
  }
  // Trying the presets changes a plug-in, so the survey instance is dropped at the end of this
  // block. A count of 0 is kept as well; only a failed survey leaves it unset, to be tried again
  // on the next call.
  if (!mPresetCount) {
    Result<std::unique_ptr<ClapInstance>> survey = ClapInstance::Create(*factory, settings, mLibrary.Path(), 0);
    if (!survey) return survey.TakeFailure();
    mPresetCount = (*survey)->LoadEveryPreset();
  }
  Result<std::unique_ptr<ClapInstance>> instance =
      ClapInstance::Create(*factory, settings, mLibrary.Path(), *mPresetCount);
  if (!instance) return instance.TakeFailure();
  return std::unique_ptr<PluginInstance>(std::move(*instance));
}
