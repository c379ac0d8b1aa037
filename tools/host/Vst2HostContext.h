#pragma once
// The host side of the VST 2 host callback: what this host answers when a plug-in asks about it,
// its transport and its settings. One context serves one effect instance.

#include <string>

#include "HostSettings.h"
#include "vst/VstAbi.h"

class Vst2HostContext final {
 public:
  static constexpr const char* kVendorName = "Veskaro";
  static constexpr const char* kProductName = "Tavro Host";
  /// Our own version, as a decimal number like the plug-ins' (1.0.0).
  static constexpr VstInt32 kVendorVersion = 10000;

  Vst2HostContext(const HostSettings& settings, std::string pluginFolder);
  Vst2HostContext(const Vst2HostContext&) = delete;
  Vst2HostContext& operator=(const Vst2HostContext&) = delete;
  ~Vst2HostContext();

  /// The callback handed to the plug-in's entry point. Any thread; never throws.
  static VstIntPtr VSTCALLBACK Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                        void* ptr, float opt) noexcept;

  /// Makes this context answer the calls a plug-in makes while its entry point runs, before the
  /// host knows its effect record. Cleared by `Adopt` or the destructor.
  void ExpectConstruction();
  /// Binds this context to the effect record the entry point returned.
  void Adopt(AEffect* effect);

  const HostSettings& Settings() const { return mSettings; }

  /// Transport: rewinds to the start and starts playing.
  void StartTransport();
  /// Transport: moves on by the frames just processed.
  void AdvanceTransport(int frames);
  /// While set, the plug-in is told it runs offline (inside the process calls of a render).
  void SetRendering(bool rendering) { mRendering = rendering; }

 private:
  VstIntPtr Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) noexcept;
  VstTimeInfo* CurrentTime();
  static VstIntPtr CanDo(const char* capability);

  HostSettings mSettings;
  std::string mPluginFolder;
  double mSamplePosition = 0.0;
  bool mTransportChanged = true;
  bool mRendering = false;
  VstTimeInfo mTime{};
};
