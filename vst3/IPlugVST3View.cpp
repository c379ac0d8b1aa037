/*
 * Places the plug-in's editor in a window the host provides and keeps the two sizes in step.
 * attached claims the editor, opens its window and, where the platform needs it, registers with
 * the host's run loop, whose timer and descriptor callbacks both end in Serve. Detach undoes this
 * in reverse and is reached from removed or the destructor. mHostWindow remembers the size the
 * host is known to have, so the frame is asked for a new one only when the editor's differs. The
 * frame should be set before attached, which looks there first for a run loop.
 */
#include "vst3/IPlugVST3View.h"

#include <cstring>

#include "vst3/IPlugVST3.h"
#include "vst3/Vst3Platform.h"

namespace {

// The run loop an object offers, add-ref'd by the query, or null.
Vst3::IRunLoop* RunLoopOf(Vst3::FUnknown* object) noexcept {
  void* found = nullptr;
  if (!object || object->queryInterface(Vst3::kIRunLoopIid.bytes, &found) != Vst3::kResultOk) return nullptr;
  return static_cast<Vst3::IRunLoop*>(found);
}

}  // namespace

// The reference keeps the plug-in alive for as long as the view exists, even if the host lets go
// of it first.
IPlugVST3View::IPlugVST3View(IPlugVST3& plug) noexcept : mPlug(plug) { mPlug.addRef(); }

IPlugVST3View::~IPlugVST3View() {
  // Detaching comes first because it still uses the plug-in; the plug-in's reference goes last, as
  // it may be the final one.
  Detach();
  if (mFrame) mFrame->release();
  mPlug.release();
}

Vst3::tresult IPlugVST3View::queryInterface(const uint8_t* iid, void** obj) noexcept {
  if (!obj) return Vst3::kInvalidArgument;
  void* found = nullptr;
  if (Vst3::SameUid(iid, Vst3::kFUnknownIid) || Vst3::SameUid(iid, Vst3::kIPlugViewIid)) {
    // Each base has its own address within the object, so the pointer is cast to the requested
    // interface before it becomes void*; passing this directly would give the wrong table of
    // functions for some of them.
    found = static_cast<Vst3::IPlugView*>(this);
  } else if (Vst3::SameUid(iid, Vst3::kIPlugViewContentScaleSupportIid)) {
    found = static_cast<Vst3::IPlugViewContentScaleSupport*>(this);
  } else if (Vst3::SameUid(iid, Vst3::kITimerHandlerIid)) {
    found = static_cast<Vst3::ITimerHandler*>(this);
  } else if (Vst3::SameUid(iid, Vst3::kIEventHandlerIid)) {
    found = static_cast<Vst3::IEventHandler*>(this);
  }
  *obj = found;
  if (!found) return Vst3::kNoInterface;
  addRef();
  return Vst3::kResultOk;
}

