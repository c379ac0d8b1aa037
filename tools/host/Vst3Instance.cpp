/*
 * Drives one audio effect through its component, processor, controller and optional unit
 * interfaces. Create makes and initialises the component, then connects the interfaces before it
 * reads buses, parameters and programs, because those readers use the pointers that Connect
 * stores. Audio runs between StartProcessing and StopProcessing, and ProcessBlock moves a sample
 * counter that serves as the transport. The editor has an order of its own: AskEditorSize creates
 * the view, OpenEditor attaches it and CloseEditor lets it go. The destructor closes whatever is
 * still open.
 */
#include "Vst3Instance.h"

#include <cmath>
#include <algorithm>
#include <initializer_list>

#include "Vst3Facts.h"
#include "Vst3HostPlatform.h"
#include "Vst3HostText.h"

namespace {

// Process context bits this host vouches for beside the tempo.
constexpr uint32_t kPlaying = 1u << 1;
constexpr uint32_t kTimeSignatureValid = 1u << 13;

// Names and values: the format's fields are 128 UTF-16 units.
constexpr std::size_t kTextUnits = 128;

// Returns null when the object does not offer the interface. By the COM rule a found interface
// comes with a reference of its own, which the caller has to release.
template <class Interface>
Interface* Query(Vst3::FUnknown* object, const Vst3::Uid& iid) {
  void* found = nullptr;
  if (object->queryInterface(iid.bytes, &found) != Vst3::kResultOk) return nullptr;
  return static_cast<Interface*>(found);
}

// The index of the factory's first audio effect class, or -1.
int32_t FirstAudioClass(Vst3::IPluginFactory& factory, Vst3::PClassInfo& info) {
  for (int32_t index = 0; index < factory.countClasses(); ++index) {
    // Cleared for every class, so that nothing of the class before it remains. When an index is
    // returned, the record describes that class, and Create takes the class id and name from it.
    info = Vst3::PClassInfo{};
    if (factory.getClassInfo(index, &info) != Vst3::kResultOk) continue;
    if (TextOfField(info.category, sizeof info.category) == Vst3::kAudioModuleClass) return index;
  }
  return -1;
}

// The channels of the component's first audio bus of a direction, activated; 0 without one.
int ActivateMainBus(Vst3::IComponent& component, int32_t direction) {
  if (component.getBusCount(Vst3::kAudio, direction) < 1) return 0;
  Vst3::BusInfo bus{};
  if (component.getBusInfo(Vst3::kAudio, direction, 0, &bus) != Vst3::kResultOk) return 0;
  component.activateBus(Vst3::kAudio, direction, 0, 1);
  return bus.channelCount;
}

}  // namespace

Result<std::unique_ptr<PluginInstance>> Vst3Instance::Create(Vst3::IPluginFactory& factory, const std::string& path,
                                                             const HostSettings& settings) {
  Vst3::PClassInfo info{};
  if (FirstAudioClass(factory, info) < 0) return Failure{path + ": the factory has no audio effect class"};
  void* made = nullptr;
  if (factory.createInstance(info.cid.bytes, Vst3::kIComponentIid.bytes, &made) != Vst3::kResultOk || !made) {
    return Failure{path + ": the factory did not make the component of " + TextOfField(info.name, sizeof info.name)};
  }
  auto* component = static_cast<Vst3::IComponent*>(made);
  if (component->initialize(nullptr) != Vst3::kResultOk) {
    // No instance owns the component yet, so it is released by hand; from the construction below
    // on, the destructor does that.
    component->release();
    return Failure{path + ": the component refused to be initialised"};
  }
  std::unique_ptr<Vst3Instance> instance(new Vst3Instance(factory, info, component, settings));
  // A failure here destroys the half-connected instance. Interfaces that were not found are still
  // null, which the destructor allows for.
  Status connected = instance->Connect(path);
  if (!connected) return connected.TakeFailure();
  instance->ReadBuses();
  instance->ReadParameters();
  instance->ReadPrograms();
  return std::unique_ptr<PluginInstance>(std::move(instance));
}

