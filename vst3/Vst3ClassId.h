#pragma once

#include "vst3/Vst3Abi.h"

/// The class ID of the Tavro Delay audio component, as its four words. Fixed for ever: hosts store
/// it in every project and preset that uses the plug-in and find the plug-in again by it. It is
/// our own, not derived from the VST 2 unique ID, so hosts that migrate projects do not replace the
/// VST 2 build with this one (its state has another format); both builds go on loading their own
/// projects.
inline constexpr Vst3::Uid kTavroDelayClassId = Vst3::MakeUid(0x10AEF71F, 0xF34853F6, 0xE8752DB3, 0x92D5DE54);
