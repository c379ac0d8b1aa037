// The edit controller's side of the adapter: parameter descriptions, values and texts, the
// program list, and the view.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "vst3/IPlugVST3.h"
#include "vst3/IPlugVST3View.h"
#include "vst3/Vst3Text.h"

namespace {

constexpr char kRootUnitName[] = "Root";
constexpr char kProgramListName[] = "Programs";
constexpr char kProgramParameterName[] = "Program";
constexpr char kBypassParameterName[] = "Bypass";

// The effect's parameter index an ID stands for, or -1 for IDs beyond every index.
int IndexOf(Vst3::ParamID id) noexcept { return id <= INT32_MAX ? static_cast<int>(id) : -1; }

// The parameters after the effect's, in the order getParameterInfo lists them.
enum ExtraParameter { kProgramPosition = 0, kBypassPosition = 1, kExtraParameterCount = 2 };

}  // namespace

// Inverse of the index / last that getParamNormalized reports. With 128 programs last is 127, so
// 0.5 gives 63.5 and rounds to program 64, and 64 / 127 comes back as 64. Rounding rather than
// truncating keeps that round trip exact. The finite check comes first because a clamp lets NaN
// through, and lround has no defined result for it.
int IPlugVST3::ProgramFor(double normalised) const noexcept {
  const int last = PresetCount() - 1;
  if (last <= 0 || !std::isfinite(normalised)) return 0;
  return static_cast<int>(std::lround(std::clamp(normalised, 0.0, 1.0) * last));
}

// Refuses an index without a slot before anything is stored, so a failed request leaves the
// current program untouched.
bool IPlugVST3::LoadProgram(int index) {
  if (!Preset(index)) return false;
  // The host keeps no copy of each program's values: the edits made to the current one stay in
  // its slot (and in the state blob), as the VST 2 build keeps them.
  ModifyCurrentPreset(nullptr);
  // Has to follow the store above: the load replaces the values that the store saves.
  return LoadPreset(index);
}

// Moves only the target. mBypassMix stays where it is, so the change is heard as a crossfade;
// setActive is what makes the two equal at once. Exactly 0.5 counts as on, the same threshold as
// in the text and plain conversions below, and NaN compares false and gives off.
void IPlugVST3::SetBypass(double normalised) noexcept { mBypassTarget = normalised >= 0.5 ? 1.0 : 0.0; }

// ---- Parameters ----

int32_t IPlugVST3::getParameterCount() noexcept { return ParameterCount() + kExtraParameterCount; }

// paramIndex is a position in the list, not an ID. With 22 effect parameters, positions 0 to 21
// are theirs and equal their IDs, 22 is the program parameter (ID 1000) and 23 is bypass (ID
// 1001).
Vst3::tresult IPlugVST3::getParameterInfo(int32_t paramIndex, Vst3::ParameterInfo* info) noexcept {
  if (!info) return Vst3::kInvalidArgument;
  IPluginLockGuard hold(Lock());
  *info = Vst3::ParameterInfo{};
  info->unitId = Vst3::kRootUnitId;
  if (const IParameter* parameter = Parameter(paramIndex)) {
    info->id = static_cast<Vst3::ParamID>(paramIndex);
    CopyUtf16(info->title, parameter->Name());
    CopyUtf16(info->shortTitle, parameter->Name());
    CopyUtf16(info->units, parameter->Label());
    info->stepCount = parameter->StepCount();
    info->defaultNormalizedValue = std::clamp(parameter->Normalise(parameter->Default()), 0.0, 1.0);
    info->flags = parameter->IsAutomatable() ? Vst3::kCanAutomate : 0;
    // Both conditions are needed: a whole-numbered parameter without value texts stays a plain
    // stepped one.
    if (parameter->IsWholeNumbered() && parameter->ValueTextCount() > 0) info->flags |= Vst3::kIsList;
    return Vst3::kResultOk;
  }
  switch (paramIndex - ParameterCount()) {
    case kProgramPosition:
      info->id = kProgramId;
      CopyUtf16(info->title, kProgramParameterName);
      CopyUtf16(info->shortTitle, kProgramParameterName);
      // A step count is one less than the number of values: 128 programs give 127 steps. The lower
      // bound avoids -1 when there are no programs.
      info->stepCount = std::max(PresetCount() - 1, 0);
      // Unlike bypass, the program parameter is not offered for automation.
      info->flags = Vst3::kIsProgramChange | Vst3::kIsList;
      return Vst3::kResultOk;
    case kBypassPosition:
      info->id = kBypassId;
      CopyUtf16(info->title, kBypassParameterName);
      CopyUtf16(info->shortTitle, kBypassParameterName);
      info->stepCount = 1;
      info->flags = Vst3::kIsBypass | Vst3::kCanAutomate;
      return Vst3::kResultOk;
    // The unit ID was written before the position was known, so the record is cleared again on
    // failure.
    default:
      *info = Vst3::ParameterInfo{};
      return Vst3::kInvalidArgument;
  }
}

