// Processing through the built module: the echo, parameter changes at their offsets, both sample
// sizes, flushes, the host's tempo, bypass, the tail, and calls in the wrong state.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Vst3TestHost.h"

namespace vst3test {
namespace {

// Runs audio through instances of the built module and checks the samples and result codes that
// come back. A test makes an Instance from the shared module's factory and brings it up with
// Start, or step by step where the order of calls is the subject. It then puts buffers and
// parameter changes into a ProcessCall for process, or lets Render split a longer input into
// calls. Stereo signals lie in one vector, all left samples and then all right ones, so the right
// channel begins at the frame count. Values set through the controller reach the processor of the
// same instance.
constexpr int kFrames = 512;
// These IDs are the indices in the parameter table of ModuleTest.cpp and have to stay in step with
// it.
constexpr Vst3::ParamID kDriftAmount = 3;
constexpr Vst3::ParamID kFeedback = 6;
constexpr Vst3::ParamID kWetVolume = 21;

// As in ModuleTest, one module serves the whole suite, and every Instance must be gone before it
// is deleted at the end.
class ProcessingTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { module = new Vst3Module(TAVRO_VST3_PATH); }
  static void TearDownTestSuite() {
    delete module;
    module = nullptr;
  }
  void SetUp() override { ASSERT_NE(module->Factory(), nullptr); }

  // A noisy stereo input of frames samples per channel, left then right.
  static std::vector<float> Noise(int frames) {
    std::vector<float> noise(static_cast<std::size_t>(frames) * 2);
    // The fixed seed gives the same samples on every call and every run, which the comparisons
    // between renders depend on.
    uint32_t state = 12345;
    for (float& sample : noise) {
      // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
      // compiler.
      state = state * 1664525u + 1013904223u;
      // Read as signed, the state runs from -2^31 to 2^31 - 1. Divided by 2^31 and halved, that
      // gives samples from -0.5 to 0.5; a state of 0x80000000 becomes -0.5.
      sample = static_cast<float>(static_cast<int32_t>(state) / 2147483648.0 * 0.5);
    }
    return noise;
  }

  // Two instances in one process draw the drift's numbers one after the other: without drift
  // their sounds can be compared.
  static void NoDrift(Instance& instance) { instance.controller->setParamNormalized(kDriftAmount, 0.0); }

