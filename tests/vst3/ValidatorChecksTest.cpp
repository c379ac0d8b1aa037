// What the format's conformance validator checks, each as it runs it, through the built module.
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Vst3TestHost.h"

namespace vst3test {
namespace {

// Most calls here process kValidatorBlock samples. kValidatorMaxBlock is the limit announced in
// the setup, and no call may carry more frames than that.
constexpr int32_t kValidatorBlock = 64;
constexpr int32_t kValidatorMaxBlock = 8192;

// One module serves the whole suite, and each test makes its own Instance from the module's
// factory. The instances are locals of the test bodies, so they are released before
// TearDownTestSuite deletes the module whose code they call.
class ValidatorChecksTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { module = new Vst3Module(TAVRO_VST3_PATH); }
  static void TearDownTestSuite() {
    delete module;
    module = nullptr;
  }
  // A fatal failure here keeps the test body from running, so the tests can use the factory
  // without checking it again.
  void SetUp() override { ASSERT_NE(module->Factory(), nullptr); }

  // One call of frames samples with buffers of its own (silent input) and the given changes.
  static Vst3::tresult ProcessSilence(Vst3::IAudioProcessor& processor, int32_t sampleSize, int32_t frames,
                                      ParameterChanges* changes = nullptr, uint64_t silenceFlags = 0) {
    // One allocation holds four channels in a row: input left and right, then output left and
    // right. With 64 frames they start at elements 0, 64, 128 and 192. Elements of double are
    // large enough for either sample size; 32-bit samples fill only the first half of each region.
    // The minimum of one frame keeps the pointers real when frames is 0.
    std::vector<double> memory(static_cast<std::size_t>(std::max(frames, 1)) * 4, 0.0);
    ProcessCall call(sampleSize, frames);
    call.Buses(memory.data(), memory.data() + frames, memory.data() + 2 * frames, memory.data() + 3 * frames);
    // One bit per channel, so the values 0 to 3 cover a stereo bus.
    call.data.inputs->silenceFlags = silenceFlags;
    // This replaces the queue that ProcessCall points to by default; without changes the processor
    // gets a null pointer here.
    call.data.inputParameterChanges = changes;
    return processor.process(&call.data);
  }