Vst3::tresult IPlugVST3::getParamStringByValue(Vst3::ParamID id, Vst3::ParamValue valueNormalized,
                                               Vst3::char16* string) noexcept {
  if (!string) return Vst3::kInvalidArgument;
  IPluginLockGuard hold(Lock());
  char text[IParameter::kFormatSize] = {};
  // The effect's parameters are looked up first, here and in the methods below. The program and
  // bypass IDs are reached only while the effect has no parameter at index 1000 or 1001.
  if (const IParameter* parameter = Parameter(IndexOf(id))) {
    parameter->FormatValue(parameter->PlainValue(valueNormalized), false, text, true);
  } else if (id == kProgramId) {
    // The name is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    std::snprintf(text, sizeof text, "%s", PresetName(ProgramFor(valueNormalized)));
  } else if (id == kBypassId) {
    std::snprintf(text, sizeof text, "%s", valueNormalized >= 0.5 ? "On" : "Off");
  } else {
    return Vst3::kInvalidArgument;
  }
  CopyUtf16(string, 128, text);
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3::getParamValueByString(Vst3::ParamID id, Vst3::char16* string,
                                               Vst3::ParamValue* valueNormalized) noexcept {
  if (!string || !valueNormalized) return Vst3::kInvalidArgument;
  char text[256];
  CopyUtf8(text, sizeof text, string);
  IPluginLockGuard hold(Lock());
  if (const IParameter* parameter = Parameter(IndexOf(id))) {
    double plain = 0.0;
    // Text that cannot be read leaves the caller's value untouched. A number outside the range is
    // accepted and moved to the nearer end.
    if (!parameter->ValueFromText(text, &plain)) return Vst3::kResultFalse;
    *valueNormalized = parameter->Normalise(std::clamp(plain, parameter->Min(), parameter->Max()));
    return Vst3::kResultOk;
  }
  if (id == kProgramId) {
    // Names must match exactly, and when several programs share one, the lowest slot wins. A match
    // at slot 2 of 128 gives 2 / 127, about 0.0157.
    for (int i = 0; i < PresetCount(); ++i) {
      if (std::strcmp(PresetName(i), text) != 0) continue;
      *valueNormalized = PresetCount() > 1 ? static_cast<double>(i) / (PresetCount() - 1) : 0.0;
      return Vst3::kResultOk;
    }
    return Vst3::kResultFalse;
  }
  if (id == kBypassId) {
    // Accepts just the two spellings that getParamStringByValue writes, case included.
    if (std::strcmp(text, "On") != 0 && std::strcmp(text, "Off") != 0) return Vst3::kResultFalse;
    *valueNormalized = std::strcmp(text, "On") == 0 ? 1.0 : 0.0;
    return Vst3::kResultOk;
  }
  return Vst3::kInvalidArgument;
}

Vst3::ParamValue IPlugVST3::normalizedParamToPlain(Vst3::ParamID id, Vst3::ParamValue valueNormalized) noexcept {
  IPluginLockGuard hold(Lock());
  if (const IParameter* parameter = Parameter(IndexOf(id))) {
    return parameter->PlainValue(valueNormalized);
  }
  if (id == kProgramId) return ProgramFor(valueNormalized);
  if (id == kBypassId) return valueNormalized >= 0.5 ? 1.0 : 0.0;
  return 0.0;
}

Vst3::ParamValue IPlugVST3::plainParamToNormalized(Vst3::ParamID id, Vst3::ParamValue plainValue) noexcept {
  IPluginLockGuard hold(Lock());
  if (const IParameter* parameter = Parameter(IndexOf(id))) {
    // A clamp would pass NaN on, so the parameter's present value is answered instead. Infinities
    // need no such case: they clamp to an end of the range.
    if (std::isnan(plainValue)) return parameter->NormalisedValue();
    return parameter->Normalise(std::clamp(plainValue, parameter->Min(), parameter->Max()));
  }
  // At least 1, because it is the divisor below.
  const int last = std::max(PresetCount() - 1, 1);
  // With 128 programs, 63.4 rounds to 63 and gives 63 / 127, about 0.496, which ProgramFor turns
  // back into 63.
  if (id == kProgramId) return std::clamp(std::round(plainValue), 0.0, static_cast<double>(last)) / last;
  if (id == kBypassId) return plainValue >= 0.5 ? 1.0 : 0.0;
  return 0.0;
}

Vst3::ParamValue IPlugVST3::getParamNormalized(Vst3::ParamID id) noexcept {
  IPluginLockGuard hold(Lock());
  if (const IParameter* parameter = Parameter(IndexOf(id))) {
    return parameter->NormalisedValue();
  }
  if (id == kProgramId) {
    return PresetCount() > 1 ? static_cast<double>(CurrentPresetIndex()) / (PresetCount() - 1) : 0.0;
  }
  // The switch itself, not the position of the fade, so the host reads back 0 or 1 even in the
  // middle of a crossfade.
  if (id == kBypassId) return mBypassTarget;
  return 0.0;
}

Vst3::tresult IPlugVST3::setParamNormalized(Vst3::ParamID id, Vst3::ParamValue value) noexcept {
  if (!std::isfinite(value)) return Vst3::kInvalidArgument;
  // Carries the result out of the locked block: NotifyHost takes the lock itself and calls the
  // host after releasing it.
  bool programLoaded = false;
  {
    IPluginLockGuard hold(Lock());
    if (const int index = IndexOf(id); Parameter(index)) {
      ApplyHostValue(index, std::clamp(value, 0.0, 1.0), IValueScale::Normalised);
    } else if (id == kProgramId) {
      const int program = ProgramFor(value);
      // Selecting the current program again does nothing, so a host that echoes the value back
      // causes neither a second load nor another notification.
      if (program != CurrentPresetIndex()) programLoaded = LoadProgram(program);
    } else if (id == kBypassId) {
      SetBypass(value);
    } else {
      return Vst3::kInvalidArgument;
    }
  }
  // The editor shows the program's values already; the host reads them again.
  if (programLoaded) NotifyHost(Vst3::kParamValuesChanged);
  // Also passes on program loads made by the audio thread, which leaves them as a flag for a call
  // like this one to report.
  ReportProgramLoads();
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3::setComponentHandler(Vst3::IComponentHandler* handler) noexcept {
  IPluginLockGuard hold(Lock());
  // The new reference is taken before the old one is released, so setting the handler already held
  // cannot drop its last reference. Null just lets go of the old one.
  if (handler) handler->addRef();
  if (mHandler) mHandler->release();
  mHandler = handler;
  return Vst3::kResultOk;
}

Vst3::IPlugView* IPlugVST3::createView(const char* name) noexcept {
  if (!name || std::strcmp(name, Vst3::kEditorViewName) != 0) return nullptr;
  // Without a window layer there is nothing to attach, and null tells the host that there is no
  // view.
  if (!WindowedEditor()) return nullptr;
  try {
    return new IPlugVST3View(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// ---- IEditController2 ----

Vst3::tresult IPlugVST3::setKnobMode(int32_t) noexcept { return Vst3::kResultFalse; }
Vst3::tresult IPlugVST3::openHelp(Vst3::TBool) noexcept { return Vst3::kResultFalse; }
Vst3::tresult IPlugVST3::openAboutBox(Vst3::TBool) noexcept { return Vst3::kResultFalse; }

// ---- IUnitInfo: one root unit with the program list ----

int32_t IPlugVST3::getUnitCount() noexcept { return 1; }

Vst3::tresult IPlugVST3::getUnitInfo(int32_t unitIndex, Vst3::UnitInfo* info) noexcept {
  if (!info || unitIndex != 0) return Vst3::kInvalidArgument;
  *info = Vst3::UnitInfo{};
  info->id = Vst3::kRootUnitId;
  info->parentUnitId = Vst3::kNoParentUnitId;
  CopyUtf16(info->name, kRootUnitName);
  // Ties the root unit to the list that getProgramListInfo describes; getProgramName accepts no
  // other list ID.
  info->programListId = kProgramListId;
  return Vst3::kResultOk;
}

int32_t IPlugVST3::getProgramListCount() noexcept { return 1; }

Vst3::tresult IPlugVST3::getProgramListInfo(int32_t listIndex, Vst3::ProgramListInfo* info) noexcept {
  if (!info || listIndex != 0) return Vst3::kInvalidArgument;
  *info = Vst3::ProgramListInfo{};
  info->id = kProgramListId;
  CopyUtf16(info->name, kProgramListName);
  IPluginLockGuard hold(Lock());
  // One more than the step count of the program parameter, so each step has a name in the list.
  info->programCount = PresetCount();
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3::getProgramName(int32_t listId, int32_t programIndex, Vst3::char16* name) noexcept {
  if (!name || listId != kProgramListId) return Vst3::kInvalidArgument;
  IPluginLockGuard hold(Lock());
  if (!Preset(programIndex)) return Vst3::kInvalidArgument;
  CopyUtf16(name, 128, PresetName(programIndex));
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3::getProgramInfo(int32_t, int32_t, const char*, Vst3::char16*) noexcept {
  return Vst3::kResultFalse;
}

Vst3::tresult IPlugVST3::hasProgramPitchNames(int32_t, int32_t) noexcept { return Vst3::kResultFalse; }

Vst3::tresult IPlugVST3::getProgramPitchName(int32_t, int32_t, int16_t, Vst3::char16*) noexcept {
  return Vst3::kResultFalse;
}

int32_t IPlugVST3::getSelectedUnit() noexcept { return Vst3::kRootUnitId; }

Vst3::tresult IPlugVST3::selectUnit(int32_t unitId) noexcept {
  // Nothing is stored: with a single unit the selection cannot change.
  return unitId == Vst3::kRootUnitId ? Vst3::kResultOk : Vst3::kInvalidArgument;
}

Vst3::tresult IPlugVST3::getUnitByBus(int32_t, int32_t, int32_t, int32_t, int32_t*) noexcept {
  return Vst3::kResultFalse;
}

Vst3::tresult IPlugVST3::setUnitProgramData(int32_t, int32_t, Vst3::IBStream*) noexcept {
  return Vst3::kNotImplemented;
}
