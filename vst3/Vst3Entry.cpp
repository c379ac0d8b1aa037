/*
 * Hands the host the shared factory through one exported function.
 */
#include "vst3/Vst3Entry.h"

#include "vst3/IPlugVST3Factory.h"

VST3_EXPORT Vst3::IPluginFactory* VST3_CALL GetPluginFactory() noexcept { return IPlugVST3Factory::Shared(); }