  static Vst3Module* module;
};

Vst3Module* ProcessingTest::module = nullptr;

TEST_F(ProcessingTest, AnImpulseComesBackAfterTheDelayTime) {
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.Start());
  instance.controller->setParamNormalized(kDriftAmount, 0.0);
  const int frames = 44100 / 2;
  std::vector<float> input(static_cast<std::size_t>(frames) * 2, 0.f);
  // One impulse per channel: index frames is the first sample of the right channel.
  input[0] = input[frames] = 1.f;
  const std::vector<float> output = Render(*instance.processor, input, frames, kFrames);
  // The default delay is 0.2 s: the loudest sample after the dry impulse is the first echo.
  const auto loudest = std::max_element(output.begin() + 100, output.begin() + frames,
                                        [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  // 0.2 s at 44100 Hz is 8820 samples. The search starts at sample 100 to leave out the dry
  // impulse and covers the left channel only.
  EXPECT_NEAR(loudest - output.begin(), 8820, 2);
  // The size is taken without its sign, so an inverted echo counts as well.
  EXPECT_GT(std::fabs(*loudest), 0.1f);
}

TEST_F(ProcessingTest, ChangesTakeEffectAtTheirOffsetsAsSplitCallsWould) {
  const std::vector<float> input = Noise(kFrames);
  std::vector<float> whole(input.size()), split(input.size());
  {
    Instance instance(module->Factory());
    ASSERT_TRUE(instance.Start());
    NoDrift(instance);
    std::vector<float> in(input);
    ProcessCall call(Vst3::kSample32, kFrames);
    call.Buses(in.data(), in.data() + kFrames, whole.data(), whole.data() + kFrames);
    // Queues in any order of parameters; the host's points in order within each; an ID the plug-in
    // does not have is ignored.
    call.changes.Add(kWetVolume, 300, 0.9);
    // The unknown ID sits among real changes: it must neither fail the call nor disturb the
    // others.
    call.changes.Add(4711, 10, 0.5);
    call.changes.Add(kFeedback, 100, 0.2);
    call.changes.Add(kWetVolume, 0, 0.1);
    ASSERT_EQ(instance.processor->process(&call.data), Vst3::kResultOk);
    // After the call the controller holds the last point of the queue, 0.9 at offset 300, not the
    // 0.1 from offset 0.
    EXPECT_DOUBLE_EQ(instance.controller->getParamNormalized(kWetVolume), 0.9);
  }
  {
    Instance instance(module->Factory());
    ASSERT_TRUE(instance.Start());
    NoDrift(instance);
    std::vector<float> in(input);
    // The cuts lie where the changes fall in the single call, giving parts of 100, 200 and 212
    // frames. Each change is then at offset 0 of its part.
    const int cuts[] = {0, 100, 300, kFrames};
    for (int part = 0; part < 3; ++part) {
      const int start = cuts[part];
      ProcessCall call(Vst3::kSample32, cuts[part + 1] - start);
      // Both channels advance by start, the right one from its own beginning at kFrames.
      call.Buses(in.data() + start, in.data() + kFrames + start, split.data() + start, split.data() + kFrames + start);
      if (part == 0) call.changes.Add(kWetVolume, 0, 0.1);
      if (part == 1) call.changes.Add(kFeedback, 0, 0.2);
      if (part == 2) call.changes.Add(kWetVolume, 0, 0.9);
      ASSERT_EQ(instance.processor->process(&call.data), Vst3::kResultOk);
    }
  }
  // Compared without tolerance: a change applied even one sample early or late would show.
  EXPECT_EQ(whole, split);
}

TEST_F(ProcessingTest, DoublesAndFloatsGiveTheSameSoundAndInPlaceBuffersWork) {
  const std::vector<float> input = Noise(kFrames);
  Instance floats(module->Factory()), doubles(module->Factory());
  ASSERT_TRUE(floats.Start(44100.0, kFrames, Vst3::kSample32));
  ASSERT_TRUE(doubles.Start(44100.0, kFrames, Vst3::kSample64));
  NoDrift(floats);
  NoDrift(doubles);
  const std::vector<float> single = Render(*floats.processor, input, kFrames, kFrames);
  std::vector<double> buffer(input.begin(), input.end());
  ProcessCall call(Vst3::kSample64, kFrames);
  // Input and output are the same memory, so the render overwrites its own input. The float render
  // above works from the untouched vector.
  call.Buses(buffer.data(), buffer.data() + kFrames, buffer.data(), buffer.data() + kFrames);
  ASSERT_EQ(doubles.processor->process(&call.data), Vst3::kResultOk);
  for (std::size_t i = 0; i < single.size(); ++i) {
    // The double result is rounded to float and must then match exactly, so the two paths may
    // differ only by what that rounding removes.
    ASSERT_EQ(single[i], static_cast<float>(buffer[i])) << i;
  }
  // A call of the other sample size than the one set up is refused.
  ProcessCall wrong(Vst3::kSample32, kFrames);
  wrong.Buses(buffer.data(), buffer.data(), buffer.data(), buffer.data());
  EXPECT_EQ(doubles.processor->process(&wrong.data), Vst3::kInvalidArgument);
}

TEST_F(ProcessingTest, FlushCallsApplyTheirChangesAndTouchNoBuffers) {
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.Start());
  // The channel count matters only where buffers is true; the other cases have no buses at all.
  struct Case {
    const char* name;
    bool buffers;
    int32_t channels;
    int32_t frames;
  };
  // The last case asks for 64 frames but gives nowhere to write them, so the frame count alone
  // does not make a call an audio call.
  const Case cases[] = {{"no buffers", false, 0, 0}, {"buses of no channels", true, 0, 0},
                        {"no output bus", false, 0, 64}};
  double wet = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessCall call(Vst3::kSample32, c.frames);
    if (!c.buffers) {
      call.data.numInputs = call.data.numOutputs = 0;
      call.data.inputs = call.data.outputs = nullptr;
    } else {
      call.data.inputs->numChannels = call.data.outputs->numChannels = c.channels;
    }
    // A flush may come without a process context, so process must not read one unchecked.
    call.data.processContext = nullptr;
    // The value climbs through 0.25, 0.5 and 0.75, so a case whose change is lost still shows the
    // previous value and fails.
    wet += 0.25;
    call.changes.Add(kWetVolume, 0, wet);
    call.changes.Add(kBypassId, 0, 1.0);
    EXPECT_EQ(instance.processor->process(&call.data), Vst3::kResultOk);
    EXPECT_DOUBLE_EQ(instance.controller->getParamNormalized(kWetVolume), wet);
    EXPECT_EQ(instance.controller->getParamNormalized(kBypassId), 1.0);
  }
  // The emptiest call: no frames, no list of changes and no bus pointers. It must still succeed.
  ProcessCall empty(Vst3::kSample32, 0);
  empty.data.inputParameterChanges = nullptr;
  empty.data.inputs = empty.data.outputs = nullptr;
  EXPECT_EQ(instance.processor->process(&empty.data), Vst3::kResultOk);
}

