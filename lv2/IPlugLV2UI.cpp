/*
 * Shows the effect's editor in a window of the host and keeps its controls and the host's control
 * ports in step. The host starts from Descriptor(): Instantiate has Create build the object and
 * open the window, the callbacks recover the object from its handle, and CleanupCallback deletes
 * it. Host values come in through PortEvent; editor edits go out through mWrite, with the
 * parameter's index as the port number. The scale comes in through SetOptions, and the editor's
 * size goes out through RequestEditorResize, which records what the host accepted.
 */
#include "lv2/IPlugLV2UI.h"

#include <cstring>

#include <lv2/atom/atom.h>

#include "core/IEffectFactory.h"
#include "lv2/ILV2Features.h"
#include "lv2/ILV2Uris.h"

namespace {

// The handle is the pointer Instantiate released, so the cast restores the same type; a null
// handle stays null.
IPlugLV2UI* FromHandle(LV2UI_Handle ui) noexcept { return static_cast<IPlugLV2UI*>(ui); }

// 0 is no valid URID, so it serves as the answer when the host offers no map, and IsScaleFactor
// then matches nothing.
LV2_URID MapUri(const LV2_URID_Map* map, const char* uri) noexcept {
  return map && map->map ? map->map(map->handle, uri) : 0;
}

}  // namespace

// ---- Construction ----

std::unique_ptr<IPlugLV2UI> IPlugLV2UI::Create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                               const LV2_Feature* const* features) noexcept {
  // This feature's data is the parent window itself, not a struct pointing to it; the cast removes
  // the const that feature data carries.
  void* parent = const_cast<void*>(LV2FeatureData(features, LV2_UI__parent));
  if (!write || !parent) return nullptr;
  const auto* touch = static_cast<const LV2UI_Touch*>(LV2FeatureData(features, LV2_UI__touch));
  try {
    // A touch feature without its function is dropped here, so the gesture methods need not test
    // the function again.
    auto ui = std::make_unique<IPlugLV2UI>(EffectIdentity(), write, controller,
                                           touch && touch->touch ? touch : nullptr);
    ui->AttachEffect(CreateEffectModel(*ui));
    // Declared after ui, so an early return releases the lock before ui is destroyed; the
    // destructor takes the lock itself.
    IPluginLockGuard hold(ui->Lock());
    if (!ui->FillPresets("Empty", ui->PresetCount())) return nullptr;
    // The greying of the controls follows from the values, as it does when a plug-in opens.
    ui->NotifyAllParametersChanged();
    if (!ui->OpenWindow(parent, features)) return nullptr;
    return ui;
  } catch (...) {
    // Construction has no failure path but running out of memory.
    return nullptr;
  }
}

IPlugLV2UI::IPlugLV2UI(const IPlugIdentity& identity, LV2UI_Write_Function write, LV2UI_Controller controller,
                       const LV2UI_Touch* touch)
    : IPlugBase(identity), mWrite(write), mController(controller), mTouch(touch) {}

// A UI that Create abandons before its window opened has nothing to close. The guard ends with
// this body, before the members and the base are destroyed.
IPlugLV2UI::~IPlugLV2UI() {
  IPluginLockGuard hold(Lock());
  if (mWindow && Editor()) Editor()->CloseEditorWindow();
}

// The order matters: the URIDs must be mapped before SetOptions can recognise the scale. A size
// the editor reports while taking that scale is passed over by AdoptEditorSize, as mWindow is
// still null; the request after opening covers it.
void* IPlugLV2UI::OpenWindow(void* parent, const LV2_Feature* const* features) {
  IEditorLink* editor = Editor();
  if (!editor || !editor->OpensWindows()) return nullptr;
  const auto* resize = static_cast<const LV2UI_Resize*>(LV2FeatureData(features, LV2_UI__resize));
  mResize = resize && resize->ui_resize ? resize : nullptr;
  const auto* map = static_cast<const LV2_URID_Map*>(LV2FeatureData(features, LV2_URID__map));
  mScaleFactorKey = MapUri(map, LV2_UI__scaleFactor);
  mFloatType = MapUri(map, LV2_ATOM__Float);
  // The window opens at the host's scale.
  const auto* options = static_cast<const LV2_Options_Option*>(LV2FeatureData(features, LV2_OPTIONS__options));
  if (options) SetOptions(options);
  mWindow = editor->OpenEditorWindow(parent);
  // A host that can resize its parent is told the editor's size.
  if (mWindow) RequestEditorResize(editor->Width(), editor->Height());
  return mWindow;
}

