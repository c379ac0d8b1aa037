// Texts a host hands to the plug-in: values typed into a parameter field (effString2Parameter),
// preset names (effSetProgramName) and capability questions (effCanDo). A careless host may hand a
// text that has no terminating zero within any sane length.

#include <algorithm>
#include <cstring>

#include "EffectChecks.h"
#include "FuzzInput.h"
#include "FuzzSeeds.h"
#include "FuzzTargets.h"

namespace {

// The adapter reads a host's text no further than the largest text field it could fill, a preset
// name of 256 bytes. A host text without a terminator is therefore given at least that many bytes;
// shorter host buffers are always terminated, as no plug-in can know where they end.
constexpr std::size_t kLongestTextRead = 256;
constexpr std::size_t kLongestText = 1024;
constexpr char kFiller = '7';

const VstInt32 kIndexes[] = {0, 5, 6, 8, 13, 19, 21, 22, -1};

// A host text in a buffer of exactly its own size: the input's bytes, then a zero when the input
// says the text is terminated, or filler bytes up to the longest read when it is not.
std::vector<char> HostText(FuzzInput& in) {
  const bool terminated = in.Flag();
  const std::vector<uint8_t> bytes = in.Bytes(kLongestText);
  std::vector<char> text(bytes.begin(), bytes.end());
  if (terminated) {
    text.push_back('\0');
  } else if (text.size() < kLongestTextRead) {
    text.resize(kLongestTextRead, kFiller);
  }
  return text;
}

}  // namespace

std::vector<uint8_t> HostTextInput(TextRequest request, int32_t index, const std::string& text,
                                   bool terminated) {
  std::vector<uint8_t> input;
  input.push_back(static_cast<uint8_t>(request));
  input.push_back(255);  // the index as a raw value
  AppendBytes(input, &index, sizeof index);
  input.push_back(terminated ? 1 : 0);
  const auto length = static_cast<uint16_t>(std::min(text.size(), kLongestText));
  AppendBytes(input, &length, sizeof length);
  AppendBytes(input, text.data(), length);
  return input;
}

int FuzzHostTexts(const uint8_t* data, std::size_t size) {
  FuzzedInstance instance;
  HostedEffect& effect = instance.effect;
  if (!data) return 0;
  FuzzInput in(data, size);
  while (!in.Empty()) {
    const auto request = static_cast<TextRequest>(in.Below(4));
    const VstInt32 index = in.PickOrRaw(kIndexes);
    std::vector<char> text = HostText(in);
    switch (request) {
      case TextRequest::String2Parameter: effect.Dispatch(effString2Parameter, index, 0, text.data()); break;
      case TextRequest::SetProgramName: effect.Dispatch(effSetProgramName, 0, 0, text.data()); break;
      case TextRequest::CanDo: effect.Dispatch(effCanDo, 0, 0, text.data()); break;
      case TextRequest::SetProgram: effect.Dispatch(effSetProgram, 0, index); break;
    }
  }
  RequireSaneParameters(effect);
  RequireStableState(effect);
  return 0;
}
