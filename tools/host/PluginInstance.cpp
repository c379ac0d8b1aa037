/*
 * Drives one VST 2 effect through the function pointers in its AEffect record. Create finds the
 * entry point, checks the record and sends effOpen; from then on the typed methods become
 * dispatcher calls or direct calls through the record, until the destructor sends effClose. The
 * instance owns the HostContext whose callback the plug-in was given, so that context is made
 * before the entry point runs and lives until effClose has returned.
 */
#include "PluginInstance.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "FourCC.h"

namespace {

using EntryPoint = AEffect*(VSTCALLBACK*)(audioMasterCallback);

constexpr std::size_t kTextBufferSize = 256;

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has. The
  // casts are needed since tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

Result<std::unique_ptr<PluginInstance>> PluginInstance::Create(const PluginLibrary& library,
                                                               const HostSettings& settings) {
  const char* entryName = "VSTPluginMain";
  void* entry = library.Symbol(entryName);
  if (!entry) {
    entryName = "main";
    entry = library.Symbol(entryName);
  }
  if (!entry) return Failure{library.Path() + " is not a VST 2 plug-in: it exports neither VSTPluginMain nor main"};

  // Made absolute first, so that a bare file name has a folder too: a.so opened from /work gives
  // /work.
  const std::string folder = std::filesystem::absolute(library.Path()).parent_path().string();
  auto host = std::make_unique<HostContext>(settings, folder);
  // The plug-in may call back from inside its entry point, when no effect pointer is known yet, so
  // the context is told beforehand. Adopt hands it the pointer before effOpen, during which
  // callbacks may come again.
  host->ExpectConstruction();
  AEffect* effect = reinterpret_cast<EntryPoint>(entry)(&HostContext::Callback);
  if (!effect) return Failure{library.Path() + ": the entry point " + entryName + " returned no effect"};
  // Checked before the dispatcher is looked at or called: without the right magic, the other
  // fields cannot be taken for an effect record.
  if (effect->magic != kEffectMagic) {
    return Failure{library.Path() + " is not a VST 2 plug-in: its effect record has the magic " +
                   FourCCText(effect->magic) + ", not 'VstP'"};
  }
  if (!effect->dispatcher) return Failure{library.Path() + ": the effect record has no dispatcher"};
  host->Adopt(effect);
  // The constructor is private, so make_unique cannot be used. From here on the destructor sends
  // effClose; the failures above return without it.
  std::unique_ptr<PluginInstance> instance(new PluginInstance(effect, std::move(host)));
  instance->Dispatch(effOpen);
  return instance;
}

PluginInstance::PluginInstance(AEffect* effect, std::unique_ptr<HostContext> host)
    : mEffect(effect), mHost(std::move(host)) {}

// Members are destroyed after this body, so mHost still exists for callbacks made during effClose.
PluginInstance::~PluginInstance() { Dispatch(effClose); }

VstIntPtr PluginInstance::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

std::string PluginInstance::TextRequest(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
  char buffer[kTextBufferSize] = {};
  Dispatch(opcode, index, value, buffer);
  // Ends the text even if the plug-in filled all 256 bytes; the result then has 255 characters. If
  // the plug-in writes nothing, the zeroed buffer gives an empty string.
  buffer[kTextBufferSize - 1] = '\0';
  return buffer;
}

std::string PluginInstance::EffectName() { return TextRequest(effGetEffectName); }
std::string PluginInstance::VendorName() { return TextRequest(effGetVendorString); }
std::string PluginInstance::ProductName() { return TextRequest(effGetProductString); }

VstIntPtr PluginInstance::CanDo(const char* capability) {
  return Dispatch(effCanDo, 0, 0, const_cast<char*>(capability));
}

bool PluginInstance::SpeakerArrangements(VstSpeakerArrangement* input, VstSpeakerArrangement* output) {
  VstSpeakerArrangement* in = nullptr;
  VstSpeakerArrangement* out = nullptr;
  // The plug-in writes two pointers to blocks of its own: the input's through the address in
  // value, the output's through ptr. An answer other than 1, or a pointer left null, leaves the
  // caller's structs untouched.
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

std::string PluginInstance::ParameterName(int index) { return TextRequest(effGetParamName, index); }
std::string PluginInstance::ParameterLabel(int index) { return TextRequest(effGetParamLabel, index); }
std::string PluginInstance::ParameterDisplay(int index) { return TextRequest(effGetParamDisplay, index); }

float PluginInstance::Parameter(int index) { return mEffect->getParameter(mEffect, index); }

void PluginInstance::SetParameter(int index, float normalised) { mEffect->setParameter(mEffect, index, normalised); }

bool PluginInstance::SetParameterFromText(int index, const std::string& text) {
  return Dispatch(effString2Parameter, index, 0, const_cast<char*>(text.c_str())) != 0;
}

int PluginInstance::FindParameter(const std::string& name) {
  // Asks for the names in index order and stops at the first match, so of two parameters with the
  // same name the lower index wins.
  for (int index = 0; index < ParameterCount(); ++index) {
    if (SameTextIgnoringCase(ParameterName(index), name)) return index;
  }
  return -1;
}

void PluginInstance::SelectProgram(int index) { Dispatch(effSetProgram, 0, index); }

std::string PluginInstance::ProgramName(int index) {
  // effGetProgramNameIndexed answers 0 for an empty name as well as for no support; only the
  // current program can be asked another way.
  char buffer[kTextBufferSize] = {};
  // An answer of 0 for a program that is not current falls through and returns what the buffer
  // holds, which is empty if nothing was written.
  if (Dispatch(effGetProgramNameIndexed, index, -1, buffer) == 0 && index == CurrentProgram()) {
    return CurrentProgramName();
  }
  buffer[kTextBufferSize - 1] = '\0';
  return buffer;
}

std::string PluginInstance::CurrentProgramName() { return TextRequest(effGetProgramName); }

void PluginInstance::RenameCurrentProgram(const std::string& name) {
  Dispatch(effSetProgramName, 0, 0, const_cast<char*>(name.c_str()));
}

int PluginInstance::FindProgram(const std::string& name) {
  for (int index = 0; index < ProgramCount(); ++index) {
    if (SameTextIgnoringCase(ProgramName(index), name)) return index;
  }
  return -1;
}

std::vector<std::uint8_t> PluginInstance::Chunk(bool program) {
  void* data = nullptr;
  // Index 1 asks for the current program and 0 for the whole bank. The plug-in keeps ownership of
  // the memory it points to, so the bytes are copied out before any further call can change them.
  const VstIntPtr size = Dispatch(effGetChunk, program ? 1 : 0, 0, &data);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool PluginInstance::SetChunk(bool program, const std::vector<std::uint8_t>& data) {
  return Dispatch(effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(data.size()),
                  const_cast<std::uint8_t*>(data.data())) != 0;
}

void PluginInstance::Process(float** inputs, float** outputs, int frames) {
  // Both the function pointer and the flag are required; a plug-in with only one of them gets the
  // accumulating call.
  if (mEffect->processReplacing && HasFlag(effFlagsCanReplacing)) {
    mEffect->processReplacing(mEffect, inputs, outputs, frames);
    return;
  }
  // process adds to what the outputs already hold, so without this the previous contents of the
  // buffers would sound again. Outputs must therefore have numOutputs channels of at least
  // `frames` samples.
  for (int channel = 0; channel < mEffect->numOutputs; ++channel) std::fill_n(outputs[channel], frames, 0.f);
  mEffect->process(mEffect, inputs, outputs, frames);
}

void PluginInstance::ProcessDouble(double** inputs, double** outputs, int frames) {
  mEffect->processDoubleReplacing(mEffect, inputs, outputs, frames);
}
