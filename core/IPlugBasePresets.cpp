// The preset operations of the plugin base and the bank records of the bank chunk.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/IPlugBase.h"
#include "core/ITextCopy.h"
#include "core/ITrace.h"

namespace {
constexpr const char* kDefaultPresetName = "Empty";
constexpr const char* kUserPresetName = "user preset";
// Marks the values a factory preset does not name; never a value of a parameter.
constexpr double kUnnamedValue = 9.999e-08;
}  // namespace

IPresetSlot* IPlugBase::FirstFreePreset() noexcept {
  for (IPresetSlot& slot : mPresets) {
    if (!slot.initialised) return &slot;
  }
  return nullptr;
}

bool IPlugBase::FillPresets(const char* name, int count) {
  for (int i = 0; i < count; ++i) {
    IPresetSlot* slot = FirstFreePreset();
    if (!slot) return true;
    if (!SerializeParams(slot->chunk)) return false;
    slot->initialised = true;
    CopyText(slot->name, name ? name : kDefaultPresetName);
  }
  return true;
}

const char* IPlugBase::PresetName(int index) const noexcept {
  const IPresetSlot* slot = Preset(index);
  return slot ? slot->name : "";
}

int IPlugBase::CountUserPresets() const noexcept {
  int count = 0;
  for (const IPresetSlot& slot : mPresets) {
    if (std::strstr(slot.name, kUserPresetName)) ++count;
  }
  return count;
}

bool IPlugBase::LoadPreset(int index) {
  IPresetSlot* slot = Preset(index);
  if (!slot) return false;
  bool loaded = false;
  if (slot->initialised) {
    loaded = UnserializeParams(slot->chunk, 0) > 0;
  } else {
    // A slot never used takes the current values under a fresh user preset name.
    loaded = SerializeParams(slot->chunk);
    if (loaded) {
      slot->initialised = true;
      std::snprintf(slot->name, sizeof slot->name, "%s %d", kUserPresetName, CountUserPresets() + 1);
    }
  }
  if (loaded) {
    mCurrentPresetIndex = index;
    PresetListChanged();
    RefreshEditorValues();
  }
  return loaded;
}

bool IPlugBase::RenamePreset(int index, const char* name) {
  IPresetSlot* slot = Preset(index);
  if (!slot || !name || name[0] == '\0') return false;
  CopyText(slot->name, name);
  return true;
}

bool IPlugBase::ModifyCurrentPreset(const char* name) {
  IPresetSlot* slot = Preset(mCurrentPresetIndex);
  if (!slot) return false;
  slot->chunk.Clear();
  const bool stored = SerializeParams(slot->chunk);
  if (name && name[0] != '\0') CopyText(slot->name, name);
  ITRACE("%d %s", mCurrentPresetIndex, slot->name);
  return stored;
}

bool IPlugBase::MakePresetFromValues(const char* name, std::initializer_list<IPresetValue> values) {
  IPresetSlot* slot = FirstFreePreset();
  if (!slot) return false;
  std::vector<double> state(mParameters.size(), kUnnamedValue);
  for (const IPresetValue& entry : values) {
    if (entry.index >= 0 && entry.index < ParameterCount()) {
      state[static_cast<std::size_t>(entry.index)] = entry.value;
    }
  }
  for (std::size_t i = 0; i < state.size(); ++i) {
    if (state[i] == kUnnamedValue) state[i] = mParameters[i].Value();
  }
  // Stored as given: the range limits them when the preset is loaded.
  if (!slot->chunk.Reserve(int64_t{slot->chunk.Size()} + int64_t(state.size() * sizeof(double)))) {
    return false;
  }
  for (double value : state) slot->chunk.PutDouble(value);
  slot->initialised = true;
  CopyText(slot->name, name);
  return true;
}

bool IPlugBase::SerializePresets(IChunkBuffer& chunk) {
  for (const IPresetSlot& slot : mPresets) {
    const bool written =
        chunk.PutText(slot.name, static_cast<int>(std::strlen(slot.name))) &&
        chunk.PutByte(slot.initialised ? 1 : 0) &&
        (!slot.initialised || chunk.PutBytes(slot.chunk.Data(), slot.chunk.Size()));
    if (!written) return false;
  }
  ITRACE("%d slots, %d bytes", PresetCount(), chunk.Size());
  return true;
}

int IPlugBase::UnserializePresetRecord(IPresetSlot& slot, const IChunkBuffer& chunk, int position,
                                       std::string& name) {
  // A name that cannot be read leaves the previous slot's name in the text.
  position = chunk.GetText(&name, position);
  CopyText(slot.name, name.c_str());

  const bool wasInitialised = slot.initialised;
  uint8_t flag = 0;
  position = chunk.GetByte(&flag, position);
  if (position >= 0) {
    slot.initialised = flag != 0;
    // Old bytes of a slot marked free would otherwise lie before values a later load appends.
    if (!slot.initialised) slot.chunk.Clear();
  }
  if (slot.initialised) {
    position = UnserializeParams(chunk, position);
    if (position > 0) {
      slot.chunk.Clear();
      SerializeParams(slot.chunk);
    } else {
      // The slot keeps its earlier state; a slot that had none must not claim values it lacks.
      slot.initialised = wasInitialised;
    }
  }
  return position;
}

int IPlugBase::UnserializePresets(const IChunkBuffer& chunk, int position) {
  std::string name;
  for (IPresetSlot& slot : mPresets) {
    if (position < 0) break;
    position = UnserializePresetRecord(slot, chunk, position, name);
  }
  ITRACE("position %d", position);
  LoadPreset(mCurrentPresetIndex);
  return position;
}
