#pragma once
// What the VST 2 editor-scale tests share: the host's content scale request, the editor's sizes as
// the host reads and is asked them, and an instance of the built library with a recording host of
// its own.
#include <vector>

#include "PluginModule.h"
#include "TestHost.h"
#include "vst/VstAbi.h"

namespace vsttest {

/// effVendorSpecific's index and value for the host's content scale (in opt): 'PreS', 'AeCs'.
constexpr VstInt32 kScaleIndex = 0x50726553;
constexpr VstIntPtr kScaleValue = 0x41654373;

struct Size {
  int width, height;
  bool operator==(const Size&) const = default;
};

/// The size of the edit rectangle the plug-in gives, or {0, 0} without one.
inline Size EditRectOf(AEffect* effect) {
  ERect* rect = nullptr;
  if (effect->dispatcher(effect, effEditGetRect, 0, 0, &rect, 0.f) != 1 || !rect) return {0, 0};
  return {rect->right - rect->left, rect->bottom - rect->top};
}

/// Every size the plug-in asked its host's window to take (audioMasterSizeWindow), in order.
inline std::vector<Size> SizeWindowCalls(const TestHost& host) {
  std::vector<Size> sizes;
  for (const HostCall& call : host.Calls()) {
    if (call.opcode == audioMasterSizeWindow) sizes.push_back({call.index, static_cast<int>(call.value)});
  }
  return sizes;
}

/// The middle of the scale menu's plate in the editor's header, at scale 1, and the menu's item
/// of 150 %.
constexpr int kScalePlateX = 596;
constexpr int kScalePlateY = 20;
constexpr int kOneAndAHalfItem = 1;

/// What the host answers when the user chooses 150 %, and the size the editor has then.
struct ChoiceCase {
  const char* name;
  VstIntPtr answer;
  Size size;
};
constexpr ChoiceCase kChoiceCases[] = {{"the host resizes", 1, {1104, 768}}, {"the host refuses", 0, {736, 512}}};

/// One instance at a time of the built library, opened (effOpen) with its host's calls forgotten
/// first, and closed with its editor.
class ScaledInstance {
public:
  /// The host resizes its window when asked, unless a test changes host.sizeWindowAnswer.
  explicit ScaledInstance(const PluginModule& module) : mModule(module) { host.sizeWindowAnswer = 1; }
  ~ScaledInstance() {
    if (effect) Close();
  }
  ScaledInstance(const ScaledInstance&) = delete;
  ScaledInstance& operator=(const ScaledInstance&) = delete;

  /// False when the library gives no instance.
  bool Make() {
    host.ForgetCalls();
    TestHost::Construction building(host);
    effect = mModule.Entry("VSTPluginMain")(&TestHost::Callback);
    if (!effect) return false;
    host.Adopt(effect);
    Dispatch(effOpen);
    return true;
  }
  void Close() {
    Dispatch(effEditClose);
    Dispatch(effClose);
    effect = nullptr;
  }
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }
  VstIntPtr SayScale(float scale) { return Dispatch(effVendorSpecific, kScaleIndex, kScaleValue, nullptr, scale); }
  Size EditRect() { return EditRectOf(effect); }
  std::vector<Size> SizeWindowCalls() const { return vsttest::SizeWindowCalls(host); }

  TestHost host;
  AEffect* effect = nullptr;

private:
  const PluginModule& mModule;
};

}  // namespace vsttest
