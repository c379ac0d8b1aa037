#pragma once

#include <atomic>
#include <cstdint>

#include "core/IHostWindowSize.h"
#include "vst3/Vst3Abi.h"

class IPlugVST3;

/// The editor as a VST 3 view: the editor's window opened inside the host's window (a child of the
/// HWND on Windows, an X11 child window on Linux), of the editor's size at the scale it draws at:
/// the host's content scale, or the user's choice, which the view asks of the frame. On Linux the
/// host's run loop (asked of the frame the host gives, else of the host context) serves the window
/// with a timer, since VST 3 hosts there call no idle function.
///
/// The view holds a reference to its plug-in, so the plug-in outlives it; releasing the view's last
/// reference while it is attached closes the window first. The run loop also watches the editor's
/// display connection where the editor tells it, so that input is served as it arrives. Threads: the host's user-interface
/// thread for every call; the plugin lock is taken around the calls into the editor that need it.
class IPlugVST3View final : public Vst3::IPlugView,
                            public Vst3::IPlugViewContentScaleSupport,
                            public Vst3::ITimerHandler,
                            public Vst3::IEventHandler {
public:
  /// How often the run loop serves the editor on Linux: the editor redraws at most 120 times a second.
  static constexpr uint64_t kServeMilliseconds = 8;

  explicit IPlugVST3View(IPlugVST3& plug) noexcept;
  IPlugVST3View(const IPlugVST3View&) = delete;
  IPlugVST3View& operator=(const IPlugVST3View&) = delete;

  Vst3::tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) noexcept override;
  uint32_t VST3_CALL addRef() noexcept override;
  uint32_t VST3_CALL release() noexcept override;

  Vst3::tresult VST3_CALL isPlatformTypeSupported(const char* type) noexcept override;
  /// kInvalidArgument for a null parent, kResultFalse for another window type, when attached
  /// already, when another view of the plug-in shows the editor, or when no window could be made.
  Vst3::tresult VST3_CALL attached(void* parent, const char* type) noexcept override;
  /// kResultFalse when not attached.
  Vst3::tresult VST3_CALL removed() noexcept override;
  Vst3::tresult VST3_CALL onWheel(float distance) noexcept override;
  Vst3::tresult VST3_CALL onKeyDown(Vst3::char16 key, int16_t keyCode, int16_t modifiers) noexcept override;
  Vst3::tresult VST3_CALL onKeyUp(Vst3::char16 key, int16_t keyCode, int16_t modifiers) noexcept override;
  Vst3::tresult VST3_CALL getSize(Vst3::ViewRect* size) noexcept override;
  Vst3::tresult VST3_CALL onSize(Vst3::ViewRect* newSize) noexcept override;
  Vst3::tresult VST3_CALL onFocus(Vst3::TBool state) noexcept override;
  Vst3::tresult VST3_CALL setFrame(Vst3::IPlugFrame* frame) noexcept override;
  Vst3::tresult VST3_CALL canResize() noexcept override;
  Vst3::tresult VST3_CALL checkSizeConstraint(Vst3::ViewRect* rect) noexcept override;

  /// The host's scale for the editor, taken as the editor's nearest (kResultTrue). While attached,
  /// a size that changed with it is asked of the frame (see EditorSizeChanged).
  Vst3::tresult VST3_CALL setContentScaleFactor(float factor) noexcept override;

  /// Asks the frame to give the view this size: true when the host resized it. False while not
  /// attached or without a frame. Plugin lock not held.
  bool RequestFrameSize(int width, int height) noexcept;
  /// The editor took another size: while attached, the frame is asked for it unless the host's
  /// window has that size already. Plugin lock held.
  void EditorSizeChanged() noexcept;

  /// The run loop's tick: the editor's periodic work, then any program change the host has not
  /// been told of.
  void VST3_CALL onTimer() noexcept override;
  /// The run loop found the editor's display connection readable: the same work as a tick.
  void VST3_CALL onFDIsSet(int fd) noexcept override;

private:
  ~IPlugVST3View();
  void StartServing() noexcept;
  void StopServing() noexcept;
  void Detach() noexcept;
  void Serve() noexcept;
  /// The editor's display connection, for the run loop to watch, or -1 while the editor does not
  /// tell it (the timer alone serves the window then).
  int EditorDescriptor() noexcept;
  Vst3::ViewRect EditorRect() noexcept;

  std::atomic<uint32_t> mReferences{1};
  IPlugVST3& mPlug;
  Vst3::IPlugFrame* mFrame = nullptr;
  Vst3::IRunLoop* mRunLoop = nullptr;
  bool mAttached = false;
  bool mWatchingDescriptor = false;
  IHostWindowSize mHostWindow;
};
