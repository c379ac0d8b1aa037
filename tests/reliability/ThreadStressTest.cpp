// Hosts call a plug-in from several threads at once: audio from the audio thread, automation from
// wherever the automation lanes are played, everything else from the user-interface thread. Built
// with ThreadSanitizer (the linux-tsan preset) this test shows that none of it races; in the other
// builds it shows that none of it crashes or deadlocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HostedEffect.h"
#include "vst/VstTextBounds.h"

namespace {

constexpr auto kDuration = std::chrono::seconds(3);
constexpr int kLongestHostBlock = 512;  // never more than the smallest block size set below
constexpr int kBlockSizes[] = {512, 1024, 2048};
constexpr float kSampleRates[] = {44100.0f, 48000.0f, 96000.0f, 22050.0f};

// The three host threads of one instance, each with its own random sequence.
class InstanceTraffic {
public:
  InstanceTraffic(TestHost& host, uint64_t seed) : mEffect(host), mSeed(seed) {
    mEffect.Start(44100.0, kBlockSizes[0]);
  }

  void Run(const std::atomic<bool>& stop) {
    std::thread audio([&] { PlayAudio(stop); });
    std::thread automation([&] { Automate(stop); });
    std::thread interface([&] { UseDispatcher(stop); });
    audio.join();
    automation.join();
    interface.join();
  }

  HostedEffect& Effect() { return mEffect; }
  long AudioBlocks() const { return mAudioBlocks; }
  long DispatcherRounds() const { return mDispatcherRounds; }

private:
  // Blocks of every size up to the host's block size, through all three process callbacks.
  void PlayAudio(const std::atomic<bool>& stop) {
    std::mt19937 random(static_cast<uint32_t>(mSeed));
    std::vector<float> in[2], out[2];
    std::vector<double> in64[2], out64[2];
    for (int c = 0; c < 2; ++c) {
      in[c].assign(kLongestHostBlock, 0.0f);
      out[c].assign(kLongestHostBlock, 0.0f);
      in64[c].assign(kLongestHostBlock, 0.0);
      out64[c].assign(kLongestHostBlock, 0.0);
    }
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    double* inputs64[2] = {in64[0].data(), in64[1].data()};
    double* outputs64[2] = {out64[0].data(), out64[1].data()};
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    AEffect* record = mEffect.Record();
    while (!stop) {
      const int frames = std::uniform_int_distribution<int>(1, kLongestHostBlock)(random);
      for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < frames; ++i) in64[c][i] = in[c][i] = noise(random);
      }
      switch (random() % 3) {
        case 0: record->processReplacing(record, inputs, outputs, frames); break;
        case 1: record->process(record, inputs, outputs, frames); break;
        default: record->processDoubleReplacing(record, inputs64, outputs64, frames); break;
      }
      ++mAudioBlocks;
    }
  }

  // Every parameter in turn, as an automation lane plays it back.
  void Automate(const std::atomic<bool>& stop) {
    std::mt19937 random(static_cast<uint32_t>(mSeed + 1));
    std::uniform_real_distribution<float> normalised(0.0f, 1.0f);
    const int count = mEffect.Record()->numParams;
    while (!stop) {
      for (int i = 0; i < count; ++i) {
        mEffect.SetParameter(i, normalised(random));
        mEffect.GetParameter(i);
      }
    }
  }

  // What a user-interface thread asks for: program changes, saving and restoring state, the
  // parameter texts, and sample-rate and block-size changes with processing off around them.
  void UseDispatcher(const std::atomic<bool>& stop) {
    std::mt19937 random(static_cast<uint32_t>(mSeed + 2));
    const int programs = mEffect.Record()->numPrograms;
    const int parameters = mEffect.Record()->numParams;
    while (!stop) {
      mEffect.Dispatch(effSetProgram, 0, static_cast<VstIntPtr>(random() % programs));
      const std::vector<uint8_t> program = mEffect.GetChunk(ChunkKind::Program);
      const std::vector<uint8_t> bank = mEffect.GetChunk(ChunkKind::Bank);
      for (int i = 0; i < parameters; ++i) {
        mEffect.ParameterName(i);
        mEffect.ParameterDisplay(i);
        char label[kParameterTextBytes] = {};
        mEffect.Dispatch(effGetParamLabel, i, 0, label);
        char display[kParameterTextBytes] = {};
        mEffect.Dispatch(effVendorSpecific, effGetParamDisplay, i, display, 0.5f);
      }
      std::string name = "Take " + std::to_string(mDispatcherRounds);
      mEffect.Dispatch(effSetProgramName, 0, 0, name.data());
      mEffect.ProgramName();
      mEffect.ProgramNameIndexed(static_cast<int>(random() % programs));
      char number[] = "0.25";
      mEffect.Dispatch(effString2Parameter, static_cast<VstInt32>(random() % parameters), 0, number);
      mEffect.SetChunk(ChunkKind::Program, program);
      if (mDispatcherRounds % 4 == 0) mEffect.SetChunk(ChunkKind::Bank, bank);
      if (mDispatcherRounds % 8 == 0) {
        mEffect.Restart(kSampleRates[random() % std::size(kSampleRates)],
                        kBlockSizes[random() % std::size(kBlockSizes)]);
      }
      ++mDispatcherRounds;
    }
  }

  HostedEffect mEffect;
  const uint64_t mSeed;
  long mAudioBlocks = 0;
  long mDispatcherRounds = 0;
};

