#pragma once
// Moves a VST 2 effect's state between the instance and a .fxp or .fxb preset file, the way hosts
// do: as opaque chunks when the effect says it keeps its state in chunks (effFlagsProgramChunks),
// else as normalised parameter values and program names.

#include "PresetFile.h"
#include "Result.h"
#include "Vst2Instance.h"

/// The current program of the instance.
PresetFile CaptureProgram(Vst2Instance& plugin);
/// Every program of the instance. Selecting each program in turn is part of reading a bank of
/// values; the program that was current is selected again at the end.
PresetFile CaptureBank(Vst2Instance& plugin);
/// Loads a preset file into the instance after checking that it belongs to this plug-in and fits
/// its parameter and program counts.
Status ApplyPresetFile(Vst2Instance& plugin, const PresetFile& preset);