// ---- The host's scale and the window's size ----

bool IPlugLV2UI::IsScaleFactor(const LV2_Options_Option& option) const noexcept {
  // The context test turns away options that describe something other than the instance, such as a
  // port.
  return mScaleFactorKey != 0 && option.key == mScaleFactorKey && option.context == LV2_OPTIONS_INSTANCE;
}

// The array ends at key 0. Status values are flags gathered with OR, so a bad option does not stop
// the ones after it: an unknown key followed by a valid scale returns the bad-key flag with the
// scale applied.
uint32_t IPlugLV2UI::SetOptions(const LV2_Options_Option* options) {
  uint32_t status = LV2_OPTIONS_SUCCESS;
  for (const LV2_Options_Option* option = options; option && option->key != 0; ++option) {
    if (!IsScaleFactor(*option)) {
      status |= LV2_OPTIONS_ERR_BAD_KEY;
      continue;
    }
    if (option->type != mFloatType || option->size != sizeof(float) || !option->value) {
      status |= LV2_OPTIONS_ERR_BAD_VALUE;
      continue;
    }
    float scale = 0.f;
    std::memcpy(&scale, option->value, sizeof scale);
    // Keeps the scale the editor answers with, which may differ from the one asked for. Editor()
    // needs no test: OpenWindow made it before calling here, and Create returns no UI for which
    // that failed.
    mScale = static_cast<float>(Editor()->SetContentScale(scale));
  }
  return status;
}

uint32_t IPlugLV2UI::GetOptions(LV2_Options_Option* options) {
  uint32_t status = LV2_OPTIONS_SUCCESS;
  for (LV2_Options_Option* option = options; option && option->key != 0; ++option) {
    if (!IsScaleFactor(*option)) {
      status |= LV2_OPTIONS_ERR_BAD_KEY;
      continue;
    }
    option->size = sizeof mScale;
    option->type = mFloatType;
    // The host receives a pointer into this object, so it holds for the UI's life and shows the
    // values of later SetOptions calls.
    option->value = &mScale;
  }
  return status;
}

bool IPlugLV2UI::RequestEditorResize(int width, int height) {
  // A refused size is not recorded, so AdoptEditorSize can ask for it again the next time it is
  // reported.
  if (!mResize || mResize->ui_resize(mResize->handle, width, height) != 0) return false;
  mHostWindow.Take(width, height);
  return true;
}

void IPlugLV2UI::AdoptEditorSize(int width, int height) {
  if (mWindow && mHostWindow.Differs(width, height)) RequestEditorResize(width, height);
}

// ---- The descriptor ----

const LV2UI_Descriptor& IPlugLV2UI::Descriptor() noexcept {
  // Static, because the host keeps the pointer after the call returns.
  static const LV2UI_Descriptor descriptor{lv2uri::kUserInterface, Instantiate, CleanupCallback, PortEventCallback,
                                           ExtensionData};
  return descriptor;
}

LV2UI_Handle IPlugLV2UI::Instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                                     LV2UI_Controller controller, LV2UI_Widget* widget,
                                     const LV2_Feature* const* features) noexcept {
  std::unique_ptr<IPlugLV2UI> ui = Create(write, controller, features);
  if (!ui) return nullptr;
  // Must come before release(), which empties ui and leaves the host as owner until
  // CleanupCallback.
  if (widget) *widget = ui->mWindow;
  return ui.release();
}

// Takes no lock here, since a guard on the object's own lock would outlive the object; the
// destructor locks for itself. Deleting null does nothing.
void IPlugLV2UI::CleanupCallback(LV2UI_Handle ui) noexcept { delete FromHandle(ui); }

