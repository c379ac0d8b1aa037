// The component's state through the built module: saved and restored bit for bit, into another
// instance too; streams that end early, fail, or hold something else change nothing; program
// changes from the host.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Vst3TestHost.h"

namespace vst3test {
namespace {

class StateTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { module = new Vst3Module(TAVRO_VST3_PATH); }
  static void TearDownTestSuite() {
    delete module;
    module = nullptr;
  }
  void SetUp() override { ASSERT_NE(module->Factory(), nullptr); }

  static std::vector<double> Values(Vst3::IEditController& controller) {
    std::vector<double> values;
    for (int32_t i = 0; i < controller.getParameterCount(); ++i) {
      Vst3::ParameterInfo info{};
      controller.getParameterInfo(i, &info);
      values.push_back(controller.getParamNormalized(info.id));
    }
    return values;
  }

  static std::vector<uint8_t> Saved(Instance& instance) {
    MemoryStream stream;
    EXPECT_EQ(instance.component->getState(&stream), Vst3::kResultOk);
    return stream.Bytes();
  }

  // Values that are not the defaults, and not what a 32-bit float would carry.
  static void Edit(Instance& instance) {
    instance.controller->setParamNormalized(0, 0.123456789012345);
    instance.controller->setParamNormalized(8, 1.0);
    instance.controller->setParamNormalized(21, 0.987654321);
    instance.controller->setParamNormalized(kBypassId, 1.0);
  }

  static Vst3Module* module;
};

Vst3Module* StateTest::module = nullptr;

TEST_F(StateTest, AStateReopensBitForBitInAnotherInstance) {
  Instance first(module->Factory());
  ASSERT_TRUE(first.Start());
  first.controller->setParamNormalized(kProgramId, 2.0 / 127);
  Edit(first);
  const std::vector<uint8_t> saved = Saved(first);
  const std::vector<double> values = Values(*first.controller);

  Instance second(module->Factory());
  ASSERT_TRUE(second.Start());
  // As a host reopens a project: the component's state, then the same bytes to the controller, then
  // the controller's own state.
  MemoryStream stream(saved);
  ASSERT_EQ(second.component->setState(&stream), Vst3::kResultOk);
  stream.Rewind();
  ASSERT_EQ(second.controller->setComponentState(&stream), Vst3::kResultOk);
  MemoryStream controllerState;
  ASSERT_EQ(second.controller->getState(&controllerState), Vst3::kResultOk);
  controllerState.Rewind();
  ASSERT_EQ(second.controller->setState(&controllerState), Vst3::kResultOk);
  const std::vector<double> restored = Values(*second.controller);
  ASSERT_EQ(restored.size(), values.size());
  EXPECT_EQ(std::memcmp(restored.data(), values.data(), values.size() * sizeof(double)), 0);
  EXPECT_EQ(Saved(second), saved) << "and saves the same bytes again";
  Vst3::char16 name[128];
  second.units->getProgramName(1, 2, name);
  EXPECT_EQ(Narrow(name), "Hard Sell");
}

TEST_F(StateTest, BadStreamsChangeNothing) {
  Instance donor(module->Factory());
  ASSERT_TRUE(donor.Start());
  Edit(donor);
  const std::vector<uint8_t> good = Saved(donor);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::size_t failAfter;
  };
  std::vector<uint8_t> garbage(good.size());
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  std::vector<uint8_t> otherMagic(good);
  std::memcpy(otherMagic.data(), "CcnK", 4);
  std::vector<uint8_t> hugeSize(good.begin(), good.begin() + 12);
  hugeSize[8] = hugeSize[9] = hugeSize[10] = 0xFF;
  hugeSize[11] = 0x7F;
  const Case cases[] = {
      {"empty", {}, SIZE_MAX},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), SIZE_MAX},
      {"ends early", std::vector<uint8_t>(good.begin(), good.end() - 1), SIZE_MAX},
      {"garbage", garbage, SIZE_MAX},
      {"another plug-in's state", otherMagic, SIZE_MAX},
      {"a size beyond any state", hugeSize, SIZE_MAX},
      {"a stream that fails its reads", good, 100},
  };
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.Start());
  instance.controller->setParamNormalized(0, 0.3);
  const std::vector<uint8_t> before = Saved(instance);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream stream(c.bytes);
    stream.failAfter = c.failAfter;
    EXPECT_EQ(instance.component->setState(&stream), Vst3::kResultFalse);
    stream.Rewind();
    EXPECT_EQ(instance.controller->setComponentState(&stream), Vst3::kResultFalse);
    EXPECT_EQ(Saved(instance), before);
  }
  EXPECT_EQ(instance.component->setState(nullptr), Vst3::kInvalidArgument);
  EXPECT_EQ(instance.component->getState(nullptr), Vst3::kInvalidArgument);

  // A stream that gives a few bytes per read, and one with more after the blob (a window into a
  // larger file), still load; the bytes after the blob are not read.
  MemoryStream trickle(good);
  trickle.shortReads = 7;
  EXPECT_EQ(instance.component->setState(&trickle), Vst3::kResultOk);
  std::vector<uint8_t> longer(good);
  longer.insert(longer.end(), {1, 2, 3, 4});
  MemoryStream window(longer);
  EXPECT_EQ(instance.component->setState(&window), Vst3::kResultOk);
  int64_t position = 0;
  window.tell(&position);
  EXPECT_EQ(position, static_cast<int64_t>(good.size()));
  EXPECT_EQ(Saved(instance), good);

  // A stream that takes part of the state and then fails gives an error.
  MemoryStream full;
  full.failAfter = 20;
  EXPECT_EQ(instance.component->getState(&full), Vst3::kResultFalse);
}

