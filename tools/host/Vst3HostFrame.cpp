/*
 * Gives a view one object that is both its frame and its run loop, and calls back what the view
 * registers there. Registration stores bare pointers without taking a reference, so a handler must
 * be unregistered before it is destroyed. Serve does all the calling, ready descriptors first and
 * then timers.
 */
#include "Vst3HostFrame.h"

#include <algorithm>

#include "Vst3HostPlatform.h"

void Vst3HostFrame::Serve() {
  // Copies: a call may register or unregister handlers.
  for (const auto& [handler, descriptor] : std::vector(mHandlers)) {
    if (Vst3DescriptorReady(descriptor)) handler->onFDIsSet(descriptor);
  }
  for (Vst3::ITimerHandler* timer : std::vector(mTimers)) timer->onTimer();
}

Vst3::tresult Vst3HostFrame::queryInterface(const uint8_t* iid, void** obj) noexcept {
  if (!obj) return Vst3::kInvalidArgument;
  *obj = nullptr;
  // The casts matter because each base has its own place in the object and the pointer leaves as
  // void*. FUnknown is answered through IPlugFrame, so asking for it gives the same pointer each
  // time.
  if (Vst3::SameUid(iid, Vst3::kFUnknownIid) || Vst3::SameUid(iid, Vst3::kIPlugFrameIid)) {
    *obj = static_cast<Vst3::IPlugFrame*>(this);
  } else if (Vst3::SameUid(iid, Vst3::kIRunLoopIid)) {
    *obj = static_cast<Vst3::IRunLoop*>(this);
  } else {
    return Vst3::kNoInterface;
  }
  addRef();
  return Vst3::kResultOk;
}

Vst3::tresult Vst3HostFrame::resizeView(Vst3::IPlugView*, Vst3::ViewRect*) noexcept { return Vst3::kResultFalse; }

Vst3::tresult Vst3HostFrame::registerEventHandler(Vst3::IEventHandler* handler, int fd) noexcept {
  if (!handler) return Vst3::kInvalidArgument;
  mHandlers.emplace_back(handler, fd);
  return Vst3::kResultOk;
}

Vst3::tresult Vst3HostFrame::unregisterEventHandler(Vst3::IEventHandler* handler) noexcept {
  // Takes out the first match only, so a handler registered for two descriptors needs two calls.
  const auto found = std::find_if(mHandlers.begin(), mHandlers.end(), [&](const auto& h) { return h.first == handler; });
  if (found == mHandlers.end()) return Vst3::kInvalidArgument;
  mHandlers.erase(found);
  return Vst3::kResultOk;
}

// The editor window idles about every 20 ms; every timer is called at that pace, whatever its period.
Vst3::tresult Vst3HostFrame::registerTimer(Vst3::ITimerHandler* handler, uint64_t) noexcept {
  if (!handler) return Vst3::kInvalidArgument;
  mTimers.push_back(handler);
  return Vst3::kResultOk;
}

Vst3::tresult Vst3HostFrame::unregisterTimer(Vst3::ITimerHandler* handler) noexcept {
  const auto found = std::find(mTimers.begin(), mTimers.end(), handler);
  if (found == mTimers.end()) return Vst3::kInvalidArgument;
  mTimers.erase(found);
  return Vst3::kResultOk;
}