// Takes over the reference that createInstance gave for the component; the factory is only
// referred to, while the class record and the settings are copied.
Vst3Instance::Vst3Instance(Vst3::IPluginFactory& factory, const Vst3::PClassInfo& info, Vst3::IComponent* component,
                           const HostSettings& settings)
    : mFactory(factory), mClass(info), mComponent(component), mSettings(settings) {}

Vst3Instance::~Vst3Instance() {
  // Teardown runs against the order of setup: the view goes before the controller that made it,
  // processing stops before the component is terminated, and the interfaces are released last.
  if (mView) CloseEditor();
  if (mProcessing) StopProcessing();
  mComponent->terminate();
  for (Vst3::FUnknown* object : std::initializer_list<Vst3::FUnknown*>{mUnits, mController, mProcessor}) {
    if (object) object->release();
  }
  mComponent->release();
}

Status Vst3Instance::Connect(const std::string& path) {
  mProcessor = Query<Vst3::IAudioProcessor>(mComponent, Vst3::kIAudioProcessorIid);
  if (!mProcessor) return Failure{path + ": the component is no audio processor"};
  mController = Query<Vst3::IEditController>(mComponent, Vst3::kIEditControllerIid);
  if (!mController) {
    return Failure{path + ": the plug-in's controller is a class of its own; this host drives plug-ins whose "
                          "component is also their controller"};
  }
  // Unit information is optional: null is no failure here, it only leaves the plug-in with no
  // program list and no program names.
  mUnits = Query<Vst3::IUnitInfo>(mComponent, Vst3::kIUnitInfoIid);
  return Done{};
}

void Vst3Instance::ReadBuses() {
  mInputs = ActivateMainBus(*mComponent, Vst3::kInput);
  mOutputs = ActivateMainBus(*mComponent, Vst3::kOutput);
}

void Vst3Instance::ReadParameters() {
  for (int32_t index = 0; index < mController->getParameterCount(); ++index) {
    Vst3::ParameterInfo info{};
    if (mController->getParameterInfo(index, &info) != Vst3::kResultOk) continue;
    // Leaving this parameter and unreadable ones out shifts the numbering: if the controller's
    // parameter 0 changes programs, its parameter 1 is index 0 here. That is why the methods below
    // go through the stored id and do not pass their index to the controller. If several carry the
    // flag, the last one counts.
    if (info.flags & Vst3::kIsProgramChange) {
      mHasProgramParameter = true;
      mProgramParameter = info.id;
    } else {
      mParameters.push_back(info);
    }
  }
}

void Vst3Instance::ReadPrograms() {
  Vst3::ProgramListInfo list{};
  if (!mUnits || mUnits->getProgramListCount() < 1 || mUnits->getProgramListInfo(0, &list) != Vst3::kResultOk) return;
  mProgramListId = list.id;
  // A negative count from the plug-in becomes 0, so that ProgramCount can be used as a loop limit.
  mProgramCount = std::max(list.programCount, 0);
}

bool Vst3Instance::Offers(const Vst3::Uid& iid) const {
  Vst3::FUnknown* found = Query<Vst3::FUnknown>(mComponent, iid);
  // The query added a reference only for this test. The component's own reference keeps the object
  // alive, and the pointer is afterwards compared with null but not used.
  if (found) found->release();
  return found != nullptr;
}

std::string Vst3Instance::DisplayOf(int index, double normalised) {
  Vst3::char16 text[kTextUnits] = {};
  // The call takes no length, so the buffer must have the full 128 units that the format
  // prescribes.
  if (mController->getParamStringByValue(ParameterInfo(index).id, normalised, text) != Vst3::kResultOk) return {};
  return Utf8FromUtf16(text, kTextUnits);
}

