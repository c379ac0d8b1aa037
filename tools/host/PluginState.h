#pragma once
// Moves a plug-in's state between an effect instance and a preset file, the way hosts do: as
// opaque chunks when the effect says it keeps its state in chunks (effFlagsProgramChunks), else as
// normalised parameter values and program names.

#include "PluginInstance.h"
#include "PresetFile.h"
#include "Result.h"

/// The current program of the instance.
PresetFile CaptureProgram(PluginInstance& plugin);
/// Every program of the instance. Selecting each program in turn is part of reading a bank of
/// values; the program that was current is selected again at the end.
PresetFile CaptureBank(PluginInstance& plugin);
/// Loads a preset file into the instance after checking that it belongs to this plug-in and fits
/// its parameter and program counts.
Status ApplyPresetFile(PluginInstance& plugin, const PresetFile& preset);