  static Vst3Module* module;
};

Vst3Module* ValidatorChecksTest::module = nullptr;

TEST_F(ValidatorChecksTest, ScanParametersUnitsAndPrograms) {
  // Start is not called, so the component must answer this whole scan before initialize.
  Instance instance(module->Factory());
  Vst3::IEditController& controller = *instance.controller;
  std::set<Vst3::ParamID> ids;
  std::set<std::string> titles;
  int bypasses = 0, programChanges = 0;
  for (int32_t i = 0; i < controller.getParameterCount(); ++i) {
    SCOPED_TRACE(i);
    Vst3::ParameterInfo info{};
    ASSERT_EQ(controller.getParameterInfo(i, &info), Vst3::kResultOk);
    // An ID with the top bit set turns negative in this cast; the format keeps that upper half of
    // the range for the host.
    EXPECT_GE(static_cast<int32_t>(info.id), 0);
    EXPECT_TRUE(ids.insert(info.id).second) << "duplicate ID";
    EXPECT_TRUE(titles.insert(Narrow(info.title)).second) << "duplicate title";
    EXPECT_FALSE(Narrow(info.title).empty());
    EXPECT_GE(info.stepCount, 0);
    EXPECT_GE(info.defaultNormalizedValue, 0.0);
    EXPECT_LE(info.defaultNormalizedValue, 1.0);
    EXPECT_EQ(info.unitId, Vst3::kRootUnitId);
    EXPECT_FALSE((info.flags & Vst3::kCanAutomate) && (info.flags & Vst3::kIsReadOnly));
    EXPECT_FALSE(info.flags & Vst3::kIsHidden);
    if (info.flags & Vst3::kIsBypass) {
      ++bypasses;
      // Masking out the two permitted flags must leave nothing, so the bypass cannot also be a
      // list, read-only or the program change.
      EXPECT_EQ(info.flags & ~(Vst3::kIsBypass | Vst3::kCanAutomate), 0);
    }
    if (info.flags & Vst3::kIsProgramChange) {
      ++programChanges;
      EXPECT_TRUE(info.flags & Vst3::kIsList);
      EXPECT_FALSE(info.flags & Vst3::kIsReadOnly);
    }
  }
  EXPECT_EQ(bypasses, 1);
  EXPECT_EQ(programChanges, 1);

  Vst3::IUnitInfo& units = *instance.units;
  Vst3::UnitInfo root{};
  ASSERT_EQ(units.getUnitInfo(0, &root), Vst3::kResultOk);
  EXPECT_EQ(root.id, 0) << "the first parent-less unit";
  EXPECT_FALSE(Narrow(root.name).empty());
  // -1 is the format's value for a unit without a program list.
  EXPECT_GE(root.programListId, -1);
  Vst3::ProgramListInfo list{};
  ASSERT_EQ(units.getProgramListInfo(0, &list), Vst3::kResultOk);
  EXPECT_GE(list.id, 0);
  EXPECT_EQ(units.getSelectedUnit(), 0);
  EXPECT_EQ(units.selectUnit(0), Vst3::kResultOk);
  uint8_t cid[16];
  // Any result but kResultOk tells the host that there is no separate controller class; Instance
  // accordingly queries the controller from the component itself.
  EXPECT_NE(instance.component->getControllerClassId(cid), Vst3::kResultOk) << "processor and controller united";
}

TEST_F(ValidatorChecksTest, TerminateAndInitializeAgainAndTheStateTransitions) {
  for (int32_t sampleSize : {Vst3::kSample32, Vst3::kSample64}) {
    SCOPED_TRACE(sampleSize);
    Instance instance(module->Factory());
    Vst3::IComponent& component = *instance.component;
    Vst3::IAudioProcessor& processor = *instance.processor;
    // Each terminate is followed by another initialize, here and in the rounds below, so the
    // component ends initialized and the terminate in Instance's destructor has its partner.
    ASSERT_EQ(component.initialize(nullptr), Vst3::kResultOk);
    ASSERT_EQ(component.terminate(), Vst3::kResultOk);
    ASSERT_EQ(component.initialize(nullptr), Vst3::kResultOk);
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(round);
      // The setup comes before setActive(1), since the format allows it to change only while the
      // component is inactive.
      Vst3::ProcessSetup setup{Vst3::kRealtime, sampleSize, kValidatorMaxBlock, 44100.0};
      EXPECT_EQ(processor.setupProcessing(&setup), Vst3::kResultOk);
      EXPECT_EQ(component.setActive(1), Vst3::kResultOk);
      EXPECT_EQ(component.setActive(0), Vst3::kResultOk);
      EXPECT_EQ(component.activateBus(Vst3::kAudio, Vst3::kInput, 0, 0), Vst3::kResultOk);
      EXPECT_EQ(component.activateBus(Vst3::kAudio, Vst3::kOutput, 0, 0), Vst3::kResultOk);
      EXPECT_EQ(component.terminate(), Vst3::kResultOk);
      EXPECT_EQ(component.initialize(nullptr), Vst3::kResultOk);
      // Rounds 0 and 1 switch the buses on again after the new initialize. Rounds 2 and 3 do not,
      // which also means that round 3 asks for the buses to be switched off without having
      // switched them on.
      if (round < 2) {
        EXPECT_EQ(component.activateBus(Vst3::kAudio, Vst3::kInput, 0, 1), Vst3::kResultOk);
        EXPECT_EQ(component.activateBus(Vst3::kAudio, Vst3::kOutput, 0, 1), Vst3::kResultOk);
      }
    }
    // Suspend and resume, with the buses still off from the last round: three times.
    for (int round = 0; round < 3; ++round) {
      Vst3::ProcessSetup setup{Vst3::kRealtime, sampleSize, kValidatorMaxBlock, 44100.0};
      EXPECT_EQ(processor.canProcessSampleSize(sampleSize), Vst3::kResultTrue);
      EXPECT_EQ(processor.setupProcessing(&setup), Vst3::kResultOk);
      EXPECT_EQ(component.setActive(1), Vst3::kResultOk);
      // The call still passes buffers for both buses, and setProcessing has not been called; the
      // processor must accept the block all the same.
      EXPECT_EQ(ProcessSilence(processor, sampleSize, kValidatorBlock), Vst3::kResultOk) << "buses off";
      EXPECT_EQ(component.setActive(0), Vst3::kResultOk);
    }
  }
}

TEST_F(ValidatorChecksTest, TheProcessContextRequirementsAskForTheTempo) {
  Instance instance(module->Factory());
  void* found = nullptr;
  ASSERT_EQ(instance.component->queryInterface(Vst3::kIProcessContextRequirementsIid.bytes, &found), Vst3::kResultOk);
  auto* requirements = static_cast<Vst3::IProcessContextRequirements*>(found);
  // Equality, not a bit test: asking for anything besides the tempo fails too.
  EXPECT_EQ(requirements->getProcessContextRequirements(), Vst3::kNeedTempo);
  // queryInterface handed out a reference of its own, which has to be given back apart from those
  // that Instance holds.
  requirements->release();
}

