/*
 * Feeds arbitrary bytes to the plug-in's state loading and compares what it saves before and
 * after. The first input byte sets how the stream behaves and which interface receives the rest. A
 * refused load has to leave the saved state unchanged, while an accepted one has to carry over to
 * a second instance. Any broken expectation ends the process.
 */
#include "Vst3StateFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Vst3TestHost.h"

namespace {

using vst3test::Instance;
using vst3test::MemoryStream;

// Unlike assert, this check stays active in builds that define NDEBUG.
void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "violated: %s\n", what);
  std::abort();
}

// The static local loads the module on the first call and keeps it for all later inputs.
vst3test::Vst3Module& Module() {
  static vst3test::Vst3Module module(TAVRO_VST3_PATH);
  Require(module.Factory() != nullptr, "the module loads and gives its factory");
  return module;
}

std::vector<uint8_t> Saved(Instance& instance) {
  MemoryStream stream;
  Require(instance.component->getState(&stream) == Vst3::kResultOk, "getState succeeds");
  return stream.Bytes();
}

std::unique_ptr<Instance> Fresh() {
  auto instance = std::make_unique<Instance>(Module().Factory());
  Require(instance->component && instance->controller, "an instance is made");
  Require(instance->component->initialize(nullptr) == Vst3::kResultOk, "initialize succeeds");
  return instance;
}

// The first byte chooses how the host's stream behaves; the rest is the state.
struct StreamKind {
  int32_t shortReads;
  bool failing;
  bool toController;
};

// Bit 0 turns on short reads of 1 to 16 bytes, sized by the high four bits; without it those bits
// have no effect. 0x31 gives reads of at most 1 + 3 = 4 bytes into the component, and 6 a failing
// stream into the controller.
StreamKind KindOf(uint8_t selector) {
  return StreamKind{(selector & 1) ? 1 + (selector >> 4) : INT32_MAX, (selector & 2) != 0, (selector & 4) != 0};
}

}  // namespace

int FuzzVst3State(const uint8_t* data, std::size_t size) {
  Module();
  if (!data || size == 0) return 0;
  const StreamKind kind = KindOf(data[0]);
  std::vector<uint8_t> bytes(data + 1, data + size);

  std::unique_ptr<Instance> instance = Fresh();
  instance->controller->setParamNormalized(0, 0.25);
  const std::vector<uint8_t> before = Saved(*instance);
  MemoryStream stream(bytes);
  stream.shortReads = kind.shortReads;
  if (kind.failing) stream.failAfter = bytes.size() / 2;
  const Vst3::tresult result = kind.toController ? instance->controller->setComponentState(&stream)
                                                 : instance->component->setState(&stream);
  Require(result == Vst3::kResultOk || result == Vst3::kResultFalse, "setState gives a defined result");
  const std::vector<uint8_t> after = Saved(*instance);
  if (result != Vst3::kResultOk) {
    Require(after == before, "a refused state changes nothing");
    return 0;
  }
  // The second save is compared with the first, not with the input.
  std::unique_ptr<Instance> other = Fresh();
  MemoryStream again(after);
  Require(other->component->setState(&again) == Vst3::kResultOk, "a saved state restores");
  Require(Saved(*other) == after, "and saves the same bytes again");
  return 0;
}
