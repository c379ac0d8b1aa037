/*
 * Drives one VST 2 effect through its dispatcher and process callbacks. Create finds the entry
 * point, checks the record it returns and binds it to the host context before opening the effect;
 * the destructor closes it. For a render, CanProcess comes first, then StartProcessing, one
 * Process or ProcessDouble call for each block, and StopProcessing. Around each block the host
 * context is told of rendering and position, so what the plug-in asks matches the audio it gets.
 * Presets, texts and editor requests are thin translations between dispatcher calls and host
 * types.
 */
#include "Vst2Instance.h"

#include <algorithm>
#include <filesystem>

#include "FourCC.h"
#include "PresetFile.h"
#include "Vst2Facts.h"
#include "Vst2Presets.h"

namespace {

using EntryPoint = AEffect*(VSTCALLBACK*)(audioMasterCallback);

constexpr std::size_t kTextBufferSize = 256;

}  // namespace

Result<std::unique_ptr<PluginInstance>> Vst2Instance::Create(const PluginLibrary& library,
                                                             const HostSettings& settings) {
  const char* entryName = "VSTPluginMain";
  void* entry = library.Symbol(entryName);
  // Older plug-ins export main instead of VSTPluginMain; the name tried last is kept for the error
  // message below.
  if (!entry) {
    entryName = "main";
    entry = library.Symbol(entryName);
  }
  if (!entry) return Failure{library.Path() + " is not a VST 2 plug-in: it exports neither VSTPluginMain nor main"};

  const std::string folder = std::filesystem::absolute(library.Path()).parent_path().string();
  auto host = std::make_unique<Vst2HostContext>(settings, folder);
  // Must precede the entry point, which may already call back with a record the host has not seen.
  host->ExpectConstruction();
  AEffect* effect = reinterpret_cast<EntryPoint>(entry)(&Vst2HostContext::Callback);
  if (!effect) return Failure{library.Path() + ": the entry point " + entryName + " returned no effect"};
  // Read before the other fields, because without the right magic the memory need not be an effect
  // record. Returning here destroys the context, which clears its construction slot; no effClose
  // is sent, as effOpen was not either.
  if (effect->magic != kEffectMagic) {
    return Failure{library.Path() + " is not a VST 2 plug-in: its effect record has the magic " +
                   FourCCText(effect->magic) + ", not 'VstP'"};
  }
  if (!effect->dispatcher) return Failure{library.Path() + ": the effect record has no dispatcher"};
  // Comes before effOpen, so that calls made while opening find this context by record.
  host->Adopt(effect);
  std::unique_ptr<Vst2Instance> instance(new Vst2Instance(effect, std::move(host)));
  instance->Dispatch(effOpen);
  return std::unique_ptr<PluginInstance>(std::move(instance));
}

Vst2Instance::Vst2Instance(AEffect* effect, std::unique_ptr<Vst2HostContext> host)
    : mEffect(effect), mHost(std::move(host)) {}

// Members are destroyed after this body, so the host context still answers what the plug-in asks
// while closing.
Vst2Instance::~Vst2Instance() { Dispatch(effClose); }

VstIntPtr Vst2Instance::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

std::string Vst2Instance::TextRequest(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
  // Zeroed so that a request the plug-in ignores yields an empty text. The last byte is set again
  // afterwards so that the string ends within the buffer.
  char buffer[kTextBufferSize] = {};
  Dispatch(opcode, index, value, buffer);
  buffer[kTextBufferSize - 1] = '\0';
  return buffer;
}

PluginFacts Vst2Instance::Facts() { return DescribeEffect(*this); }

VstIntPtr Vst2Instance::CanDo(const char* capability) {
  return Dispatch(effCanDo, 0, 0, const_cast<char*>(capability));
}

bool Vst2Instance::SpeakerArrangements(VstSpeakerArrangement* input, VstSpeakerArrangement* output) {
  VstSpeakerArrangement* in = nullptr;
  VstSpeakerArrangement* out = nullptr;
  // The input pointer comes back through the value argument and the output pointer through ptr. On
  // failure the caller's structures stay untouched.
  if (Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out) != 1 || !in || !out) {
    return false;
  }
  // Only the header is copied: a plug-in may hand out blocks shorter than the declared eight speakers.
  input->type = in->type;
  input->numChannels = in->numChannels;
  output->type = out->type;
  output->numChannels = out->numChannels;
  return true;
}

void Vst2Instance::SetParameter(int index, double normalised) {
  mEffect->setParameter(mEffect, index, static_cast<float>(normalised));
}

bool Vst2Instance::SetParameterFromText(int index, const std::string& text) {
  return Dispatch(effString2Parameter, index, 0, const_cast<char*>(text.c_str())) != 0;
}

