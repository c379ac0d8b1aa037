#include "lv2/IPlugLV2UI.h"

#include <cstring>

#include "core/IEffectFactory.h"
#include "lv2/ILV2Features.h"
#include "lv2/ILV2Uris.h"

namespace {

IPlugLV2UI* FromHandle(LV2UI_Handle ui) noexcept { return static_cast<IPlugLV2UI*>(ui); }

}  // namespace

// ---- Construction ----

std::unique_ptr<IPlugLV2UI> IPlugLV2UI::Create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                               const LV2_Feature* const* features) noexcept {
  void* parent = const_cast<void*>(LV2FeatureData(features, LV2_UI__parent));
  if (!write || !parent) return nullptr;
  const auto* touch = static_cast<const LV2UI_Touch*>(LV2FeatureData(features, LV2_UI__touch));
  try {
    auto ui = std::make_unique<IPlugLV2UI>(EffectIdentity(), write, controller,
                                           touch && touch->touch ? touch : nullptr);
    ui->AttachEffect(CreateEffectModel(*ui));
    IPluginLockGuard hold(ui->Lock());
    if (!ui->FillPresets("Empty", ui->PresetCount())) return nullptr;
    // The greying of the controls follows from the values, as it does when a plug-in opens.
    ui->NotifyAllParametersChanged();
    if (!ui->OpenWindow(parent)) return nullptr;
    // A host that can resize its parent is told the editor's size.
    const auto* resize = static_cast<const LV2UI_Resize*>(LV2FeatureData(features, LV2_UI__resize));
    if (resize && resize->ui_resize) resize->ui_resize(resize->handle, ui->Editor()->Width(), ui->Editor()->Height());
    return ui;
  } catch (...) {
    // Construction has no failure path but running out of memory.
    return nullptr;
  }
}

IPlugLV2UI::IPlugLV2UI(const IPlugIdentity& identity, LV2UI_Write_Function write, LV2UI_Controller controller,
                       const LV2UI_Touch* touch)
    : IPlugBase(identity), mWrite(write), mController(controller), mTouch(touch) {}

IPlugLV2UI::~IPlugLV2UI() {
  IPluginLockGuard hold(Lock());
  if (mWindow && Editor()) Editor()->CloseEditorWindow();
}

void* IPlugLV2UI::OpenWindow(void* parent) {
  IEditorLink* editor = Editor();
  if (!editor || !editor->OpensWindows()) return nullptr;
  mWindow = editor->OpenEditorWindow(parent);
  return mWindow;
}

// ---- The descriptor ----

const LV2UI_Descriptor& IPlugLV2UI::Descriptor() noexcept {
  static const LV2UI_Descriptor descriptor{lv2uri::kUserInterface, Instantiate, CleanupCallback, PortEventCallback,
                                           ExtensionData};
  return descriptor;
}

LV2UI_Handle IPlugLV2UI::Instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                                     LV2UI_Controller controller, LV2UI_Widget* widget,
                                     const LV2_Feature* const* features) noexcept {
  std::unique_ptr<IPlugLV2UI> ui = Create(write, controller, features);
  if (!ui) return nullptr;
  if (widget) *widget = ui->mWindow;
  return ui.release();
}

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
  return uri && std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idle : nullptr;
}

int IPlugLV2UI::IdleCallback(LV2UI_Handle ui) noexcept {
  IPlugLV2UI* plug = FromHandle(ui);
  if (!plug || !plug->Editor()) return 1;
  plug->Editor()->ServeEditorWindow();
  return 0;
}

// ---- Values both ways ----

void IPlugLV2UI::PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer) {
  if (format != 0 || bufferSize != sizeof(float) || !buffer) return;
  if (port >= static_cast<uint32_t>(ParameterCount())) return;
  float value = 0.f;
  std::memcpy(&value, buffer, sizeof value);
  ApplyHostValue(static_cast<int>(port), value, IValueScale::OwnUnits);
}

void IPlugLV2UI::ApplyEditorValue(int index, double normalised) {
  IParameter* parameter = Parameter(index);
  if (!parameter) return;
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
    BeginParameterEdit(index);
    mWrite(mController, static_cast<uint32_t>(index), sizeof plain, 0, &plain);
    EndParameterEdit(index);
  }
}

void IPlugLV2UI::BeginParameterEdit(int index) {
  if (mTouch && Parameter(index)) mTouch->touch(mTouch->handle, static_cast<uint32_t>(index), true);
}

void IPlugLV2UI::EndParameterEdit(int index) {
  if (mTouch && Parameter(index)) mTouch->touch(mTouch->handle, static_cast<uint32_t>(index), false);
}
