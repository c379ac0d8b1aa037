// A host's three threads at once: audio processing, automation through setParameter, and
// user-interface requests through the dispatcher. Every callback holds the plugin lock, so a
// ThreadSanitizer build reports no race and the state stays sound.
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestPlugVST.h"

namespace vsttest {
namespace {

using ConcurrencyTest = HostedPlugTest;

TEST_F(ConcurrencyTest, ProcessingAutomationAndRequestsOnThreeThreads) {
  constexpr int kRounds = 400;
  // Holds the three threads in their yield loops until all of them exist, so their 400 rounds
  // overlap instead of running one after another.
  std::atomic<bool> go{false};

  std::thread audio([&] {
    std::vector<float> left(256, 0.25f), right(256, -0.25f), out0(256), out1(256);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {out0.data(), out1.data()};
    while (!go) std::this_thread::yield();
    for (int round = 0; round < kRounds; ++round) effect->processReplacing(effect, inputs, outputs, 256);
  });
  std::thread automation([&] {
    while (!go) std::this_thread::yield();
    for (int round = 0; round < kRounds; ++round) {
      // Indexes repeat after 22 rounds and values after 100, together after 1100, so no pair
      // occurs twice in 400 rounds.
      effect->setParameter(effect, round % 22, static_cast<float>(round % 100) / 100.f);
      effect->getParameter(effect, (round + 7) % 22);
    }
  });
  std::thread interface([&] {
    char text[256];
    while (!go) std::this_thread::yield();
    for (int round = 0; round < kRounds; ++round) {
      Dispatch(effGetParamDisplay, round % 22, 0, text);
      void* data = nullptr;
      const VstIntPtr size = Dispatch(effGetChunk, 1, 0, &data);
      // The bytes belong to the plug-in; no other thread requests chunks, so no request replaces
      // them during this copy.
      std::vector<uint8_t> chunk(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
      Dispatch(effSetChunk, 1, size, chunk.data());
      Dispatch(effSetProgram, 0, round % 4);
      Dispatch(effString2Parameter, 0, 0, const_cast<char*>("0.5"));
      // Rounds 0, 50 and so on to 350 give sizes 128 to 478, both below and above the 256 frames
      // of the audio calls.
      if (round % 50 == 0) Dispatch(effSetBlockSize, 0, 128 + round);
    }
  });
  go = true;
  audio.join();
  automation.join();
  interface.join();

  // After the joins no other thread uses the plug-in, so it is read directly, without the
  // dispatcher.
  for (int i = 0; i < 22; ++i) {
    const IParameter* p = plug->Parameter(i);
    EXPECT_TRUE(std::isfinite(p->Value()));
    EXPECT_GE(p->Value(), p->Min());
    EXPECT_LE(p->Value(), p->Max());
  }
  for (int frames : plug->blockFrames) EXPECT_LE(frames, 256);
}

}  // namespace
}  // namespace vsttest
