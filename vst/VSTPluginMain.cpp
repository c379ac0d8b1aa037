#include "vst/VSTPluginMain.h"

#include <algorithm>
#include <memory>

#include "core/IPluginLock.h"
#include "vst/IPlugFactory.h"
#include "vst/IPlugVST.h"

namespace {

// Serialises the building of plug-in objects in the whole process. A function-local static is
// created exactly once, even when two threads make the first call together, and destroyed at exit.
IPluginLock& ConstructionLock() noexcept {
  static IPluginLock lock;
  return lock;
}

AEffect* BuildEffect(audioMasterCallback host) {
  std::unique_ptr<IPlugVST> plug(CreatePlugin(host));
  if (!plug) return nullptr;
  // Whatever the effect's own presets left free is filled with its defaults.
  plug->FillPresets("Empty", plug->PresetCount());
  AEffect* effect = plug->Effect();
  effect->numPrograms = std::max<VstInt32>(effect->numPrograms, 1);
  // From here on the host owns the object through its record; effClose deletes it.
  plug.release();
  return effect;
}

}  // namespace

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback host) noexcept {
  IPluginLockGuard hold(ConstructionLock());
  try {
    return BuildEffect(host);
  } catch (...) {
    // Construction has no failure path but running out of memory; hosts check for a null record.
    return nullptr;
  }
}
