#pragma once

#include "vst3/Vst3Abi.h"

#if defined(_WIN32)
#define VST3_EXPORT extern "C" __declspec(dllexport)
#else
#define VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

/// The module's factory with one reference for the caller. Hosts call it after the platform's
/// entry function (ModuleEntry on Linux, InitDll on Windows).
VST3_EXPORT Vst3::IPluginFactory* VST3_CALL GetPluginFactory() noexcept;
