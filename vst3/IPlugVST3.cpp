#include "vst3/IPlugVST3.h"

#include <memory>
#include <new>

#include "core/IChunkBuffer.h"
#include "core/IEffectFactory.h"
#include "core/IStateBlob.h"
#include "vst3/IPlugVST3View.h"
#include "vst3/Vst3Stream.h"
#include "vst3/Vst3Text.h"

namespace {

constexpr char kBypassExtra[] = "bypass";

// The host object of the factory (IPluginFactory3::setHostContext), add-ref'd while kept.
Vst3::FUnknown* gFactoryContext = nullptr;

// Keeps an add-ref'd reference to a host object in slot, releasing the one it held.
template <typename Interface>
void Keep(Interface*& slot, Interface* object) noexcept {
  if (object) object->addRef();
  if (slot) slot->release();
  slot = object;
}

}  // namespace

IPlugVST3::IPlugVST3(const IPlugIdentity& identity) : IPlugBase(identity) {
  ConnectInputs(0, InputCount(), true);
  ConnectOutputs(0, OutputCount(), true);
  mHostInputs32.resize(InputCount());
  mHostOutputs32.resize(OutputCount());
  mHostInputs64.resize(InputCount());
  mHostOutputs64.resize(OutputCount());
  mDry.resize(InputCount());
}

IPlugVST3::~IPlugVST3() {
  Keep(mHandler, static_cast<Vst3::IComponentHandler*>(nullptr));
  Keep(mHostContext, static_cast<Vst3::FUnknown*>(nullptr));
}

IPlugVST3* IPlugVST3::Create() noexcept {
  try {
    std::unique_ptr<IPlugVST3, void (*)(IPlugVST3*)> plug(new IPlugVST3(EffectIdentity()),
                                                           [](IPlugVST3* p) { p->release(); });
    plug->AttachEffect(CreateEffect(*plug));
    // Whatever the effect's own presets left free is filled with its defaults, as the VST 2
    // build does, so every one of the 128 programs has a name and values.
    if (!plug->FillPresets("Empty", plug->PresetCount())) return nullptr;
    return plug.release();
  } catch (...) {
    return nullptr;
  }
}

void IPlugVST3::SetFactoryContext(Vst3::FUnknown* context) noexcept { Keep(gFactoryContext, context); }

// ---- FUnknown ----

Vst3::tresult IPlugVST3::queryInterface(const uint8_t* iid, void** obj) noexcept {
  if (!obj) return Vst3::kInvalidArgument;
  void* found = nullptr;
  if (Vst3::SameUid(iid, Vst3::kFUnknownIid) || Vst3::SameUid(iid, Vst3::kIPluginBaseIid) ||
      Vst3::SameUid(iid, Vst3::kIComponentIid)) {
    found = static_cast<Vst3::IComponent*>(this);
  } else if (Vst3::SameUid(iid, Vst3::kIAudioProcessorIid)) {
    found = static_cast<Vst3::IAudioProcessor*>(this);
  } else if (Vst3::SameUid(iid, Vst3::kIProcessContextRequirementsIid)) {
    found = static_cast<Vst3::IProcessContextRequirements*>(this);
  } else if (Vst3::SameUid(iid, Vst3::kIEditControllerIid)) {
    found = static_cast<Vst3::IEditController*>(this);
  } else if (Vst3::SameUid(iid, Vst3::kIEditController2Iid)) {
    found = static_cast<Vst3::IEditController2*>(this);
  } else if (Vst3::SameUid(iid, Vst3::kIUnitInfoIid)) {
    found = static_cast<Vst3::IUnitInfo*>(this);
  }
  *obj = found;
  if (!found) return Vst3::kNoInterface;
  addRef();
  return Vst3::kResultOk;
}

