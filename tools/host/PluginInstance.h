#pragma once
// One instance of a plug-in of any format, as the commands use it: parameters, programs, state in
// the format's preset files, audio processing and the editor. Each format implements it over its
// own interface (Vst2Instance for VST 2), so that no command knows a format's calls. Every call
// comes from the host's one thread; failures are values with a one-line message.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "HostSettings.h"
#include "PluginFacts.h"
#include "Result.h"

/// How much of the plug-in's state a preset file holds.
enum class PresetScope {
  Program,  // the current program
  Bank,     // every program, and which one is current
};

/// The client area a plug-in's editor asks for, in pixels.
struct EditorSize {
  int width;
  int height;
};

class PluginInstance {
 public:
  PluginInstance() = default;
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;
  /// Closes the instance; the module it came from must still be loaded.
  virtual ~PluginInstance() = default;

  /// The plug-in's own name for itself; may be empty.
  virtual std::string Name() = 0;
  /// What `info` reports beside the name, parameters and programs.
  virtual PluginFacts Facts() = 0;

  // Parameters, by index from 0 to ParameterCount() - 1.
  virtual int ParameterCount() const = 0;
  virtual std::string ParameterName(int index) = 0;
  /// The unit the display is in; may be empty.
  virtual std::string ParameterLabel(int index) = 0;
  /// The value as the plug-in shows it.
  virtual std::string ParameterDisplay(int index) = 0;
  /// The normalised value, 0 to 1.
  virtual double Parameter(int index) = 0;
  virtual void SetParameter(int index, double normalised) = 0;
  /// Asks the plug-in to set a parameter from a text (a display text or a number in the parameter's
  /// own units); false when it refuses. Plug-ins may read a text leniently: check what they took.
  virtual bool SetParameterFromText(int index, const std::string& text) = 0;
  /// The index of the parameter of that name (case ignored), or -1.
  int FindParameter(const std::string& name);

  // Programs, by index from 0 to ProgramCount() - 1.
  virtual int ProgramCount() const = 0;
  virtual int CurrentProgram() = 0;
  virtual void SelectProgram(int index) = 0;
  virtual std::string ProgramName(int index) = 0;
  /// The index of the program of that name (case ignored), or -1.
  int FindProgram(const std::string& name);

  /// The plug-in's state as the whole content of a preset file of its format.
  virtual std::vector<std::uint8_t> SavePreset(PresetScope scope) = 0;
  /// Loads the content of a preset file of its format, after checking that it belongs to this
  /// plug-in and fits it; a file that does not leaves the state as it was. Messages do not name
  /// the file.
  virtual Status LoadPreset(std::span<const std::uint8_t> file) = 0;

  /// The settings the instance was made with: sample rate, block size, tempo.
  virtual const HostSettings& Settings() const = 0;
  virtual int InputCount() const = 0;
  virtual int OutputCount() const = 0;
  /// Whether the plug-in can process audio of that precision (64-bit or 32-bit samples).
  virtual Status CanProcess(bool doublePrecision) = 0;
  /// Makes the plug-in ready to process at the settings' rate and block size, with the transport
  /// at the start and playing. Only after CanProcess agreed.
  virtual void StartProcessing(bool doublePrecision) = 0;
  /// One block of at most the settings' block size, offline, in the precision processing started
  /// with; the transport moves on by the block. The tables hold InputCount() and OutputCount()
  /// channels (the input table at least one pointer, which may be null when there are no inputs).
  virtual void Process(float** inputs, float** outputs, int frames) = 0;
  virtual void ProcessDouble(double** inputs, double** outputs, int frames) = 0;
  virtual void StopProcessing() = 0;

  /// The size of the plug-in's editor, or why it has none to show.
  virtual Result<EditorSize> AskEditorSize() = 0;
  /// Opens the editor inside `parent`, a native window of that size (a window handle on Windows,
  /// an X11 window id on Linux). It must be closed before that window goes.
  virtual Status OpenEditor(void* parent) = 0;
  /// Gives the open editor its time to work, as hosts do about every 20 ms.
  virtual void IdleEditor() = 0;
  virtual void CloseEditor() = 0;
};
