#pragma once
// The frame the host gives a VST 3 view, with the run loop that Linux plug-ins expect from it: the
// timers and descriptors a view registers are served from the editor window's idle calls, on the
// host's one thread. The frame lives as long as the instance; it is counted, never deleted by a
// release.

#include <atomic>
#include <utility>
#include <vector>

#include "vst3/Vst3Abi.h"

class Vst3HostFrame final : public Vst3::IPlugFrame, public Vst3::IRunLoop {
 public:
  /// Calls every registered timer once and every handler whose descriptor has something to read,
  /// as a host's loop does when they are due. Handlers may unregister themselves meanwhile.
  void Serve();

  Vst3::tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) noexcept override;
  uint32_t VST3_CALL addRef() noexcept override { return ++mReferences; }
  uint32_t VST3_CALL release() noexcept override { return --mReferences; }

  /// The host's window keeps the size it has: the editor asks for one size only.
  Vst3::tresult VST3_CALL resizeView(Vst3::IPlugView* view, Vst3::ViewRect* newSize) noexcept override;

  Vst3::tresult VST3_CALL registerEventHandler(Vst3::IEventHandler* handler, int fd) noexcept override;
  Vst3::tresult VST3_CALL unregisterEventHandler(Vst3::IEventHandler* handler) noexcept override;
  Vst3::tresult VST3_CALL registerTimer(Vst3::ITimerHandler* handler, uint64_t milliseconds) noexcept override;
  Vst3::tresult VST3_CALL unregisterTimer(Vst3::ITimerHandler* handler) noexcept override;

 private:
  std::atomic<uint32_t> mReferences{1};
  std::vector<Vst3::ITimerHandler*> mTimers;
  std::vector<std::pair<Vst3::IEventHandler*, int>> mHandlers;
};
