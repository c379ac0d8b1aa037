// The Linux module's editor in a host window of the test's own, on an X server the test starts:
// served only by the host's timer, as a CLAP host serves it, a drag of a knob reaches the host as
// one balanced gesture with the values the knob took, and closing the editor gives the timer back.
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ClapModule.h"
#include "SyntheticInput.h"
#include "TestHostWindow.h"
#include "XvfbServer.h"
#include "tests/editor/EditorGestures.h"

namespace claptest {
namespace {

using editorgestures::kDragPath;
using editorgestures::kKnobParameter;
using editorgestures::kKnobX;
using editorgestures::kKnobY;

TEST(ClapEditorX11Test, AKnobDragReachesTheHostAsOneGesture) {
  x11test::XvfbServer server;
  ASSERT_TRUE(server.Start()) << server.Failure();
  x11test::DisplayEnvironment display(server.DisplayName());
  ClapModule module(TAVRO_CLAP_PATH);
  ClapInstance instance(module);
  const auto* gui = instance.Extension<clap_plugin_gui>(CLAP_EXT_GUI);
  const auto* timers = instance.Extension<clap_plugin_timer_support>(CLAP_EXT_TIMER_SUPPORT);
  ASSERT_TRUE(gui->create(instance.plugin, CLAP_WINDOW_API_X11, false));
  x11test::TestHostWindow window(server.DisplayName(), 736, 512, 40, 30);
  ASSERT_TRUE(window.Ready());
  clap_window parent{CLAP_WINDOW_API_X11, {}};
  parent.x11 = window.Id();
  ASSERT_TRUE(gui->set_parent(instance.plugin, &parent));
  ASSERT_TRUE(gui->show(instance.plugin));
  ASSERT_EQ(instance.host.timers.size(), 1u);
  const auto serve = [&](int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
      for (clap_id timer : std::vector<clap_id>(instance.host.timers)) timers->on_timer(instance.plugin, timer);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  serve(300);
  const double before = instance.Value(kKnobParameter);
  x11test::SyntheticInput input(window.Connection());
  ASSERT_TRUE(input.Available());
  input.MoveTo(window.X() + kKnobX, window.Y() + kKnobY);
  serve(50);
  input.Press(x11test::kLeftButton);
  serve(50);
  for (const auto& step : kDragPath) {
    input.MoveTo(window.X() + kKnobX + step.dx, window.Y() + kKnobY + step.dy);
    serve(50);
  }
  input.Release(x11test::kLeftButton);
  serve(100);

  OutputEvents out;
  instance.Params().flush(instance.plugin, nullptr, out.List());
  ASSERT_GE(out.events.size(), 3u);
  EXPECT_EQ(out.events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(out.events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
  for (std::size_t i = 1; i + 1 < out.events.size(); ++i) EXPECT_EQ(out.events[i].type, CLAP_EVENT_PARAM_VALUE);
  for (const auto& event : out.events) EXPECT_EQ(event.id, static_cast<clap_id>(kKnobParameter));
  const double after = instance.Value(kKnobParameter);
  EXPECT_GT(after, before);
  EXPECT_EQ(out.events[out.events.size() - 2].value, after);

  EXPECT_TRUE(gui->hide(instance.plugin));
  EXPECT_TRUE(instance.host.timers.empty());
  EXPECT_TRUE(gui->show(instance.plugin));
  EXPECT_EQ(instance.host.timers.size(), 1u);
  gui->destroy(instance.plugin);
  EXPECT_TRUE(instance.host.timers.empty());
}

}  // namespace
}  // namespace claptest
