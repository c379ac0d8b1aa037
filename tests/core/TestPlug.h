#pragma once

// A made-up plugin for testing the core the way the adapter and an effect use it: the delay's
// identity (channels "2-2", 128 preset slots), 22 parameters from a table of its own, and its
// hooks recorded. The table is not the effect's and follows none of it: each row is there for
// what the tests of the core, of the adapter (tests/vst) and of the Windows editor (tests/editor/
// win) check with it. It has 22 rows because those tests run through the identity, which
// announces 22 parameters, and their golden chunks and bank records hold 22 values.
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

// The rows the tests name.
constexpr int kCurved = 0;        ///< the first value of every state
constexpr int kLabelled = 2;
constexpr int kLongName = 5;
constexpr int kChoice = 8;        ///< three display texts, added out of order
constexpr int kRaisedFloor = 11;  ///< the first value that a state cut after 11 values lacks
constexpr int kFourChoices = 13;
constexpr int kWhole = 19;
constexpr int kLast = 21;         ///< the last value of every state

inline const ParamRow kParams[] = {
    // Curved (shape 2): a default of 0.2 is 0.3155 normalised, shows as "0.20", and its bytes
    // open every golden state; the huge values of a normalised 1e20 show with 41 digits.
    {"Curved", IParameterKind::Unset, 0.2, 0.001, 2, 0.01, 2, ""},
    {"Low top", IParameterKind::Unset, 0, 0, 0.5, 0.01, 2, ""},        // a stored 1e300 gives 0.5
    {"Labelled", IParameterKind::Unset, 2, 0.1, 10, 0.01, 1, "hz"},   // -infinity gives 0.1
    {"Zero floor", IParameterKind::Unset, 0.001, 0, 0.05, 0.01, 2, ""},  // a missing value gives 0
    {"Plain 4", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"A long parameter name", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"Plain 6", IParameterKind::Unset, 0.5, -1, 1, 0.01, 1, ""},     // takes a negative value
    {"Plain 7", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"Choice", IParameterKind::Enumerated, 0, 0, 2, 1, 1, ""},
    {"Plain 9", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"Plain 10", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"Raised floor", IParameterKind::Unset, 10, 0.1, 100, 0.01, 2, ""},  // a missing value gives 0.1
    {"Plain 12", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"Four choices", IParameterKind::Enumerated, 0, 0, 3, 1, 1, ""},
    {"Plain 14", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"Plain 15", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"Plain 16", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"Plain 17", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"Plain 18", IParameterKind::Unset, 0.5, 0, 1, 0.01, 1, ""},
    {"Whole", IParameterKind::Integer, 1, 1, 16, 1, 1, ""},
    {"Up to two", IParameterKind::Unset, 1, 0, 2, 0.01, 1, ""},       // a stored 5 loads as 2
    {"Last", IParameterKind::Unset, 0.5, 0, 2, 0.01, 1, ""},          // normalised 1 is 2
};
static_assert(std::size(kParams) == 22);

/// A display text of an enumerated row.
struct ChoiceText {
  int value;
  const char* text;
};
/// kChoice's texts in the order they are added, which is the order menus list them in.
inline constexpr ChoiceText kChoiceTexts[] = {{0, "Red"}, {2, "Blue"}, {1, "Green"}};
inline constexpr ChoiceText kFourChoiceTexts[] = {{0, "North"}, {1, "East"}, {2, "South"}, {3, "West"}};

inline void DeclareParameters(IPlugBase& plug) {
  for (int i = 0; i < static_cast<int>(std::size(kParams)); ++i) {
    const ParamRow& row = kParams[i];
    IParameter* parameter = plug.Parameter(i);
    if (row.kind != IParameterKind::Unset) parameter->SetKind(row.kind);
    parameter->Define(row.name, row.label, row.def, row.min, row.max, row.step, row.shape);
  }
  for (const ChoiceText& choice : kChoiceTexts) plug.Parameter(kChoice)->AddValueText(choice.value, choice.text);
  for (const ChoiceText& choice : kFourChoiceTexts) plug.Parameter(kFourChoices)->AddValueText(choice.value, choice.text);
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
