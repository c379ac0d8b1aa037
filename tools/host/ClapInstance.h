#pragma once
// One CLAP plug-in instance, reached only through its plug-in record and extensions as any host
// does. Parameters are the plug-in's by their index in its list, their values carried in its own
// units and shown to the commands normalised over each range. CLAP has no program list: the
// programs are the presets the plug-in holds and loads by their index (the preset-load extension),
// counted once per file by trying the indexes in turn (ClapModule); the interface names none of
// them. The state is the one stream of bytes the state extension saves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ClapHostContext.h"
#include "PluginInstance.h"
#include "Result.h"
#include "clap/ClapAbi.h"

class ClapInstance final : public PluginInstance {
 public:
  /// Makes the factory's first plug-in, initialises it and learns its parameters and ports; it
  /// holds presetCount presets (LoadEveryPreset on an instance of its own).
  static Result<std::unique_ptr<ClapInstance>> Create(const clap_plugin_factory& factory, const HostSettings& settings,
                                                      const std::string& path, int presetCount);
  /// Closes the editor and the processing still open, then destroys the plug-in.
  ~ClapInstance() override;

  const clap_plugin& Plugin() const { return *mPlugin; }
  /// The plug-in's table of an extension, or null when it does not offer it.
  template <class Table>
  const Table* Extension(const char* id) const {
    return static_cast<const Table*>(mPlugin->get_extension(mPlugin, id));
  }
  /// The main ports' information, or null for a side the plug-in has no port on.
  const clap_audio_port_info* InputPort() const { return mInput.channel_count ? &mInput : nullptr; }
  const clap_audio_port_info* OutputPort() const { return mOutput.channel_count ? &mOutput : nullptr; }

  std::string Name() override;
  /// The descriptor, the ports, latency and tail, and the extensions the plug-in offers.
  PluginFacts Facts() override;

  int ParameterCount() const override { return static_cast<int>(mParameters.size()); }
  std::string ParameterName(int index) override { return mParameters[static_cast<std::size_t>(index)].name; }
  /// CLAP gives no unit apart from the display, which carries it.
  std::string ParameterLabel(int) override { return ""; }
  std::string ParameterDisplay(int index) override;
  /// The value within the parameter's range, 0 at its smallest, 1 at its largest.
  double Parameter(int index) override;
  void SetParameter(int index, double normalised) override;
  bool SetParameterFromText(int index, const std::string& text) override;
  /// Loads the presets by index in turn until one fails, and tells how many loaded. A plug-in is
  /// not the same after that as a fresh one (its echoes' state may keep what a preset set), so
  /// the count is taken on an instance made for it alone.
  int LoadEveryPreset();
  /// The parameter's default in its own units, and the plug-in's display of it.
  double DefaultValue(int index) const { return mParameters[static_cast<std::size_t>(index)].initial; }
  std::string DisplayOf(int index, double plain);

  int ProgramCount() const override { return mPresetCount; }
  /// The preset last loaded by this host; 0 before any, as the plug-in starts with its first.
  int CurrentProgram() override { return mCurrentPreset; }
  /// Loads the plug-in's preset of that index.
  void SelectProgram(int index) override;
  /// "preset N": the interface gives the presets no names.
  std::string ProgramName(int index) override { return "preset " + std::to_string(index); }

  /// The state as the state extension saves it; every scope is the whole state.
  std::vector<std::uint8_t> SavePreset(PresetScope scope) override;
  /// Hands a saved state to the plug-in, which checks it is its own.
  Status LoadPreset(std::span<const std::uint8_t> file) override;

  const HostSettings& Settings() const override { return mHost->Settings(); }
  int InputCount() const override { return static_cast<int>(mInput.channel_count); }
  int OutputCount() const override { return static_cast<int>(mOutput.channel_count); }
  /// 64-bit audio needs both main ports to support it.
  Status CanProcess(bool doublePrecision) override;
  /// Activates the plug-in at the settings' rate for blocks of up to the settings' size and starts
  /// its processing, the transport at the start and playing.
  void StartProcessing(bool doublePrecision) override;
  void Process(float** inputs, float** outputs, int frames) override;
  void ProcessDouble(double** inputs, double** outputs, int frames) override;
  void StopProcessing() override;

  /// Creates the editor embedded in a window of the platform's own interface and asks its size.
  Result<EditorSize> AskEditorSize() override;
  Status OpenEditor(void* parent) override;
  /// The plug-in's timers, which serve its editor.
  void IdleEditor() override { mHost->FireTimers(mPlugin); }
  void CloseEditor() override;

 private:
  struct ParameterEntry {
    clap_id id;
    std::string name;
    double minimum, maximum, initial;
  };

  ClapInstance(const clap_plugin* plugin, std::unique_ptr<ClapHostContext> host);
  void LearnPorts();
  void LearnParameters();
  /// Asks the plug-in to load its preset of that index (its load key is the index in decimal).
  bool LoadPresetAt(int index);
  double PlainValue(int index);
  double Normalised(int index, double plain) const;
  /// Sets a value in the plug-in's units through flush, as hosts do while not processing.
  void SetPlainValue(int index, double plain);
  template <class Sample>
  void ProcessBlock(Sample** inputs, Sample** outputs, int frames);

  const clap_plugin* mPlugin;
  std::unique_ptr<ClapHostContext> mHost;
  const clap_plugin_params* mParams = nullptr;
  std::vector<ParameterEntry> mParameters;
  clap_audio_port_info mInput{}, mOutput{};
  int mPresetCount = 0;
  int mCurrentPreset = 0;
  bool mActive = false;
  bool mProcessing = false;
  bool mGuiCreated = false;
};