std::string Vst3Instance::Name() { return TextOfField(mClass.name, sizeof mClass.name); }

PluginFacts Vst3Instance::Facts() { return DescribeVst3Plugin(*this); }

std::string Vst3Instance::ParameterName(int index) { return Utf8FromUtf16(ParameterInfo(index).title, kTextUnits); }

std::string Vst3Instance::ParameterLabel(int index) { return Utf8FromUtf16(ParameterInfo(index).units, kTextUnits); }

double Vst3Instance::Parameter(int index) { return mController->getParamNormalized(ParameterInfo(index).id); }

void Vst3Instance::SetParameter(int index, double normalised) {
  mController->setParamNormalized(ParameterInfo(index).id, normalised);
}

bool Vst3Instance::SetParameterFromText(int index, const std::string& text) {
  Vst3::char16 typed[kTextUnits] = {};
  Utf16FromUtf8(text, typed, kTextUnits);
  double normalised = 0.0;
  const Vst3::ParamID id = ParameterInfo(index).id;
  // When the controller cannot read the text, the parameter keeps its value.
  if (mController->getParamValueByString(id, typed, &normalised) != Vst3::kResultOk) return false;
  return mController->setParamNormalized(id, normalised) == Vst3::kResultOk;
}

int Vst3Instance::CurrentProgram() {
  if (!mHasProgramParameter) return 0;
  const double normalised = mController->getParamNormalized(mProgramParameter);
  // Rounded, not truncated: the conversion from the normalised value can give 2.9999 for program
  // 3, which a plain cast would turn into 2.
  return static_cast<int>(std::lround(mController->normalizedParamToPlain(mProgramParameter, normalised)));
}

void Vst3Instance::SelectProgram(int index) {
  if (!mHasProgramParameter) return;
  // The parameter is set on the normalised scale, so the controller converts the index first: on a
  // linear parameter with the plain values 0 to 4, program 2 is 0.5.
  mController->setParamNormalized(mProgramParameter, mController->plainParamToNormalized(mProgramParameter, index));
}

std::string Vst3Instance::ProgramName(int index) {
  Vst3::char16 name[kTextUnits] = {};
  if (!mUnits || mUnits->getProgramName(mProgramListId, index, name) != Vst3::kResultOk) return {};
  return Utf8FromUtf16(name, kTextUnits);
}

std::vector<std::uint8_t> Vst3Instance::SavePreset(PresetScope) { return {}; }

Status Vst3Instance::LoadPreset(std::span<const std::uint8_t>) {
  return Failure{"a VST 3 plug-in keeps its state in the host's project; --preset takes VST 2's .fxp and .fxb files"};
}

Status Vst3Instance::CanProcess(bool doublePrecision) {
  if (mProcessor->canProcessSampleSize(doublePrecision ? Vst3::kSample64 : Vst3::kSample32) == Vst3::kResultTrue) {
    return Done{};
  }
  return Failure{doublePrecision ? "the plug-in cannot process 64-bit audio" : "the plug-in cannot process 32-bit audio"};
}

void Vst3Instance::StartProcessing(bool doublePrecision) {
  mSampleSize = doublePrecision ? Vst3::kSample64 : Vst3::kSample32;
  Vst3::ProcessSetup setup{Vst3::kOffline, mSampleSize, mSettings.blockSize, mSettings.sampleRate};
  // The setup has to be given while the component is inactive, so it comes before setActive;
  // processing is switched on only in an active component.
  mProcessor->setupProcessing(&setup);
  mComponent->setActive(1);
  mProcessor->setProcessing(1);
  mProcessing = true;
  mTransportSamples = 0;
}