uint32_t IPlugVST3::addRef() noexcept { return mReferences.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t IPlugVST3::release() noexcept {
  const uint32_t left = mReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

// ---- IPluginBase ----

Vst3::tresult IPlugVST3::initialize(Vst3::FUnknown* context) noexcept {
  IPluginLockGuard hold(Lock());
  // Hosts that know the component is the controller call this once; others call it once per role.
  if (mInitialized) return Vst3::kResultOk;
  Keep(mHostContext, context ? context : gFactoryContext);
  mInitialized = true;
  // As the VST 2 build does when the host opens it: the effect and the editor's greying follow
  // every value from the start.
  NotifyAllParametersChanged();
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3::terminate() noexcept {
  IPluginLockGuard hold(Lock());
  mActive = false;
  mProcessing = false;
  Keep(mHandler, static_cast<Vst3::IComponentHandler*>(nullptr));
  Keep(mHostContext, static_cast<Vst3::FUnknown*>(nullptr));
  mInitialized = false;
  return Vst3::kResultOk;
}

// ---- IComponent: buses ----

Vst3::tresult IPlugVST3::getControllerClassId(uint8_t*) noexcept {
  // The component is its own controller: there is no second class.
  return Vst3::kNotImplemented;
}

Vst3::tresult IPlugVST3::setIoMode(int32_t) noexcept { return Vst3::kResultOk; }

int32_t IPlugVST3::getBusCount(int32_t type, int32_t dir) noexcept {
  if (type != Vst3::kAudio) return 0;
  return dir == Vst3::kInput || dir == Vst3::kOutput ? 1 : 0;
}

Vst3::tresult IPlugVST3::getBusInfo(int32_t type, int32_t dir, int32_t index, Vst3::BusInfo* bus) noexcept {
  if (!bus || type != Vst3::kAudio || index != 0) return Vst3::kInvalidArgument;
  if (dir != Vst3::kInput && dir != Vst3::kOutput) return Vst3::kInvalidArgument;
  *bus = Vst3::BusInfo{};
  bus->mediaType = Vst3::kAudio;
  bus->direction = dir;
  bus->channelCount = dir == Vst3::kInput ? InputCount() : OutputCount();
  CopyUtf16(bus->name, dir == Vst3::kInput ? "Stereo In" : "Stereo Out");
  bus->busType = Vst3::kMain;
  bus->flags = Vst3::kDefaultActive;
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3::getRoutingInfo(Vst3::RoutingInfo*, Vst3::RoutingInfo*) noexcept {
  return Vst3::kNotImplemented;
}

Vst3::tresult IPlugVST3::activateBus(int32_t type, int32_t dir, int32_t index, Vst3::TBool state) noexcept {
  if (type != Vst3::kAudio || index != 0) return Vst3::kInvalidArgument;
  IPluginLockGuard hold(Lock());
  if (dir == Vst3::kInput) {
    mInputBusActive = state != 0;
  } else if (dir == Vst3::kOutput) {
    mOutputBusActive = state != 0;
  } else {
    return Vst3::kInvalidArgument;
  }
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3::setActive(Vst3::TBool state) noexcept {
  IPluginLockGuard hold(Lock());
  if (!mInitialized || BlockSize() <= 0) return Vst3::kNotInitialized;
  const bool active = state != 0;
  if (active == mActive) return Vst3::kResultOk;
  mActive = active;
  if (!active) mProcessing = false;
  ActivationChanged(active);
  // Switching on starts from empty delay lines; allocating is allowed here, on the host's
  // user-interface thread.
  RestartProcessing();
  mBypassMix = mBypassTarget;
  return Vst3::kResultOk;
}

// ---- IComponent: state (both roles) ----

Vst3::tresult IPlugVST3::getState(Vst3::IBStream* state) noexcept {
  if (!state) return Vst3::kInvalidArgument;
  IChunkBuffer chunk;
  {
    IPluginLockGuard hold(Lock());
    IStateBlob blob;
    try {
      blob.SetExtra(kBypassExtra, mBypassTarget);
    } catch (const std::bad_alloc&) {
      return Vst3::kOutOfMemory;
    }
    if (!blob.Write(*this, chunk)) return Vst3::kOutOfMemory;
  }
  return WriteChunkToStream(chunk, *state) ? Vst3::kResultOk : Vst3::kResultFalse;
}

Vst3::tresult IPlugVST3::setState(Vst3::IBStream* state) noexcept {
  if (!state) return Vst3::kInvalidArgument;
  return ReadState(state);
}

Vst3::tresult IPlugVST3::setComponentState(Vst3::IBStream* state) noexcept {
  // The component already holds the state the host restored into it; the controller is the same
  // object, so it follows already. A host that hands the controller a state without restoring the
  // component first gets it restored here.
  if (!state) return Vst3::kInvalidArgument;
  return ReadState(state);
}

Vst3::tresult IPlugVST3::ReadState(Vst3::IBStream* stream) {
  IChunkBuffer chunk;
  if (!ReadStateFromStream(*stream, chunk)) return Vst3::kResultFalse;
  IPluginLockGuard hold(Lock());
  try {
    IStateBlob blob;
    if (!blob.Read(*this, chunk)) return Vst3::kResultFalse;
    double bypass = 0.0;
    SetBypass(blob.Extra(kBypassExtra, &bypass) ? bypass : 0.0);
  } catch (const std::bad_alloc&) {
    return Vst3::kOutOfMemory;
  }
  return Vst3::kResultOk;
}

// ---- Calls into the host ----

void IPlugVST3::BeginParameterEdit(int index) {
  if (mHandler) mHandler->beginEdit(static_cast<Vst3::ParamID>(index));
}

void IPlugVST3::ReportParameterValue(int index, double normalised) {
  if (mHandler) mHandler->performEdit(static_cast<Vst3::ParamID>(index), normalised);
}

void IPlugVST3::EndParameterEdit(int index) {
  if (mHandler) mHandler->endEdit(static_cast<Vst3::ParamID>(index));
}

void IPlugVST3::NotifyHost(int32_t flags) noexcept {
  Vst3::IComponentHandler* handler = nullptr;
  {
    IPluginLockGuard hold(Lock());
    Keep(handler, mHandler);
  }
  if (!handler) return;
  handler->restartComponent(flags);
  handler->release();
}

void IPlugVST3::RequestDisplayUpdate() { NotifyHost(Vst3::kParamValuesChanged); }

void IPlugVST3::ReportProgramLoads() noexcept {
  if (mProgramLoadedInAudio.exchange(false)) NotifyHost(Vst3::kParamValuesChanged);
}

IEditorLink* IPlugVST3::WindowedEditor() noexcept {
  IEditorLink* editor = Editor();
  return editor && editor->OpensWindows() ? editor : nullptr;
}

bool IPlugVST3::ClaimEditor(IPlugVST3View* view) noexcept {
  IPluginLockGuard hold(Lock());
  if (mView && mView != view) return false;
  mView = view;
  return true;
}

void IPlugVST3::ViewGone(IPlugVST3View* view) noexcept {
  IPluginLockGuard hold(Lock());
  if (mView == view) mView = nullptr;
}

bool IPlugVST3::RequestEditorResize(int width, int height) {
  IPlugVST3View* view = nullptr;
  {
    IPluginLockGuard hold(Lock());
    view = mView;
  }
  // The view is the user-interface thread's, as this call is: it cannot go while the call runs.
  return view && view->RequestFrameSize(width, height);
}

void IPlugVST3::AdoptEditorSize(int, int) {
  if (mView) mView->EditorSizeChanged();
}