TEST_F(ProcessingTest, TheHostsTempoCountsOnlyWhenItVouchesForIt) {
  // "Syncopated Drummer" follows the tempo: at 60 BPM its echo differs from the 120 BPM default.
  const std::vector<float> input = Noise(kFrames * 200);
  // Each render uses a fresh instance, so no echoes from one tempo are left in the next.
  auto render = [&](double tempo, uint32_t flags) {
    Instance instance(module->Factory());
    EXPECT_TRUE(instance.Start());
    // Program 4 of 0 to 127, set as a normalised value.
    instance.controller->setParamNormalized(kProgramId, 4.0 / 127);
    std::vector<float> in(input), out(input.size());
    const int frames = static_cast<int>(input.size() / 2);
    for (int done = 0; done < frames; done += kFrames) {
      ProcessCall call(Vst3::kSample32, kFrames);
      call.context.tempo = tempo;
      // The flags tell the plug-in which context fields hold good; without kTempoValid the tempo
      // beside them must be ignored.
      call.context.state = flags;
      call.Buses(in.data() + done, in.data() + frames + done, out.data() + done, out.data() + frames + done);
      instance.processor->process(&call.data);
    }
    return out;
  };
  const std::vector<float> at120 = render(120.0, Vst3::kTempoValid);
  EXPECT_EQ(render(60.0, 0), at120) << "a tempo not vouched for is not used";
  // Without this check the one before would prove little, as an effect that never read the tempo
  // would pass it too.
  EXPECT_NE(render(60.0, Vst3::kTempoValid), at120);
}

TEST_F(ProcessingTest, BypassPassesTheInputThroughAfterAShortFade) {
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.Start());
  const int blocks = 24;
  const int frames = kFrames * blocks;
  const std::vector<float> input = Noise(frames);
  std::vector<float> in(input), out(input.size());
  // Bypass switches on at offset 100 of the twentieth block, after the first echoes.
  const int switchAt = kFrames * 20 + 100;
  for (int block = 0; block < blocks; ++block) {
    const int start = block * kFrames;
    ProcessCall call(Vst3::kSample32, kFrames);
    call.Buses(in.data() + start, in.data() + frames + start, out.data() + start, out.data() + frames + start);
    // Blocks count from 0, so block 20 starts at sample 10240 and the change falls on sample
    // 10340, which is switchAt.
    if (block == 20) call.changes.Add(kBypassId, 100, 1.0);
    ASSERT_EQ(instance.processor->process(&call.data), Vst3::kResultOk);
  }
  // Sample 9000 lies after the first echo at 8820. The output must differ from the input here, or
  // the equality after the switch would say nothing about bypass.
  EXPECT_NE(std::vector<float>(out.begin() + 9000, out.begin() + switchAt),
            std::vector<float>(input.begin() + 9000, input.begin() + switchAt));
  // The fade takes 5 ms (221 samples at 44.1 kHz); after it the output is the input.
  for (int i = switchAt + 221; i < frames; ++i) {
    // Exact equality from sample 10561 to the end, in both channels: no rest of the effect may be
    // mixed in once the fade is over.
    ASSERT_EQ(out[i], input[i]) << i;
    ASSERT_EQ(out[frames + i], input[frames + i]) << i;
  }
  EXPECT_NE(out[switchAt + 100], input[switchAt + 100]) << "half way through the fade";
  EXPECT_EQ(instance.controller->getParamNormalized(kBypassId), 1.0);
}