TEST(ThreadStress, AudioAutomationAndDispatcherOnTwoInstancesAtOnce) {
  TestHost host;
  InstanceTraffic first(host, 1000);
  InstanceTraffic second(host, 2000);
  ASSERT_TRUE(first.Effect().Valid() && second.Effect().Valid());

  std::atomic<bool> stop{false};
  std::thread one([&] { first.Run(stop); });
  std::thread two([&] { second.Run(stop); });
  std::this_thread::sleep_for(kDuration);
  stop = true;
  one.join();
  two.join();

  for (InstanceTraffic* traffic : {&first, &second}) {
    std::printf("instance: %ld audio blocks, %ld dispatcher rounds\n", traffic->AudioBlocks(),
                traffic->DispatcherRounds());
    // Both sides made progress: the lock neither starved a thread nor deadlocked.
    EXPECT_GT(traffic->AudioBlocks(), 0);
    EXPECT_GT(traffic->DispatcherRounds(), 0);
    // And the instance is whole afterwards: its state still reads back complete.
    const std::size_t stateBytes = 8 + 8 * static_cast<std::size_t>(traffic->Effect().Record()->numParams);
    EXPECT_EQ(traffic->Effect().GetChunk(ChunkKind::Program).size(), stateBytes);
  }
}

// A host rendering faster than real time processes back to back while its user-interface thread
// reads and writes parameters. Each parameter call waits for the processing call under way and
// then gets in: the audio thread's next call queues behind it. Counted in processing calls that
// finish while a parameter call waits, not timed, so a slow machine cannot fail it; a rare
// pre-emption of the interface thread just before it asks is allowed for by the 99th percentile.
TEST(ThreadStress, ParameterCallsGetInWhileAudioIsProcessedBackToBack) {
  TestHost host;
  HostedEffect effect(host);
  ASSERT_TRUE(effect.Valid());
  effect.Start(44100.0, 256);
  AEffect* record = effect.Record();
  std::vector<float> values;
  for (int i = 0; i < record->numParams; ++i) values.push_back(effect.GetParameter(i));

  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  std::thread audio([&] {
    std::vector<float> in[2] = {std::vector<float>(256, 0.25f), std::vector<float>(256, -0.25f)};
    std::vector<float> out[2] = {std::vector<float>(256), std::vector<float>(256)};
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    while (!stop) {
      record->processReplacing(record, inputs, outputs, 256);
      blocks.fetch_add(1, std::memory_order_relaxed);
    }
  });
  while (blocks == 0) std::this_thread::yield();

  constexpr int kCalls = 3000;
  std::vector<long> blocksWhileWaiting;
  blocksWhileWaiting.reserve(kCalls);
  for (int call = 0; call < kCalls; ++call) {
    const int index = (call / 3) % record->numParams;
    const long before = blocks.load();
    switch (call % 3) {
      case 0: effect.GetParameter(index); break;
      case 1: effect.SetParameter(index, values[static_cast<std::size_t>(index)]); break;
      default: effect.ParameterDisplay(index); break;
    }
    blocksWhileWaiting.push_back(blocks.load() - before);
  }
  stop = true;
  audio.join();

  std::sort(blocksWhileWaiting.begin(), blocksWhileWaiting.end());
  std::printf("processing calls finished while a parameter call waited: median %ld, 99th percentile "
              "%ld, largest %ld (%ld blocks in all)\n",
              blocksWhileWaiting[kCalls / 2], blocksWhileWaiting[kCalls * 99 / 100],
              blocksWhileWaiting.back(), blocks.load());
  EXPECT_LE(blocksWhileWaiting[kCalls * 99 / 100], 2);
}

}  // namespace
