/*
 * Copies an effect's state into a PresetFile and back, either as one opaque chunk or as parameter
 * values with a program name. When capturing, the effect's chunk flag decides the form; when
 * loading, the file's own kind does. Values are read and written through the selected program, so
 * both bank paths select each program in turn. Loading compares the plug-in ID first, then checks
 * the count and range of values before setting one, while the content of a chunk is left for the
 * plug-in to accept or refuse.
 */
#include "Vst2Presets.h"

#include <string>

#include "FourCC.h"

namespace {

PresetFile EmptyPresetFor(Vst2Instance& plugin, PresetKind kind) {
  PresetFile preset;
  preset.kind = kind;
  preset.pluginId = plugin.Effect().uniqueID;
  preset.pluginVersion = plugin.Effect().version;
  return preset;
}

PresetProgram CurrentValues(Vst2Instance& plugin) {
  PresetProgram program;
  program.name = plugin.CurrentProgramName();
  for (int index = 0; index < plugin.ParameterCount(); ++index) {
    program.values.push_back(static_cast<float>(plugin.Parameter(index)));
  }
  return program;
}

Status CheckValues(Vst2Instance& plugin, const PresetProgram& program, const std::string& where) {
  if (static_cast<int>(program.values.size()) != plugin.ParameterCount()) {
    return Failure{where + " has " + std::to_string(program.values.size()) + " parameter values, the plug-in has " +
                   std::to_string(plugin.ParameterCount()) + " parameters"};
  }
  for (std::size_t index = 0; index < program.values.size(); ++index) {
    const float value = program.values[index];
    // Negating the range test makes NaN fail as well: both comparisons are false for it, whereas
    // asking for value < 0 or value > 1 would let it through.
    if (!(value >= 0.f && value <= 1.f)) {
      return Failure{where + ": the value of parameter " + std::to_string(index) + " is not within 0 to 1"};
    }
  }
  return Done{};
}

void LoadValues(Vst2Instance& plugin, const PresetProgram& program) {
  // The begin and end calls enclose the values and the name, so the plug-in can take them as one
  // program change. The program is the selected one, and its values must have passed CheckValues,
  // since nothing is tested here.
  plugin.Dispatch(effBeginSetProgram);
  for (std::size_t index = 0; index < program.values.size(); ++index) {
    plugin.SetParameter(static_cast<int>(index), program.values[index]);
  }
  plugin.RenameCurrentProgram(program.name);
  plugin.Dispatch(effEndSetProgram);
}

// Asks whether the plug-in can take a chunk of this kind; only an explicit refusal stops the load.
bool PluginAcceptsChunk(Vst2Instance& plugin, const PresetFile& preset, bool program) {
  VstPatchChunkInfo info{};
  info.version = 1;
  info.pluginUniqueID = preset.pluginId;
  info.pluginVersion = preset.pluginVersion;
  // The count means parameters for a program and programs for a bank. The ID and version come from
  // the file, so the plug-in judges the chunk by what wrote it.
  info.numElements = program ? plugin.ParameterCount() : preset.programCount;
  return plugin.Dispatch(program ? effBeginLoadProgram : effBeginLoadBank, 0, 0, &info) != -1;
}

Status ApplyChunk(Vst2Instance& plugin, const PresetFile& preset, bool program) {
  if (!plugin.HasFlag(effFlagsProgramChunks)) {
    return Failure{"the preset holds a chunk, but the plug-in keeps its state as parameter values"};
  }
  // The question comes first: after a refusal the short circuit keeps SetChunk from being called
  // at all.
  if (!PluginAcceptsChunk(plugin, preset, program) || !plugin.SetChunk(program, preset.chunk)) {
    return Failure{"the plug-in refused the preset's chunk"};
  }
  return Done{};
}

}  // namespace

PresetFile CaptureProgram(Vst2Instance& plugin) {
  if (plugin.HasFlag(effFlagsProgramChunks)) {
    PresetFile preset = EmptyPresetFor(plugin, PresetKind::ProgramChunk);
    preset.program.name = plugin.CurrentProgramName();
    preset.chunk = plugin.Chunk(true);
    return preset;
  }
  PresetFile preset = EmptyPresetFor(plugin, PresetKind::ProgramValues);
  preset.program = CurrentValues(plugin);
  return preset;
}

PresetFile CaptureBank(Vst2Instance& plugin) {
  if (plugin.HasFlag(effFlagsProgramChunks)) {
    PresetFile preset = EmptyPresetFor(plugin, PresetKind::BankChunk);
    preset.programCount = plugin.ProgramCount();
    preset.currentProgram = plugin.CurrentProgram();
    preset.chunk = plugin.Chunk(false);
    return preset;
  }
  PresetFile preset = EmptyPresetFor(plugin, PresetKind::BankValues);
  // Read before the loop moves the selection; asked afterwards, the plug-in would name the last
  // program instead.
  const int current = plugin.CurrentProgram();
  for (int index = 0; index < plugin.ProgramCount(); ++index) {
    plugin.SelectProgram(index);
    preset.programs.push_back(CurrentValues(plugin));
  }
  plugin.SelectProgram(current);
  preset.currentProgram = current;
  return preset;
}

Status ApplyPresetFile(Vst2Instance& plugin, const PresetFile& preset) {
  if (preset.pluginId != plugin.Effect().uniqueID) {
    return Failure{"the preset belongs to the plug-in with ID " + FourCCText(preset.pluginId) + ", not to this one (" +
                   FourCCText(plugin.Effect().uniqueID) + ")"};
  }
  switch (preset.kind) {
    case PresetKind::ProgramValues: {
      Status valid = CheckValues(plugin, preset.program, "the preset");
      if (!valid) return valid;
      LoadValues(plugin, preset.program);
      return Done{};
    }
    case PresetKind::ProgramChunk:
      return ApplyChunk(plugin, preset, true);
    case PresetKind::BankChunk:
      return ApplyChunk(plugin, preset, false);
    case PresetKind::BankValues:
      break;
  }
  // Fewer programs are accepted: a bank of 16 loaded into a plug-in with 64 fills programs 0 to 15
  // and selects none of the others.
  if (static_cast<int>(preset.programs.size()) > plugin.ProgramCount()) {
    return Failure{"the bank has " + std::to_string(preset.programs.size()) + " programs, the plug-in has " +
                   std::to_string(plugin.ProgramCount())};
  }
  // Everything is checked before anything is loaded, so a bad bank leaves the plug-in as it was.
  for (std::size_t index = 0; index < preset.programs.size(); ++index) {
    Status valid = CheckValues(plugin, preset.programs[index], "program " + std::to_string(index) + " of the bank");
    if (!valid) return valid;
  }
  for (std::size_t index = 0; index < preset.programs.size(); ++index) {
    plugin.SelectProgram(static_cast<int>(index));
    LoadValues(plugin, preset.programs[index]);
  }
  // The loop leaves the last loaded program selected, so the file's choice is applied at the end.
  // In a bank of 16 programs a current program of 5 is kept, while 16 falls back to 0.
  plugin.SelectProgram(preset.currentProgram < static_cast<int>(preset.programs.size()) ? preset.currentProgram : 0);
  return Done{};
}