TEST_F(StateTest, AProgramChangeFromTheHostLoadsItAndTellsTheHostToReadTheValues) {
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.Start());
  RecordingHandler handler;
  ASSERT_EQ(instance.controller->setComponentHandler(&handler), Vst3::kResultOk);
  EXPECT_EQ(handler.References(), 1);
  // Edits of the current program stay in its slot, as the VST 2 build keeps them.
  instance.controller->setParamNormalized(21, 0.75);
  ASSERT_EQ(instance.controller->setParamNormalized(kProgramId, 5.0 / 127), Vst3::kResultOk);
  EXPECT_EQ(handler.calls, std::vector<std::string>{"restart 4"});
  EXPECT_DOUBLE_EQ(instance.controller->getParamNormalized(kProgramId), 5.0 / 127);
  // "Gentle Comb": 0.001 s of delay, the shortest.
  EXPECT_EQ(instance.controller->normalizedParamToPlain(0, instance.controller->getParamNormalized(0)), 0.001);
  ASSERT_EQ(instance.controller->setParamNormalized(kProgramId, 0.0), Vst3::kResultOk);
  EXPECT_DOUBLE_EQ(instance.controller->getParamNormalized(21), 0.75);
  EXPECT_EQ(handler.calls.size(), 2u);
  // The same program again is no change.
  instance.controller->setParamNormalized(kProgramId, 0.0);
  EXPECT_EQ(handler.calls.size(), 2u);
  instance.controller->setComponentHandler(nullptr);
  EXPECT_EQ(handler.References(), 0);
}

TEST_F(StateTest, AProgramChangeInsideProcessingIsReportedFromTheUserInterfaceThread) {
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.Start());
  RecordingHandler handler;
  instance.controller->setComponentHandler(&handler);
  ProcessCall call(Vst3::kSample32, 0);
  call.data.inputs = call.data.outputs = nullptr;
  call.data.numInputs = call.data.numOutputs = 0;
  call.changes.Add(kProgramId, 0, 1.0 / 127);
  ASSERT_EQ(instance.processor->process(&call.data), Vst3::kResultOk);
  EXPECT_DOUBLE_EQ(instance.controller->getParamNormalized(kProgramId), 1.0 / 127);
  EXPECT_TRUE(handler.calls.empty()) << "never from the audio thread";
  instance.controller->setParamNormalized(kProgramId, 1.0 / 127);
  EXPECT_EQ(handler.calls, std::vector<std::string>{"restart 4"});
  instance.controller->setComponentHandler(nullptr);
}

}  // namespace
}  // namespace vst3test
