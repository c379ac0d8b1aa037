/*
 * Drives one CLAP plug-in through its record and extension tables. Create makes and initialises
 * it, then reads its ports and parameters once; the parameter and audio methods work from those
 * lists. Values go in as one-event lists through flush and come back through get_value, while
 * saved state passes through byte-stream callbacks. Audio runs between StartProcessing and
 * StopProcessing, and AskEditorSize must create the editor before OpenEditor can show it. Three
 * flags record what is active, processing or created, so that closing undoes just that.
 */
#include "ClapInstance.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "ClapFacts.h"
#include "ClapWindow.h"

namespace {

constexpr std::size_t kTextBufferSize = 256;
/// Load keys run to three digits: no plug-in holds more presets than that by index.
constexpr int kLargestPresetCount = 1000;

// An input event list of at most one parameter value.
class ValueEvents {
 public:
  // The list carries this object's own address as its context, so the object must stay where it
  // was built while the plug-in reads the list; a copy would still point at the first one.
  ValueEvents() : mList{this, Size, Get} {}
  ValueEvents(clap_id id, double value) : ValueEvents() {
    mEvent.header = {sizeof mEvent, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    mEvent.param_id = id;
    // In CLAP, -1 in the note, port, channel and key fields matches everything, so the value is
    // meant for the whole plug-in and not for one voice.
    mEvent.note_id = -1;
    mEvent.port_index = mEvent.channel = mEvent.key = -1;
    mEvent.value = value;
    mCount = 1;
  }
  const clap_input_events* List() const { return &mList; }

 private:
  static uint32_t CLAP_CALL Size(const clap_input_events* list) {
    return static_cast<const ValueEvents*>(list->ctx)->mCount;
  }
  static const clap_event_header* CLAP_CALL Get(const clap_input_events* list, uint32_t index) {
    const auto* self = static_cast<const ValueEvents*>(list->ctx);
    // The count guards the event: an empty list gives null even for index 0, though mEvent exists.
    return index < self->mCount ? &self->mEvent.header : nullptr;
  }
  clap_input_events mList;
  clap_event_param_value mEvent{};
  uint32_t mCount = 0;
};

// What the plug-in sends back (its editor's gestures and values): a command-line host has no view
// to update and records no automation.
bool CLAP_CALL DropEvent(const clap_output_events*, const clap_event_header*) { return true; }
// DropEvent answers true, which in CLAP means the event was taken, so the plug-in does not see a
// full queue.
constexpr clap_output_events kDroppedEvents{nullptr, DropEvent};

// Appends each chunk to the vector behind the stream's context and reports the full size as
// written, so the plug-in has no remainder to send again.
int64_t CLAP_CALL WriteBytes(const clap_ostream* stream, const void* buffer, uint64_t size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(stream->ctx);
  const auto* data = static_cast<const std::uint8_t*>(buffer);
  bytes->insert(bytes->end(), data, data + size);
  return static_cast<int64_t>(size);
}

// A cursor over bytes the caller owns: the span keeps nothing alive, so the file must outlast the
// load call. The position never passes the end, which keeps the subtraction in ReadBytes from
// wrapping.
struct ReadPosition {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

// Gives what is left when more is asked for: with 10 bytes and the position at 8, a request for 16
// copies 2 and the next one returns 0, CLAP's sign for the end of the stream.
int64_t CLAP_CALL ReadBytes(const clap_istream* stream, void* buffer, uint64_t size) {
  auto* source = static_cast<ReadPosition*>(stream->ctx);
  const std::size_t count =
      std::min<std::size_t>(static_cast<std::size_t>(size), source->bytes.size() - source->position);
  std::copy_n(source->bytes.begin() + static_cast<std::ptrdiff_t>(source->position), count,
              static_cast<std::uint8_t*>(buffer));
  source->position += count;
  return static_cast<int64_t>(count);
}

}  // namespace

Result<std::unique_ptr<ClapInstance>> ClapInstance::Create(const clap_plugin_factory& factory,
                                                           const HostSettings& settings, const std::string& path,
                                                           int presetCount) {
  const clap_plugin_descriptor* descriptor = factory.get_plugin_descriptor(&factory, 0);
  if (!descriptor || !descriptor->id) return Failure{path + ": the factory describes no plug-in"};
  // Made before the plug-in, which is handed the address of its host record. Moving the unique_ptr
  // into the instance later leaves that address unchanged.
  auto host = std::make_unique<ClapHostContext>(settings);
  const clap_plugin* plugin = factory.create_plugin(&factory, host->Host(), descriptor->id);
  if (!plugin) return Failure{path + ": the factory made no plug-in " + descriptor->id};
  if (!plugin->init(plugin)) {
    // No instance owns the plug-in yet, so it is destroyed here; from the constructor on, the
    // destructor does it.
    plugin->destroy(plugin);
    return Failure{path + ": the plug-in " + descriptor->id + " failed to initialise"};
  }
  // Extensions may be asked for only after init has succeeded, and both the constructor and the
  // Learn methods ask for them.
  std::unique_ptr<ClapInstance> instance(new ClapInstance(plugin, std::move(host)));
  instance->LearnPorts();
  instance->LearnParameters();
  instance->mPresetCount = presetCount;
  return instance;
}

// The parameter table is fetched through mPlugin, which works because the class declares mPlugin
// before mParams.
ClapInstance::ClapInstance(const clap_plugin* plugin, std::unique_ptr<ClapHostContext> host)
    : mPlugin(plugin), mHost(std::move(host)), mParams(Extension<clap_plugin_params>(CLAP_EXT_PARAMS)) {}

// The editor and the processing end while the plug-in still exists. The host context is a member
// and goes after this body, so the plug-in can still call its host during destroy.
ClapInstance::~ClapInstance() {
  if (mGuiCreated) CloseEditor();
  if (mProcessing) StopProcessing();
  mPlugin->destroy(mPlugin);
}

// A side without a port keeps a zeroed record, and its channel count of 0 is what InputPort and
// OutputPort turn into null. A failed get resets the record in case it was partly filled.
void ClapInstance::LearnPorts() {
  const auto* ports = Extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
  if (!ports) return;
  // The main port of each side is its first; this host feeds and reads no other.
  if (ports->count(mPlugin, true) > 0 && !ports->get(mPlugin, 0, true, &mInput)) mInput = {};
  if (ports->count(mPlugin, false) > 0 && !ports->get(mPlugin, 0, false, &mOutput)) mOutput = {};
}

// A parameter that gives no information is skipped, so a position in mParameters can differ from
// the plug-in's own index; later calls therefore use the stored id. Without the extension the list
// stays empty and no index is valid, which is why the methods taking one use mParams unchecked.
void ClapInstance::LearnParameters() {
  if (!mParams) return;
  const uint32_t count = mParams->count(mPlugin);
  for (uint32_t index = 0; index < count; ++index) {
    clap_param_info info{};
    if (!mParams->get_info(mPlugin, index, &info)) continue;
    // Ends the name within its array before it is copied as a string, even if the plug-in filled
    // the whole array.
    info.name[CLAP_NAME_SIZE - 1] = '\0';
    mParameters.push_back({info.id, info.name, info.min_value, info.max_value, info.default_value});
  }
}

// The location is null because the presets lie inside the plug-in and have no path. A plug-in
// without the extension fails like one that refuses the key.
bool ClapInstance::LoadPresetAt(int index) {
  const auto* presets = Extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
  return presets && presets->from_location(mPlugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr,
                                           std::to_string(index).c_str());
}

// The count is also the next index to try: if 0 to 7 load and 8 fails, the result is 8. The upper
// limit ends the loop for a plug-in that accepts any key.
int ClapInstance::LoadEveryPreset() {
  int count = 0;
  while (count < kLargestPresetCount && LoadPresetAt(count)) ++count;
  return count;
}

std::string ClapInstance::Name() { return mPlugin->desc && mPlugin->desc->name ? mPlugin->desc->name : ""; }

PluginFacts ClapInstance::Facts() { return DescribeClapPlugin(*this); }

double ClapInstance::PlainValue(int index) {
  double value = 0.0;
  mParams->get_value(mPlugin, mParameters[static_cast<std::size_t>(index)].id, &value);
  return value;
}

// Maps the range onto 0 to 1: with a range of -60 to 12, a plain -24 gives 36 / 72 = 0.5. Values
// outside are clamped, and a range of no width gives 0 instead of a division by zero.
double ClapInstance::Normalised(int index, double plain) const {
  const ParameterEntry& parameter = mParameters[static_cast<std::size_t>(index)];
  const double range = parameter.maximum - parameter.minimum;
  return range > 0.0 ? std::clamp((plain - parameter.minimum) / range, 0.0, 1.0) : 0.0;
}

std::string ClapInstance::DisplayOf(int index, double plain) {
  char text[kTextBufferSize] = {};
  if (!mParams->value_to_text(mPlugin, mParameters[static_cast<std::size_t>(index)].id, plain, text, kTextBufferSize)) {
    return "";
  }
  text[kTextBufferSize - 1] = '\0';
  return text;
}

std::string ClapInstance::ParameterDisplay(int index) { return DisplayOf(index, PlainValue(index)); }

double ClapInstance::Parameter(int index) { return Normalised(index, PlainValue(index)); }

// The event lives on the stack until flush returns, so the plug-in reads it within that call.
void ClapInstance::SetPlainValue(int index, double plain) {
  const ValueEvents events(mParameters[static_cast<std::size_t>(index)].id, plain);
  mParams->flush(mPlugin, events.List(), &kDroppedEvents);
}

// The reverse of Normalised: 0.25 in a range of 20 to 220 sets 20 + 0.25 * 200 = 70.
void ClapInstance::SetParameter(int index, double normalised) {
  const ParameterEntry& parameter = mParameters[static_cast<std::size_t>(index)];
  SetPlainValue(index, parameter.minimum + std::clamp(normalised, 0.0, 1.0) * (parameter.maximum - parameter.minimum));
}

// The plug-in itself reads the text, so its own display texts work; when it cannot, the parameter
// keeps its value.
bool ClapInstance::SetParameterFromText(int index, const std::string& text) {
  double plain = 0.0;
  if (!mParams->text_to_value(mPlugin, mParameters[static_cast<std::size_t>(index)].id, text.c_str(), &plain)) {
    return false;
  }
  SetPlainValue(index, plain);
  return true;
}

// The current preset changes only when the load succeeds, so after a refusal CurrentProgram still
// names the last one loaded.
void ClapInstance::SelectProgram(int index) {
  if (LoadPresetAt(index)) mCurrentPreset = index;
}

std::vector<std::uint8_t> ClapInstance::SavePreset(PresetScope) {
  const auto* state = Extension<clap_plugin_state>(CLAP_EXT_STATE);
  std::vector<std::uint8_t> bytes;
  const clap_ostream stream{&bytes, WriteBytes};
  // A failed save returns nothing, even if some bytes were already written, so the caller never
  // gets a partial state.
  if (!state || !state->save(mPlugin, &stream)) return {};
  return bytes;
}

Status ClapInstance::LoadPreset(std::span<const std::uint8_t> file) {
  const auto* state = Extension<clap_plugin_state>(CLAP_EXT_STATE);
  if (!state) return Failure{"the plug-in keeps no state (it has no state extension)"};
  ReadPosition source{file};
  const clap_istream stream{&source, ReadBytes};
  if (!state->load(mPlugin, &stream)) return Failure{"the plug-in did not take the state (it is not its own)"};
  return Done{};
}

// An output port is required but an input port is not, so a plug-in that only generates sound
// passes; its absent input does not count against 64-bit audio.
Status ClapInstance::CanProcess(bool doublePrecision) {
  if (!OutputPort()) return Failure{"the plug-in has no audio output port"};
  if (!doublePrecision) return Done{};
  const auto wide = [](const clap_audio_port_info* port) {
    return !port || (port->flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS) != 0;
  };
  if (!wide(InputPort()) || !wide(OutputPort())) return Failure{"the plug-in cannot process 64-bit audio"};
  return Done{};
}

// The precision is not needed here, as each process call shows it by the buffers it fills. The two
// flags differ when activation succeeds but the start is refused: StopProcessing then only
// deactivates.
void ClapInstance::StartProcessing(bool) {
  const HostSettings& settings = Settings();
  mActive = mPlugin->activate(mPlugin, settings.sampleRate, 1, static_cast<uint32_t>(settings.blockSize));
  mProcessing = mActive && mPlugin->start_processing(mPlugin);
  mHost->StartTransport();
}

// Runs one block for either sample type, filling data64 or data32 and leaving the other pointer
// null, which tells the plug-in the precision.
template <class Sample>
void ClapInstance::ProcessBlock(Sample** inputs, Sample** outputs, int frames) {
  clap_audio_buffer input{};
  clap_audio_buffer output{};
  input.channel_count = mInput.channel_count;
  output.channel_count = mOutput.channel_count;
  if constexpr (std::is_same_v<Sample, double>) {
    input.data64 = inputs;
    output.data64 = outputs;
  } else {
    input.data32 = inputs;
    output.data32 = outputs;
  }
  const ValueEvents none;
  clap_process process{};
  // Time and transport are read before the position advances, so they describe the block's first
  // frame: with blocks of 512, the third one starts at 1024.
  process.steady_time = mHost->SamplePosition();
  process.frames_count = static_cast<uint32_t>(frames);
  process.transport = &mHost->CurrentTransport();
  process.audio_inputs = &input;
  process.audio_outputs = &output;
  process.audio_inputs_count = InputPort() ? 1 : 0;
  process.audio_outputs_count = 1;
  process.in_events = none.List();
  process.out_events = &kDroppedEvents;
  // A plug-in that could not start processing is silent, as a host's track would be.
  if (!mProcessing || mPlugin->process(mPlugin, &process) == CLAP_PROCESS_ERROR) {
    // Also reached when process reports an error, since the output buffers cannot then be relied
    // on.
    for (uint32_t channel = 0; channel < mOutput.channel_count; ++channel)
      std::fill_n(outputs[channel], frames, Sample(0));
  }
  // Moves on after a silent block too, so the timeline keeps step with the frames delivered.
  mHost->AdvanceTransport(frames);
}

void ClapInstance::Process(float** inputs, float** outputs, int frames) { ProcessBlock(inputs, outputs, frames); }

void ClapInstance::ProcessDouble(double** inputs, double** outputs, int frames) {
  ProcessBlock(inputs, outputs, frames);
}

// Undoes the start in reverse, as CLAP wants processing stopped before deactivation. The cleared
// flags make a second call do nothing.
void ClapInstance::StopProcessing() {
  if (mProcessing) mPlugin->stop_processing(mPlugin);
  if (mActive) mPlugin->deactivate(mPlugin);
  mProcessing = mActive = false;
}

Result<EditorSize> ClapInstance::AskEditorSize() {
  const auto* gui = Extension<clap_plugin_gui>(CLAP_EXT_GUI);
  if (!gui) return Failure{"the plug-in has no editor"};
  if (!gui->is_api_supported(mPlugin, kClapNativeWindowApi, false)) {
    return Failure{std::string("the plug-in's editor cannot be embedded in a window of ") + kClapNativeWindowApi};
  }
  // Creates the editor on the first call only; later calls just ask its size again.
  if (!mGuiCreated && !gui->create(mPlugin, kClapNativeWindowApi, false)) {
    return Failure{"the plug-in did not make its editor (gui.create)"};
  }
  // Set before the size is asked, so that an editor whose size query fails is still destroyed by
  // CloseEditor.
  mGuiCreated = true;
  uint32_t width = 0, height = 0;
  if (!gui->get_size(mPlugin, &width, &height)) return Failure{"the plug-in did not tell the size of its editor"};
  return EditorSize{static_cast<int>(width), static_cast<int>(height)};
}

// Needs an earlier AskEditorSize. If embedding or showing fails, the editor remains created until
// CloseEditor or the destructor ends it.
Status ClapInstance::OpenEditor(void* parent) {
  const auto* gui = Extension<clap_plugin_gui>(CLAP_EXT_GUI);
  if (!gui || !mGuiCreated) return Failure{"the plug-in's editor was not made"};
  const clap_window window = ClapWindowOf(parent);
  if (!gui->set_parent(mPlugin, &window)) return Failure{"the plug-in did not embed its editor (gui.set_parent)"};
  if (!gui->show(mPlugin)) return Failure{"the plug-in did not show its editor (gui.show)"};
  return Done{};
}

// Does nothing without a created editor. Clearing the flag lets AskEditorSize create a new one.
void ClapInstance::CloseEditor() {
  const auto* gui = Extension<clap_plugin_gui>(CLAP_EXT_GUI);
  if (!gui || !mGuiCreated) return;
  gui->hide(mPlugin);
  gui->destroy(mPlugin);
  mGuiCreated = false;
}
