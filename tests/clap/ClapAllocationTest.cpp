// Nothing the host calls on its audio thread allocates: start, process (with value and transport
// events), reset and stop, counted through the built module's own calls to the C library.
#include <gtest/gtest.h>

#include "ClapModule.h"
#include "effect/TavroDelayParams.h"
#include "tests/effect/AllocationCounter.h"

namespace claptest {
namespace {

TEST(ClapAllocationTest, TheAudioThreadCallsAllocateNothing) {
  ClapModule module(TAVRO_CLAP_PATH);
  ASSERT_TRUE(module.Loaded());
  ClapInstance instance(module);
  ASSERT_TRUE(instance.Activate(48000.0, 1, 1024));
  ProcessCall call(1024, false);
  for (uint32_t at = 0; at < 1024; at += 50) call.in.AddValue(at, at % kNumParams, 0.5);
  clap_event_transport transport{};
  transport.header = {sizeof transport, 300, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
  transport.flags = CLAP_TRANSPORT_HAS_TEMPO;
  transport.tempo = 99.0;
  call.in.Add(transport);
  call.Record().transport = &transport;
  OutputEvents out;
  enginetest::ArmAllocationCounter();
  const bool started = instance.plugin->start_processing(instance.plugin);
  for (int block = 0; block < 20; ++block) instance.plugin->process(instance.plugin, &call.Record());
  instance.plugin->reset(instance.plugin);
  instance.plugin->process(instance.plugin, &call.Record());
  instance.plugin->stop_processing(instance.plugin);
  const long counted = enginetest::DisarmAllocationCounter();
  EXPECT_TRUE(started);
  EXPECT_EQ(counted, 0);
  // The count does see the module: a save on the main thread allocates its blob.
  enginetest::ArmAllocationCounter();
  const bool saved = !instance.Save().empty();
  EXPECT_GT(enginetest::DisarmAllocationCounter(), 0);
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace claptest