uint32_t IPlugVST3View::addRef() noexcept { return mReferences.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t IPlugVST3View::release() noexcept {
  // Release ordering publishes this thread's writes and acquire ordering lets the last holder see
  // the others' before deleting. The count is kept in a local because the member is gone after the
  // delete.
  const uint32_t left = mReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

Vst3::tresult IPlugVST3View::isPlatformTypeSupported(const char* type) noexcept {
  return type && std::strcmp(type, NativeViewType()) == 0 ? Vst3::kResultTrue : Vst3::kResultFalse;
}

Vst3::tresult IPlugVST3View::attached(void* parent, const char* type) noexcept {
  if (!parent) return Vst3::kInvalidArgument;
  if (mAttached || isPlatformTypeSupported(type) != Vst3::kResultTrue) return Vst3::kResultFalse;
  // From here on a failure must hand the editor back through ViewGone, as the branch below does.
  if (!mPlug.ClaimEditor(this)) return Vst3::kResultFalse;
  {
    IPluginLockGuard hold(mPlug.Lock());
    IEditorLink* editor = mPlug.WindowedEditor();
    // The host sized its window from getSize.
    if (editor) mHostWindow.Take(editor->Width(), editor->Height());
    if (!editor || !editor->OpenEditorWindow(parent)) {
      mPlug.ViewGone(this);
      return Vst3::kResultFalse;
    }
    mPlug.EditorOpened();
  }
  // Set before serving starts, since Serve and RequestFrameSize do nothing while it is false. The
  // lock was dropped at the end of the block above; EditorDescriptor takes it again for itself.
  mAttached = true;
  StartServing();
  // A size the editor took while its window opened (the monitor's scale) is asked of the frame.
  IPluginLockGuard hold(mPlug.Lock());
  EditorSizeChanged();
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3View::removed() noexcept {
  if (!mAttached) return Vst3::kResultFalse;
  Detach();
  return Vst3::kResultOk;
}

void IPlugVST3View::Detach() noexcept {
  // Makes a second call harmless, such as the destructor's after removed.
  if (!mAttached) return;
  // Callbacks stop before the window closes, so that no timer serves a window that is already
  // gone.
  StopServing();
  {
    IPluginLockGuard hold(mPlug.Lock());
    if (IEditorLink* editor = mPlug.WindowedEditor()) editor->CloseEditorWindow();
  }
  mPlug.ViewGone(this);
  mAttached = false;
}

void IPlugVST3View::StartServing() noexcept {
  if (!ServedFromRunLoop()) return;
  mRunLoop = RunLoopOf(mFrame);
  // A frame without a run loop, or no frame at all, falls back to the host's context.
  if (!mRunLoop) mRunLoop = RunLoopOf(mPlug.HostContext());
  if (!mRunLoop) return;
  if (mRunLoop->registerTimer(this, kServeMilliseconds) != Vst3::kResultOk) {
    // Gives back the reference the query took and clears mRunLoop.
    StopServing();
    return;
  }
  const int descriptor = EditorDescriptor();
  // A missing descriptor (negative) or a refused registration is tolerated: the timer alone still
  // serves the editor. The flag records whether there is a handler to unregister.
  mWatchingDescriptor = descriptor >= 0 && mRunLoop->registerEventHandler(this, descriptor) == Vst3::kResultOk;
}

int IPlugVST3View::EditorDescriptor() noexcept {
  IPluginLockGuard hold(mPlug.Lock());
  const IEditorLink* editor = mPlug.WindowedEditor();
  return editor ? editor->EditorConnectionDescriptor() : -1;
}

void IPlugVST3View::StopServing() noexcept {
  if (!mRunLoop) return;
  if (mWatchingDescriptor) mRunLoop->unregisterEventHandler(this);
  mWatchingDescriptor = false;
  mRunLoop->unregisterTimer(this);
  mRunLoop->release();
  mRunLoop = nullptr;
}

void IPlugVST3View::onTimer() noexcept { Serve(); }

void IPlugVST3View::onFDIsSet(int) noexcept { Serve(); }

void IPlugVST3View::Serve() noexcept {
  if (!mAttached) return;
  if (IEditorLink* editor = mPlug.WindowedEditor()) editor->ServeEditorWindow();
  mPlug.ReportProgramLoads();
}

Vst3::ViewRect IPlugVST3View::EditorRect() noexcept {
  IEditorLink* editor = mPlug.WindowedEditor();
  return editor ? Vst3::ViewRect{0, 0, editor->Width(), editor->Height()} : Vst3::ViewRect{};
}

Vst3::tresult IPlugVST3View::getSize(Vst3::ViewRect* size) noexcept {
  if (!size) return Vst3::kInvalidArgument;
  *size = EditorRect();
  return Vst3::kResultOk;
}

// The host's window takes the size; the editor's own size follows its scale, not the window, so
// the size is noted, and accepted whatever it is: a host answering a resize asks for it.
Vst3::tresult IPlugVST3View::onSize(Vst3::ViewRect* newSize) noexcept {
  if (!newSize) return Vst3::kInvalidArgument;
  // The size comes from the edges, as the rectangle need not start at zero: 10, 20, 410, 320 is
  // 400 by 300.
  mHostWindow.Take(newSize->right - newSize->left, newSize->bottom - newSize->top);
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3View::setContentScaleFactor(float factor) noexcept {
  IPluginLockGuard hold(mPlug.Lock());
  IEditorLink* editor = mPlug.WindowedEditor();
  if (!editor) return Vst3::kResultFalse;
  editor->SetContentScale(factor);
  return Vst3::kResultTrue;
}

bool IPlugVST3View::RequestFrameSize(int width, int height) noexcept {
  if (!mAttached || !mFrame) return false;
  Vst3::ViewRect wanted{0, 0, width, height};
  if (mFrame->resizeView(this, &wanted) != Vst3::kResultTrue) return false;
  // Noted only after the frame agrees; a refused size still counts as different and is asked for
  // again at the next change.
  mHostWindow.Take(width, height);
  return true;
}

void IPlugVST3View::EditorSizeChanged() noexcept {
  const Vst3::ViewRect editorRect = EditorRect();
  // EditorRect starts at 0, 0, so right and bottom are the width and height. An unchanged size is
  // not requested.
  if (mHostWindow.Differs(editorRect.right, editorRect.bottom)) RequestFrameSize(editorRect.right, editorRect.bottom);
}

Vst3::tresult IPlugVST3View::checkSizeConstraint(Vst3::ViewRect* rect) noexcept {
  if (!rect) return Vst3::kInvalidArgument;
  // The editor has one size only.
  *rect = EditorRect();
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3View::canResize() noexcept { return Vst3::kResultFalse; }

Vst3::tresult IPlugVST3View::setFrame(Vst3::IPlugFrame* frame) noexcept {
  // The new frame is referenced before the old one is released, so setting the same frame again
  // cannot drop its count to zero in between. Null just lets go of the old one.
  if (frame) frame->addRef();
  if (mFrame) mFrame->release();
  mFrame = frame;
  return Vst3::kResultOk;
}

// The editor takes its input from its own window; keys stay the host's, so its shortcuts work.
Vst3::tresult IPlugVST3View::onWheel(float) noexcept { return Vst3::kResultFalse; }
Vst3::tresult IPlugVST3View::onKeyDown(Vst3::char16, int16_t, int16_t) noexcept { return Vst3::kResultFalse; }
Vst3::tresult IPlugVST3View::onKeyUp(Vst3::char16, int16_t, int16_t) noexcept { return Vst3::kResultFalse; }
Vst3::tresult IPlugVST3View::onFocus(Vst3::TBool) noexcept { return Vst3::kResultOk; }
