// The CLAP adapter built directly, for what the module's record alone cannot reach: the editor's
// edits, which travel to the host as gestures and values from the next flush or process, and the
// thread checks of debug builds.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ClapTestHost.h"
#include "clap/IPlugCLAP.h"
#include "clap/IPlugCLAPFactory.h"
#include "effect/TavroDelayParams.h"

namespace claptest {
namespace {

const clap_plugin_descriptor kDescriptor{kClapVersion, "test.id", "Test", "", "", "", "", "", "", nullptr};

class ClapAdapterTest : public ::testing::Test {
protected:
  void SetUp() override { Make(); }
  void TearDown() override { plugin->destroy(plugin); }
  void Make() {
    plug = CreateClapPlugin(host.Host(), &kDescriptor);
    plugin = plug->Plugin();
    ASSERT_TRUE(plugin->init(plugin));
    params = static_cast<const clap_plugin_params*>(plugin->get_extension(plugin, CLAP_EXT_PARAMS));
  }
  // One drag of a knob as the editor makes it.
  void Drag(int index, double normalised) {
    plug->BeginParameterEdit(index);
    plug->ApplyEditorValue(index, normalised);
    plug->EndParameterEdit(index);
  }

  ClapTestHost host;
  IPlugCLAP* plug = nullptr;
  const clap_plugin* plugin = nullptr;
  const clap_plugin_params* params = nullptr;
};

using Events = std::vector<OutputEvents::Event>;

void ExpectDrag(const Events& events, clap_id id, double value) {
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(events[1].type, CLAP_EVENT_PARAM_VALUE);
  EXPECT_EQ(events[2].type, CLAP_EVENT_PARAM_GESTURE_END);
  for (const auto& event : events) {
    EXPECT_EQ(event.id, id);
    EXPECT_EQ(event.time, 0u);
    EXPECT_TRUE(event.flags & CLAP_EVENT_IS_LIVE);
  }
  EXPECT_EQ(events[1].value, value);
}

TEST_F(ClapAdapterTest, AnEditorDragReachesTheHostAtTheNextFlush) {
  Drag(kFeedbackAmount, 0.75);
  const double value = plug->Parameter(kFeedbackAmount)->Value();
  EXPECT_EQ(value, 0.5);
  EXPECT_EQ(host.requestFlushes, 3);
  // A host without an output list (one does so) leaves them for the next that has one.
  params->flush(plugin, nullptr, nullptr);
  OutputEvents out;
  params->flush(plugin, nullptr, out.List());
  ExpectDrag(out.events, kFeedbackAmount, value);
  OutputEvents again;
  params->flush(plugin, nullptr, again.List());
  EXPECT_TRUE(again.events.empty());
}

TEST_F(ClapAdapterTest, RefusedEventsWaitInTheirOrder) {
  Drag(kDelayTime, 0.5);
  OutputEvents out;
  out.capacity = 1;
  params->flush(plugin, nullptr, out.List());
  out.capacity = 2;
  params->flush(plugin, nullptr, out.List());
  out.capacity = -1;
  params->flush(plugin, nullptr, out.List());
  ExpectDrag(out.events, kDelayTime, plug->Parameter(kDelayTime)->Value());
}

TEST_F(ClapAdapterTest, ProcessCarriesTheEditsToo) {
  ASSERT_TRUE(plugin->activate(plugin, 48000.0, 1, 128));
  ASSERT_TRUE(plugin->start_processing(plugin));
  Drag(kWetVolume, 0.25);
  ProcessCall call(128, false);
  EXPECT_EQ(plugin->process(plugin, &call.Record()), CLAP_PROCESS_TAIL);
  ExpectDrag(call.out.events, kWetVolume, plug->Parameter(kWetVolume)->Value());
  plugin->stop_processing(plugin);
  plugin->deactivate(plugin);
}

// One host flushes from inside request_flush: each event is out before the next is queued.
TEST_F(ClapAdapterTest, AFlushInsideTheRequestIsServed) {
  struct Context {
    const clap_plugin* plugin;
    const clap_plugin_params* params;
    OutputEvents out;
  } context{plugin, params, {}};
  host.flushContext = &context;
  host.flushInsideRequest = [](void* pointer) {
    auto* c = static_cast<Context*>(pointer);
    c->params->flush(c->plugin, nullptr, c->out.List());
  };
  Drag(kPanning, 0.9);
  ExpectDrag(context.out.events, kPanning, plug->Parameter(kPanning)->Value());
}

TEST_F(ClapAdapterTest, WithoutParameterSupportTheHostIsAskedToProcess) {
  plugin->destroy(plugin);
  host.withheld.push_back(CLAP_EXT_PARAMS);
  Make();
  Drag(kPanning, 0.1);
  EXPECT_EQ(host.requestFlushes, 0);
  EXPECT_EQ(host.requestProcesses, 3);
}

// Debug builds report a call on a thread its role excludes to the host's log; release builds
// check nothing.
TEST_F(ClapAdapterTest, CallsOnTheWrongThreadAreReportedInDebugBuilds) {
  params->count(plugin);
  EXPECT_TRUE(host.logs.empty());
  ASSERT_TRUE(plugin->activate(plugin, 48000.0, 1, 16));
  ProcessCall call(16, false);
  plugin->process(plugin, &call.Record());
  EXPECT_TRUE(host.logs.empty());
  // This thread is neither the main thread nor the audio thread any more.
  std::thread other([] {});
  host.mainThread = std::thread::id();
  host.audioThread = other.get_id();
  other.join();
  params->count(plugin);
  plugin->process(plugin, &call.Record());
  plugin->deactivate(plugin);
#if defined(NDEBUG)
  EXPECT_TRUE(host.logs.empty());
#else
  EXPECT_EQ(host.logs, (std::vector<std::string>{"params.count", "process", "deactivate"}));
#endif
}

}  // namespace
}  // namespace claptest