// The channel arrays lose their element type on the way in, so sampleSize must name the type they
// really have; Process and ProcessDouble pair the two. It should also be the precision given to
// StartProcessing.
void Vst3Instance::ProcessBlock(int32_t sampleSize, void** inputs, void** outputs, int frames) {
  // The zero is the bus's silence flags: no channel is declared silent.
  Vst3::AudioBusBuffers input{mInputs, 0, inputs};
  Vst3::AudioBusBuffers output{mOutputs, 0, outputs};
  Vst3::ProcessContext context{};
  context.state = Vst3::kTempoValid | kPlaying | kTimeSignatureValid;
  context.sampleRate = mSettings.sampleRate;
  // Both clocks show the same position, because this transport neither loops nor jumps.
  context.projectTimeSamples = mTransportSamples;
  context.continuousTimeSamples = mTransportSamples;
  context.tempo = mSettings.tempo;
  context.timeSigNumerator = mSettings.timeSignatureNumerator;
  context.timeSigDenominator = mSettings.timeSignatureDenominator;
  Vst3::ProcessData data{};
  data.processMode = Vst3::kOffline;
  data.symbolicSampleSize = sampleSize;
  data.numSamples = frames;
  // A plug-in without an input bus gets a count of 0 and a null pointer, not a bus with no
  // channels.
  data.numInputs = mInputs > 0 ? 1 : 0;
  data.numOutputs = 1;
  data.inputs = mInputs > 0 ? &input : nullptr;
  data.outputs = &output;
  data.processContext = &context;
  mProcessor->process(&data);
  // Moved on after the call, so the context holds the position of the block's first frame: with
  // blocks of 512 the third call sees 1024.
  mTransportSamples += frames;
}

void Vst3Instance::Process(float** inputs, float** outputs, int frames) {
  ProcessBlock(Vst3::kSample32, reinterpret_cast<void**>(inputs), reinterpret_cast<void**>(outputs), frames);
}

void Vst3Instance::ProcessDouble(double** inputs, double** outputs, int frames) {
  ProcessBlock(Vst3::kSample64, reinterpret_cast<void**>(inputs), reinterpret_cast<void**>(outputs), frames);
}

void Vst3Instance::StopProcessing() {
  // The reverse of StartProcessing: processing ends before the component is made inactive.
  mProcessor->setProcessing(0);
  mComponent->setActive(0);
  mProcessing = false;
}

Result<EditorSize> Vst3Instance::AskEditorSize() {
  // The view is kept for OpenEditor and reused when the size is asked again. It also stays after
  // the failures below, until CloseEditor or the destructor releases it.
  if (!mView) mView = mController->createView(Vst3::kEditorViewName);
  if (!mView) return Failure{"the plug-in has no editor"};
  if (mView->isPlatformTypeSupported(Vst3WindowType()) != Vst3::kResultTrue) {
    return Failure{std::string("the plug-in's editor cannot be shown in a window of type ") + Vst3WindowType()};
  }
  Vst3::ViewRect rect{};
  if (mView->getSize(&rect) != Vst3::kResultOk) return Failure{"the plug-in did not tell the size of its editor (getSize)"};
  // The rectangle holds edges, not a size: left 10 and right 410 make a width of 400.
  return EditorSize{rect.right - rect.left, rect.bottom - rect.top};
}

Status Vst3Instance::OpenEditor(void* parent) {
  if (!mView) return Failure{"the plug-in's editor was not asked for its size first"};
  // Set before attaching, because the view may need the frame, and on Linux its run loop, while it
  // is being attached.
  mView->setFrame(&mFrame);
  if (mView->attached(parent, Vst3WindowType()) != Vst3::kResultOk) {
    return Failure{"the plug-in did not open its editor (attached)"};
  }
  mViewAttached = true;
  return Done{};
}

void Vst3Instance::CloseEditor() {
  if (!mView) return;
  // A view that was created only to ask its size, or that refused to attach, must not be told that
  // it was removed.
  if (mViewAttached) mView->removed();
  // The frame is a member of this instance, so the view has to forget it before the reference is
  // given up: the plug-in may hold the view longer.
  mView->setFrame(nullptr);
  mView->release();
  mView = nullptr;
  mViewAttached = false;
}
