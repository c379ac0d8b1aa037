#pragma once

#include <atomic>
#include <cstdint>

#include "vst3/Vst3Abi.h"

/// The module's one factory: the class of the audio component (which is its own controller) and
/// the names hosts list it by. It lives as long as the module (static storage); the reference
/// count is kept for hosts that check it but never frees it. User-interface thread.
class IPlugVST3Factory final : public Vst3::IPluginFactory3 {
public:
  static constexpr char kCategory[] = "Fx|Delay";
  static constexpr char kSdkVersion[] = "VST 3.7.14";

  /// The factory with one more reference, the caller's.
  static IPlugVST3Factory* Shared() noexcept;

  Vst3::tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) noexcept override;
  uint32_t VST3_CALL addRef() noexcept override;
  uint32_t VST3_CALL release() noexcept override;

  Vst3::tresult VST3_CALL getFactoryInfo(Vst3::PFactoryInfo* info) noexcept override;
  int32_t VST3_CALL countClasses() noexcept override;
  Vst3::tresult VST3_CALL getClassInfo(int32_t index, Vst3::PClassInfo* info) noexcept override;
  /// Makes a plug-in for the component's class ID and hands out the interface asked for; the
  /// caller then holds its one reference. kNoInterface (and null) for another class or an
  /// interface the plug-in does not have, kOutOfMemory when it could not be made.
  Vst3::tresult VST3_CALL createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) noexcept override;
  Vst3::tresult VST3_CALL getClassInfo2(int32_t index, Vst3::PClassInfo2* info) noexcept override;
  Vst3::tresult VST3_CALL getClassInfoUnicode(int32_t index, Vst3::PClassInfoW* info) noexcept override;
  Vst3::tresult VST3_CALL setHostContext(Vst3::FUnknown* context) noexcept override;

private:
  IPlugVST3Factory() = default;
  std::atomic<uint32_t> mReferences{0};
};
