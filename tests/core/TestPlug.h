#pragma once

// A plugin built like the delay effect (identity, 22 parameters, 128 preset slots, "2-2"), with
// the hooks recorded, so the core can be tested the way the adapter and the effect use it.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "core/IPlugBase.h"

namespace testplug {

constexpr int32_t FourCharacters(const char (&code)[5]) {
  return (int32_t{code[0]} << 24) | (int32_t{code[1]} << 16) | (int32_t{code[2]} << 8) | int32_t{code[3]};
}

inline IPlugIdentity DelayIdentity(const char* channels = "2-2") {
  return IPlugIdentity{"Tavro Delay", "",   "Veskaro", FourCharacters("VorD"), FourCharacters("Vora"),
                       0x10000,       channels, 22,        128};
}

struct ParamRow {
  const char* name;
  IParameterKind kind;
  double def, min, max, step, shape;
  const char* label;
};

// A function-local constant: the table below is built while the program loads, and an inline
// variable computed at run time is not reliably ready before it (clang ran it later).
inline double Pi() {
  static const double pi = 2.0 * std::acos(0.0);
  return pi;
}

inline const ParamRow kParams[] = {
    {"Delay time", IParameterKind::Unset, 0.2, 0.001, 2, 0.01, 2, ""},
    {"LFO amount", IParameterKind::Unset, 0, 0, 0.5, 0.01, 2, ""},
    {"LFO frequency", IParameterKind::Unset, 2, 0.1, 10, 0.01, 1, "hz"},
    {"Drift amount", IParameterKind::Unset, 0.001, 0, 0.05, 0.01, 2, ""},
    {"Drift speed", IParameterKind::Unset, 1, 0.1, 10, 0.01, 2, ""},
    {"Tempo sync delay time", IParameterKind::Enumerated, 0, 0, 19, 1, 1, ""},
    {"Feedback amount", IParameterKind::Unset, 0.5, -1, 1, 0.01, 1, ""},
    {"Stereo offset", IParameterKind::Unset, 0, -0.5, 0.5, 0.01, 1, ""},
    {"Pan mode", IParameterKind::Enumerated, 0, 0, 2, 1, 1, ""},
    {"Panning", IParameterKind::Unset, 0, -Pi() / 2, Pi() / 2, 0.01, 1, ""},
    {"Ducking amount", IParameterKind::Unset, 0, 0, 10, 0.01, 1, ""},
    {"Ducking attack", IParameterKind::Unset, 10, 0.1, 100, 0.01, 2, ""},
    {"Ducking release", IParameterKind::Unset, 10, 0.1, 100, 0.01, 2, ""},
    {"Filter mode", IParameterKind::Enumerated, 0, 0, 3, 1, 1, ""},
    {"Low pass cutoff", IParameterKind::Unset, 0.75, 0.01, 1, 0.01, 1, ""},
    {"High pass cutoff", IParameterKind::Unset, 0.001, 0.001, 0.99, 0.01, 2, ""},
    {"Drive amount", IParameterKind::Unset, 0.1, 0, 10, 0.01, 2, ""},
    {"Drive mix", IParameterKind::Unset, 1, 0, 1, 0.01, 1, ""},
    {"Drive filter cutoff", IParameterKind::Unset, 1, 0.01, 1, 0.01, 1, ""},
    {"Drive iterations", IParameterKind::Integer, 1, 1, 16, 1, 1, ""},
    {"Dry volume", IParameterKind::Unset, 1, 0, 2, 0.01, 1, ""},
    {"Wet volume", IParameterKind::Unset, 0.5, 0, 2, 0.01, 1, ""},
};
static_assert(std::size(kParams) == 22);

constexpr int kPanMode = 8;
constexpr int kDuckingAttack = 11;
constexpr int kFilterMode = 13;

inline void DeclareParameters(IPlugBase& plug) {
  for (int i = 0; i < static_cast<int>(std::size(kParams)); ++i) {
    const ParamRow& row = kParams[i];
    IParameter* parameter = plug.Parameter(i);
    if (row.kind != IParameterKind::Unset) parameter->SetKind(row.kind);
    parameter->Define(row.name, row.label, row.def, row.min, row.max, row.step, row.shape);
  }
  IParameter* pan = plug.Parameter(kPanMode);
  pan->AddValueText(0, "Static");
  pan->AddValueText(2, "Circular");
  pan->AddValueText(1, "Ping pong");
  IParameter* filter = plug.Parameter(kFilterMode);
  filter->AddValueText(0, "1 pole");
  filter->AddValueText(1, "2 pole");
  filter->AddValueText(2, "4 pole");
  filter->AddValueText(3, "State variable");
}

/// The plugin with its parameters declared; channels and block size as the base leaves them.
class TestPlug : public IPlugBase {
public:
  explicit TestPlug(const char* channels = "2-2") : IPlugBase(DelayIdentity(channels)) {
    DeclareParameters(*this);
  }

  /// What the adapter's constructor does: every channel connected, 1024-frame blocks.
  void PrepareLikeAdapter() {
    ConnectInputs(0, InputCount(), true);
    ConnectOutputs(0, OutputCount(), true);
    SetBlockSize(1024);
  }

  void ParameterChanged(int index) override {
    IPlugBase::ParameterChanged(index);
    changed.push_back(index);
  }
  void ReportParameterValue(int index, double normalised) override {
    reported.emplace_back(index, normalised);
  }
  bool SendMidiToHost(const IMidiMessage& message) override {
    sentMidi.push_back(message);
    return true;
  }
  void PresetListChanged() override { ++presetListChanges; }

  using IPlugBase::SetBlockSize;

  std::vector<int> changed;
  std::vector<std::pair<int, double>> reported;
  std::vector<IMidiMessage> sentMidi;
  int presetListChanges = 0;
};

/// An editor that records what the plugin shows on it.
class RecordingEditor : public IEditorLink {
public:
  struct Shown {
    int index;
    double value;
    bool normalised;
    double valueBefore;  ///< the parameter's value in its own units when shown (with a plugin given)
  };

  /// destroyedWith: when set, the editor notes the shown parameter's value at each showing and, at
  /// its destruction, how many parameters the plugin still had, to show the order of destruction.
  explicit RecordingEditor(const IPlugBase* destroyedWith = nullptr, int* parametersAtDestruction = nullptr)
      : mPlug(destroyedWith), mParametersAtDestruction(parametersAtDestruction) {}
  ~RecordingEditor() override {
    if (mPlug && mParametersAtDestruction) *mParametersAtDestruction = mPlug->ParameterCount();
  }

  void ShowParameterValue(int index, double value, bool normalised) override {
    const IParameter* parameter = mPlug ? mPlug->Parameter(index) : nullptr;
    shown.push_back({index, value, normalised, parameter ? parameter->Value() : 0.0});
  }
  int Width() const override { return 736; }
  int Height() const override { return 512; }
  bool OpensWindows() const override { return opensWindows; }
  void* OpenEditorWindow(void* parentWindow) override {
    openedIn.push_back(parentWindow);
    return opensWindows ? &window : nullptr;
  }
  void CloseEditorWindow() override { ++closed; }

  std::vector<Shown> shown;
  bool opensWindows = true;
  std::vector<void*> openedIn;  ///< the parent window of every opening
  int closed = 0;
  int window = 0;  ///< its address stands for the window

private:
  const IPlugBase* mPlug;
  int* mParametersAtDestruction;
};

}  // namespace testplug