void IPlugLV2UI::PortEventCallback(LV2UI_Handle ui, uint32_t port, uint32_t bufferSize, uint32_t format,
                                   const void* buffer) noexcept {
  IPlugLV2UI* plug = FromHandle(ui);
  if (!plug) return;
  IPluginLockGuard hold(plug->Lock());
  plug->PortEvent(port, bufferSize, format, buffer);
}

const void* IPlugLV2UI::ExtensionData(const char* uri) noexcept {
  static const LV2UI_Idle_Interface idle{IdleCallback};
  static const LV2_Options_Interface options{GetOptionsCallback, SetOptionsCallback};
  if (!uri) return nullptr;
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idle;
  if (std::strcmp(uri, LV2_OPTIONS__interface) == 0) return &options;
  return nullptr;
}

// The options interface is declared for plug-in instances, hence LV2_Handle; the host passes the
// UI's handle, and both types are void pointers.
uint32_t IPlugLV2UI::GetOptionsCallback(LV2_Handle ui, LV2_Options_Option* options) noexcept {
  IPlugLV2UI* plug = FromHandle(ui);
  if (!plug) return LV2_OPTIONS_ERR_UNKNOWN;
  IPluginLockGuard hold(plug->Lock());
  return plug->GetOptions(options);
}

uint32_t IPlugLV2UI::SetOptionsCallback(LV2_Handle ui, const LV2_Options_Option* options) noexcept {
  IPlugLV2UI* plug = FromHandle(ui);
  if (!plug) return LV2_OPTIONS_ERR_UNKNOWN;
  IPluginLockGuard hold(plug->Lock());
  return plug->SetOptions(options);
}

int IPlugLV2UI::IdleCallback(LV2UI_Handle ui) noexcept {
  IPlugLV2UI* plug = FromHandle(ui);
  // A non-zero answer tells the host that the UI is closed and needs no more idle calls.
  if (!plug || !plug->Editor()) return 1;
  plug->Editor()->ServeEditorWindow();
  return 0;
}

// ---- Values both ways ----

void IPlugLV2UI::PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer) {
  if (format != 0 || bufferSize != sizeof(float) || !buffer) return;
  // Parameters take the first ports: with 10 of them, ports 0 to 9 pass and port 10 is ignored.
  if (port >= static_cast<uint32_t>(ParameterCount())) return;
  float value = 0.f;
  std::memcpy(&value, buffer, sizeof value);
  // Goes in as a host value and not through ApplyEditorValue, which would write it back to the
  // port it came from.
  ApplyHostValue(static_cast<int>(port), value, IValueScale::OwnUnits);
}

void IPlugLV2UI::ApplyEditorValue(int index, double normalised) {
  IParameter* parameter = Parameter(index);
  if (!parameter) return;
  // Narrowed once, so that the model and the port hold the same number: a plain value of 0.1
  // becomes the nearest float in both.
  const auto plain = static_cast<float>(parameter->PlainValue(normalised));
  parameter->Assign(plain);
  ParameterChanged(index);
  mWrite(mController, static_cast<uint32_t>(index), sizeof plain, 0, &plain);
}

void IPlugLV2UI::PresetListChanged() {
  for (int index = 0; index < ParameterCount(); ++index) {
    IParameter* parameter = Parameter(index);
    const auto plain = static_cast<float>(parameter->Value());
    parameter->Assign(plain);
    // The write must lie between the two gesture calls for the host to take it as part of the
    // touch.
    BeginParameterEdit(index);
    mWrite(mController, static_cast<uint32_t>(index), sizeof plain, 0, &plain);
    EndParameterEdit(index);
  }
}

void IPlugLV2UI::BeginParameterEdit(int index) {
  // The parameter test keeps an index outside the table from reaching the host as a port number.
  if (mTouch && Parameter(index)) mTouch->touch(mTouch->handle, static_cast<uint32_t>(index), true);
}

void IPlugLV2UI::EndParameterEdit(int index) {
  if (mTouch && Parameter(index)) mTouch->touch(mTouch->handle, static_cast<uint32_t>(index), false);
}