TEST_F(ProcessingTest, TheTailFollowsTheSettingsAndIsInfiniteWithoutDecay) {
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.Start());
  const uint32_t tail = instance.processor->getTailSamples();
  // The tail must be longer than one delay of 8820 samples, since the first echo alone arrives
  // that late, and shorter than a minute.
  EXPECT_GT(tail, 8820u);
  EXPECT_LT(tail, 44100u * 60);
  // No process call comes between, so the tail has to follow a value set through the controller at
  // once.
  instance.controller->setParamNormalized(kFeedback, 0.9);
  EXPECT_GT(instance.processor->getTailSamples(), tail);
  instance.controller->setParamNormalized(kFeedback, 1.0);
  EXPECT_EQ(instance.processor->getTailSamples(), Vst3::kInfiniteTail);
  // The bottom of the normalised range is full negative feedback, not none, so both ends of the
  // range give an infinite tail.
  instance.controller->setParamNormalized(kFeedback, 0.0);
  EXPECT_EQ(instance.processor->getTailSamples(), Vst3::kInfiniteTail) << "feedback -1 rings for ever too";
}

TEST_F(ProcessingTest, CallsInTheWrongStateGetTheFormatsErrorCode) {
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.component && instance.processor);
  std::vector<float> buffer(kFrames * 2, 0.f);
  ProcessCall call(Vst3::kSample32, kFrames);
  call.Buses(buffer.data(), buffer.data() + kFrames, buffer.data(), buffer.data() + kFrames);
  // This setup is valid throughout, so every refusal of it below comes from the state. The
  // accepted order is initialize, setupProcessing, setActive and then process.
  Vst3::ProcessSetup setup{Vst3::kRealtime, Vst3::kSample32, kFrames, 44100.0};
  EXPECT_EQ(instance.processor->setupProcessing(&setup), Vst3::kNotInitialized) << "before initialize";
  ASSERT_EQ(instance.component->initialize(nullptr), Vst3::kResultOk);
  EXPECT_EQ(instance.processor->process(&call.data), Vst3::kNotInitialized) << "before setup";
  EXPECT_EQ(instance.component->setActive(1), Vst3::kNotInitialized) << "before setup";
  EXPECT_EQ(instance.processor->setProcessing(1), Vst3::kNotInitialized) << "without setActive";
  ASSERT_EQ(instance.processor->setupProcessing(&setup), Vst3::kResultOk);
  EXPECT_EQ(instance.processor->process(&call.data), Vst3::kNotInitialized) << "before setActive";
  EXPECT_EQ(instance.component->setActive(1), Vst3::kResultOk);
  EXPECT_EQ(instance.component->setActive(1), Vst3::kResultOk) << "twice";
  // The block size and rate may change only while the component is inactive.
  EXPECT_EQ(instance.processor->setupProcessing(&setup), Vst3::kResultFalse) << "while active";
  // No setProcessing(1) has succeeded before this call: being active is enough for process.
  EXPECT_EQ(instance.processor->process(&call.data), Vst3::kResultOk);
  EXPECT_EQ(instance.processor->process(nullptr), Vst3::kInvalidArgument);
  Vst3::ProcessSetup bad{Vst3::kRealtime, 7, kFrames, 44100.0};
  // The component is still active, where a valid setup gets kResultFalse. The different code here
  // means the arguments are checked before the state.
  EXPECT_EQ(instance.processor->setupProcessing(&bad), Vst3::kInvalidArgument);
  EXPECT_EQ(instance.processor->setupProcessing(nullptr), Vst3::kInvalidArgument);
  EXPECT_EQ(instance.component->setActive(0), Vst3::kResultOk);
  // Once inactive, even the call that stops processing is refused.
  EXPECT_EQ(instance.processor->setProcessing(0), Vst3::kNotInitialized);
}

TEST_F(ProcessingTest, CallsLongerThanTheBlockAreProcessedWhole) {
  const std::vector<float> input = Noise(kFrames * 4);
  Instance small(module->Factory()), large(module->Factory());
  // Set up for blocks of 64 frames, this instance then gets 2048 frames in one call, 32 times its
  // block.
  ASSERT_TRUE(small.Start(44100.0, 64));
  ASSERT_TRUE(large.Start(44100.0, kFrames * 4));
  NoDrift(small);
  NoDrift(large);
  // Render is given the whole length as its block size, so each instance gets the input in a
  // single call. The results must be identical, so splitting inside the plug-in may leave no
  // trace.
  EXPECT_EQ(Render(*small.processor, input, kFrames * 4, kFrames * 4),
            Render(*large.processor, input, kFrames * 4, kFrames * 4));
}

}  // namespace
}  // namespace vst3test