TEST_F(ValidatorChecksTest, ProcessingSuites) {
  for (int32_t sampleSize : {Vst3::kSample32, Vst3::kSample64}) {
    SCOPED_TRACE(sampleSize);
    Instance instance(module->Factory());
    ASSERT_TRUE(instance.Start(44100.0, kValidatorMaxBlock, sampleSize));
    Vst3::IAudioProcessor& processor = *instance.processor;
    for (int block = 0; block < 3; ++block) EXPECT_EQ(ProcessSilence(processor, sampleSize, kValidatorBlock), Vst3::kResultOk);
    // Every combination of input silence flags.
    for (uint64_t flags = 0; flags < 4; ++flags) {
      EXPECT_EQ(ProcessSilence(processor, sampleSize, kValidatorBlock, nullptr, flags), Vst3::kResultOk);
    }
    // Variable block sizes, the first one 0.
    std::mt19937 random(7);
    // The fixed seed gives the same sizes on each run. After the empty first call they lie between
    // 0 and 8191, so they stay below the maximum block.
    for (int call = 0; call < 21; ++call) {
      const int32_t frames = call == 0 ? 0 : static_cast<int32_t>(random() % kValidatorMaxBlock);
      EXPECT_EQ(ProcessSilence(processor, sampleSize, frames), Vst3::kResultOk) << frames;
    }
    // Automation at sample and at block accuracy on every automatable parameter.
    for (int32_t every : {100, kValidatorBlock}) {
      // For each parameter the points run in ascending offset order, as a queue requires: 82
      // points at a spacing of 100 (0 to 8100) and 128 at a spacing of 64 (0 to 8128).
      ParameterChanges changes;
      for (int32_t i = 0; i < instance.controller->getParameterCount(); ++i) {
        Vst3::ParameterInfo info{};
        instance.controller->getParameterInfo(i, &info);
        if (!(info.flags & Vst3::kCanAutomate)) continue;
        for (int32_t offset = 0; offset < kValidatorMaxBlock; offset += every) {
          changes.Add(info.id, offset, std::uniform_real_distribution<double>(0.0, 1.0)(random));
        }
      }
      // The block has the full 8192 frames so that each offset added above falls inside it.
      EXPECT_EQ(ProcessSilence(processor, sampleSize, kValidatorMaxBlock, &changes), Vst3::kResultOk);
    }
  }
}

TEST_F(ValidatorChecksTest, EverySampleRateOfTheProcessFormatTest) {
  const double rates[] = {22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0,
                          1234.5678, 12345.678, 123456.78, 1234567.8};
  Instance instance(module->Factory());
  // Only initialize, not Start: Start would already set a rate and activate, while the loop needs
  // an inactive component at the top of each pass.
  ASSERT_EQ(instance.component->initialize(nullptr), Vst3::kResultOk);
  for (double rate : rates) {
    SCOPED_TRACE(rate);
    Vst3::ProcessSetup setup{Vst3::kRealtime, Vst3::kSample32, kValidatorMaxBlock, rate};
    EXPECT_EQ(instance.processor->setupProcessing(&setup), Vst3::kResultOk);
    EXPECT_EQ(instance.component->setActive(1), Vst3::kResultOk);
    EXPECT_EQ(ProcessSilence(*instance.processor, Vst3::kSample32, kValidatorBlock), Vst3::kResultOk);
    // Deactivating ends the pass, so that the next rate can be set on the same instance.
    EXPECT_EQ(instance.component->setActive(0), Vst3::kResultOk);
  }
}

TEST_F(ValidatorChecksTest, ProcessingFromAnotherThread) {
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.Start(44100.0, kValidatorMaxBlock));
  // A plain int is enough: only the audio thread writes it, and join orders those writes before
  // the read below.
  int failures = 0;
  std::thread audio([&] {
    // 9999 blocks of 64 samples are 639,936 samples, about 14.5 seconds of audio at 44.1 kHz.
    for (int block = 0; block < 9999; ++block) {
      if (ProcessSilence(*instance.processor, Vst3::kSample32, kValidatorBlock) != Vst3::kResultOk) ++failures;
    }
  });
  audio.join();
  EXPECT_EQ(failures, 0);
}

TEST_F(ValidatorChecksTest, BypassPersistsThroughAPreset) {
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.Start(44100.0, kValidatorMaxBlock));
  // The bypass is switched on and saved, then switched off through both the processor and the
  // controller. The 1.0 expected at the end can therefore come only from the preset.
  ParameterChanges on;
  on.Add(kBypassId, 0, 1.0);
  // A call with no frames and no buses carries parameter changes alone, which is how a host
  // delivers them while no audio runs.
  ProcessCall flush(Vst3::kSample32, 0);
  flush.data.inputs = flush.data.outputs = nullptr;
  flush.data.numInputs = flush.data.numOutputs = 0;
  flush.data.inputParameterChanges = &on;
  ASSERT_EQ(instance.processor->process(&flush.data), Vst3::kResultOk);
  MemoryStream preset;
  ASSERT_EQ(instance.component->getState(&preset), Vst3::kResultOk);
  ParameterChanges off;
  off.Add(kBypassId, 0, 0.0);
  flush.data.inputParameterChanges = &off;
  ASSERT_EQ(instance.processor->process(&flush.data), Vst3::kResultOk);
  instance.controller->setParamNormalized(kBypassId, 0.0);
  EXPECT_EQ(instance.controller->getParamNormalized(kBypassId), 0.0);
  // Saving left the position at the end of the stream, and setState moves it again, so each reader
  // needs its own rewind.
  preset.Rewind();
  ASSERT_EQ(instance.component->setState(&preset), Vst3::kResultOk);
  preset.Rewind();
  ASSERT_EQ(instance.controller->setComponentState(&preset), Vst3::kResultOk);
  EXPECT_EQ(instance.controller->getParamNormalized(kBypassId), 1.0);
}

}  // namespace
}  // namespace vst3test