std::string Vst2Instance::ProgramName(int index) {
  // effGetProgramNameIndexed answers 0 for an empty name as well as for no support; only the
  // current program can be asked another way.
  char buffer[kTextBufferSize] = {};
  if (Dispatch(effGetProgramNameIndexed, index, -1, buffer) == 0 && index == CurrentProgram()) {
    return CurrentProgramName();
  }
  buffer[kTextBufferSize - 1] = '\0';
  return buffer;
}

void Vst2Instance::RenameCurrentProgram(const std::string& name) {
  Dispatch(effSetProgramName, 0, 0, const_cast<char*>(name.c_str()));
}

std::vector<std::uint8_t> Vst2Instance::SavePreset(PresetScope scope) {
  return EncodePresetFile(scope == PresetScope::Bank ? CaptureBank(*this) : CaptureProgram(*this));
}

Status Vst2Instance::LoadPreset(std::span<const std::uint8_t> file) {
  Result<PresetFile> preset = DecodePresetFile(file);
  // A file that cannot be decoded leaves the plug-in unchanged.
  if (!preset) return preset.TakeFailure();
  return ApplyPresetFile(*this, *preset);
}

std::vector<std::uint8_t> Vst2Instance::Chunk(bool program) {
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effGetChunk, program ? 1 : 0, 0, &data);
  // A refused or empty chunk gives an empty vector. Otherwise the bytes are copied out, since
  // their memory belongs to the plug-in.
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool Vst2Instance::SetChunk(bool program, const std::vector<std::uint8_t>& data) {
  return Dispatch(effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(data.size()),
                  const_cast<std::uint8_t*>(data.data())) != 0;
}

Status Vst2Instance::CanProcess(bool doublePrecision) {
  if (doublePrecision) {
    // Both the flag and the callback are required, as ProcessDouble calls the pointer without a
    // fallback.
    if (!HasFlag(effFlagsCanDoubleReplacing) || !mEffect->processDoubleReplacing) {
      return Failure{"the plug-in cannot process 64-bit audio"};
    }
  } else if (!mEffect->processReplacing && !mEffect->process) {
    return Failure{"the plug-in has no process callback"};
  }
  return Done{};
}

void Vst2Instance::StartProcessing(bool doublePrecision) {
  const HostSettings& settings = Settings();
  // Rate, block size and precision are set before effMainsChanged switches the plug-in on, since
  // effects commonly prepare their buffers at that moment.
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(settings.sampleRate));
  Dispatch(effSetBlockSize, 0, settings.blockSize);
  if (HasFlag(effFlagsCanDoubleReplacing)) {
    Dispatch(effSetProcessPrecision, 0, doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
  }
  Dispatch(effMainsChanged, 0, 1);
  Dispatch(effStartProcess);
  mHost->StartTransport();
}

template <class Call>
void Vst2Instance::ProcessBlock(int frames, Call&& call) {
  mHost->SetRendering(true);
  call();
  mHost->SetRendering(false);
  // Moved on after the call, so time requests during a block report the position of its first
  // frame.
  mHost->AdvanceTransport(frames);
}

void Vst2Instance::Process(float** inputs, float** outputs, int frames) {
  ProcessBlock(frames, [&] {
    if (mEffect->processReplacing && HasFlag(effFlagsCanReplacing)) {
      mEffect->processReplacing(mEffect, inputs, outputs, frames);
      return;
    }
    // The older process callback adds to its outputs, so without this fill the samples of the
    // block before would be mixed in.
    for (int channel = 0; channel < mEffect->numOutputs; ++channel) std::fill_n(outputs[channel], frames, 0.f);
    mEffect->process(mEffect, inputs, outputs, frames);
  });
}

void Vst2Instance::ProcessDouble(double** inputs, double** outputs, int frames) {
  ProcessBlock(frames, [&] { mEffect->processDoubleReplacing(mEffect, inputs, outputs, frames); });
}

void Vst2Instance::StopProcessing() {
  // Undoes StartProcessing in reverse: processing ends before the plug-in is switched off.
  Dispatch(effStopProcess);
  Dispatch(effMainsChanged, 0, 0);
}

Result<EditorSize> Vst2Instance::AskEditorSize() {
  if (!HasFlag(effFlagsHasEditor)) return Failure{"the plug-in has no editor"};
  ERect* rect = nullptr;
  if (Dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect) {
    return Failure{"the plug-in did not tell the size of its editor (effEditGetRect)"};
  }
  // The record holds edges, not sizes: left 10 and right 410 give a width of 400.
  return EditorSize{rect->right - rect->left, rect->bottom - rect->top};
}

Status Vst2Instance::OpenEditor(void* parent) {
  if (Dispatch(effEditOpen, 0, 0, parent) == 0) return Failure{"the plug-in did not open its editor (effEditOpen)"};
  return Done{};
}
