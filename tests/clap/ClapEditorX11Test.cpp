// The Linux module's editor in a host window of the test's own, on an X server the test starts:
// served only by the host's timer, as a CLAP host serves it, a drag of a knob reaches the host as
// one balanced gesture with the values the knob took, and closing the editor gives the timer back;
// the host's scale resizes the shown editor as one opened at that scale, and the user's choice in
// the scale menu is asked of the host, taken only when the host resizes.
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ClapModule.h"
#include "SyntheticInput.h"
#include "TestHostWindow.h"
#include "WindowCapture.h"
#include "X11MenuDriver.h"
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
  // Serves for at least the given time. The loop walks a copy of the timer list, because a
  // callback may register or unregister a timer and so change the host's list under the iteration.
  const auto serve = [&](int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
      for (clap_id timer : std::vector<clap_id>(instance.host.timers)) timers->on_timer(instance.plugin, timer);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  // The shown editor gets time to settle and paint before the pointer arrives, so the value read
  // next is the one the drag starts from.
  serve(300);
  const double before = instance.Value(kKnobParameter);
  x11test::SyntheticInput input(window.Connection());
  ASSERT_TRUE(input.Available());
  // The pointer is placed in screen coordinates, so the window's position is added to the knob's
  // place inside it.
  input.MoveTo(window.X() + kKnobX, window.Y() + kKnobY);
  serve(50);
  input.Press(x11test::kLeftButton);
  serve(50);
  // Serving between the steps lets the editor take the drag in stages, as with a moving hand,
  // instead of finding one jump at the end.
  for (const auto& step : kDragPath) {
    input.MoveTo(window.X() + kKnobX + step.dx, window.Y() + kKnobY + step.dy);
    serve(50);
  }
  input.Release(x11test::kLeftButton);
  serve(100);

  OutputEvents out;
  // The instance was not activated, so no process call carries events out. A flush with no input
  // list collects what the editor's gesture left for the host.
  instance.Params().flush(instance.plugin, nullptr, out.List());
  // Three is the smallest complete gesture: begin, one value, end. The checks below also index
  // from both ends and need these entries.
  ASSERT_GE(out.events.size(), 3u);
  EXPECT_EQ(out.events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(out.events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
  // The bounds leave out the first and last event: of five events, indices 1 to 3 must be values.
  // A second begin or end in the middle would fail here.
  for (std::size_t i = 1; i + 1 < out.events.size(); ++i) EXPECT_EQ(out.events[i].type, CLAP_EVENT_PARAM_VALUE);
  for (const auto& event : out.events) EXPECT_EQ(event.id, static_cast<clap_id>(kKnobParameter));
  const double after = instance.Value(kKnobParameter);
  EXPECT_GT(after, before);
  // The event before the closing one holds the last value sent. It is compared exactly, since the
  // host's record and the plug-in's answer must not drift apart.
  EXPECT_EQ(out.events[out.events.size() - 2].value, after);

  // The timer belongs to the shown state: hiding returns it, showing again takes one, and
  // destroying the gui without a hide returns it too.
  EXPECT_TRUE(gui->hide(instance.plugin));
  EXPECT_TRUE(instance.host.timers.empty());
  EXPECT_TRUE(gui->show(instance.plugin));
  EXPECT_EQ(instance.host.timers.size(), 1u);
  gui->destroy(instance.plugin);
  EXPECT_TRUE(instance.host.timers.empty());
}

// One instance's editor shown in the host's window and served by its timer, as a host does.
class ShownGui {
public:
  // Keeps a host's order: create, scale, size, parent, show. A scaleBefore of 0 sends no scale.
  // The checks are EXPECT because gtest's fatal ones cannot be used in a constructor.
  ShownGui(const ClapModule& module, const x11test::TestHostWindow& window, double scaleBefore)
      : instance(module), mWindow(window) {
    gui = instance.Extension<clap_plugin_gui>(CLAP_EXT_GUI);
    mTimers = instance.Extension<clap_plugin_timer_support>(CLAP_EXT_TIMER_SUPPORT);
    EXPECT_TRUE(gui->create(instance.plugin, CLAP_WINDOW_API_X11, false));
    if (scaleBefore > 0.0) {
      EXPECT_TRUE(gui->set_scale(instance.plugin, scaleBefore));
    }
    // The numbers go unused, but the question counts: a host that has read the size makes its
    // window to fit, so opening at that size needs no resize request.
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(gui->get_size(instance.plugin, &width, &height));
    clap_window parent{CLAP_WINDOW_API_X11, {}};
    parent.x11 = window.Id();
    EXPECT_TRUE(gui->set_parent(instance.plugin, &parent));
    EXPECT_TRUE(gui->show(instance.plugin));
    Serve();
  }
  // The body runs before the members are destroyed, so the gui goes while its plug-in instance
  // still exists.
  ~ShownGui() { gui->destroy(instance.plugin); }
  ShownGui(const ShownGui&) = delete;
  ShownGui& operator=(const ShownGui&) = delete;

  // Twenty rounds with 10 ms sleeps give the editor at least 200 ms of timer service per call.
  void Serve() {
    for (int tick = 0; tick < 20; ++tick) {
      for (clap_id timer : std::vector<clap_id>(instance.host.timers)) mTimers->on_timer(instance.plugin, timer);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Finds the editor as the one child of the host window. With no child or several the answer is
  // 0, so two editors must not share the window at once.
  Window EditorWindow() const {
    XSync(mWindow.Connection(), False);
    const std::vector<Window> children = mWindow.Children();
    return children.size() == 1 ? children[0] : 0;
  }
  // The size get_size answers and the editor's window has.
  void ExpectSize(uint32_t width, uint32_t height) const {
    uint32_t answeredWidth = 0, answeredHeight = 0;
    EXPECT_TRUE(gui->get_size(instance.plugin, &answeredWidth, &answeredHeight));
    EXPECT_EQ(answeredWidth, width);
    EXPECT_EQ(answeredHeight, height);
    const std::optional<x11test::WindowGeometry> place = mWindow.GeometryOf(EditorWindow());
    // A fatal check in a helper returns from the helper alone; the calling test goes on after it.
    ASSERT_TRUE(place);
    EXPECT_EQ(static_cast<uint32_t>(place->width), width);
    EXPECT_EQ(static_cast<uint32_t>(place->height), height);
  }
  std::unique_ptr<IMemoryBitmap> Picture() const {
    return x11test::CaptureWindow(mWindow.Connection(), EditorWindow());
  }

  ClapInstance instance;
  const clap_plugin_gui* gui = nullptr;

private:
  // Held by reference, so the window must outlive this object.
  const x11test::TestHostWindow& mWindow;
  const clap_plugin_timer_support* mTimers = nullptr;
};

// An X server of the test's own, the module, and a host window with room for the largest scale,
// the pointer away from it so that no readout shows.
class ClapScaleX11Test : public ::testing::Test {
protected:
  // The order matters: the display name is asked of a started server, and the environment is set
  // before the module is loaded and the window opened.
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << server.Failure();
    mDisplay = std::make_unique<x11test::DisplayEnvironment>(server.DisplayName());
    module = std::make_unique<ClapModule>(TAVRO_CLAP_PATH);
    window = std::make_unique<x11test::TestHostWindow>(server.DisplayName(), 1500, 1100, 0, 0);
    ASSERT_TRUE(window->Ready());
    input = std::make_unique<x11test::SyntheticInput>(window->Connection());
    // The window is asked for at (0, 0) with 1500 by 1100 pixels, so this point lies beyond both
    // its edges.
    input->MoveTo(1590, 1190);
  }

  // Members are destroyed in reverse order, so the server goes last, after the input, the window,
  // the module and the display setting.
  x11test::XvfbServer server;
  std::unique_ptr<x11test::DisplayEnvironment> mDisplay;
  std::unique_ptr<ClapModule> module;
  std::unique_ptr<x11test::TestHostWindow> window;
  std::unique_ptr<x11test::SyntheticInput> input;
};

TEST_F(ClapScaleX11Test, TheHostsScaleResizesTheShownEditorAsOneOpenedAtThatScale) {
  struct Case {
    double scale;
    uint32_t width, height;
  };
  // The sizes are the base 736 by 512 times the scale: 736 * 1.5 = 1104 and 512 * 1.5 = 768.
  for (const Case& c : {Case{1.5, 1104, 768}, Case{2.0, 1472, 1024}}) {
    SCOPED_TRACE(c.scale);
    std::unique_ptr<IMemoryBitmap> opened;
    {
      // Scoped so that this editor is gone before the next one opens in the same window; only its
      // picture is kept.
      ShownGui reference(*module, *window, c.scale);
      opened = reference.Picture();
      EXPECT_TRUE(reference.instance.host.resizeRequests.empty()) << "the host made its window at the size it read";
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(opened->Width()), c.width);

    ShownGui shown(*module, *window, 0.0);
    EXPECT_TRUE(shown.gui->set_scale(shown.instance.plugin, c.scale));
    // Comparing the whole list also proves that the host was asked exactly once.
    const std::vector<ClapTestHost::Size> asked{{c.width, c.height}};
    EXPECT_EQ(shown.instance.host.resizeRequests, asked);
    shown.ExpectSize(c.width, c.height);
    shown.Serve();
    const std::unique_ptr<IMemoryBitmap> resized = shown.Picture();
    ASSERT_NE(resized, nullptr);
    // Fatal, because the loops below read rows of both pictures up to the height of the first.
    ASSERT_EQ(resized->Height(), opened->Height());
    int differing = 0;
    for (int y = 0; y < opened->Height(); ++y) {
      // Each unequal pixel adds one, so a failure reports how much of the window was left
      // unpainted or stale.
      for (int x = 0; x < opened->Width(); ++x) differing += opened->Row(y)[x] != resized->Row(y)[x];
    }
    EXPECT_EQ(differing, 0) << "the whole window is painted at the new scale";
  }
}

TEST_F(ClapScaleX11Test, TheUsersChoiceInTheScaleMenuIsAskedOfTheHostAndTakenWhenItResizes) {
  struct Case {
    const char* name;
    bool answer;
    uint32_t width, height;
  };
  for (const Case& c : {Case{"the host resizes", true, 1104, 768}, Case{"the host refuses", false, 736, 512}}) {
    SCOPED_TRACE(c.name);
    ShownGui shown(*module, *window, 0.0);
    // Set after the editor has opened, so the answer applies to the request that the menu choice
    // makes.
    shown.instance.host.resizeAnswer = c.answer;
    x11test::X11MenuDriver menu(server.DisplayName());
    input->MoveTo(window->X() + 596, window->Y() + 20);  // the middle of the scale menu's plate, at scale 1
    input->Press(x11test::kLeftButton);
    // The timer is served while waiting, so the editor can react to the click. The limit turns a
    // menu that does not appear into a failure at the next line.
    for (int tries = 0; tries < 200 && !menu.Shown(); ++tries) shown.Serve();
    ASSERT_TRUE(menu.Shown());
    menu.End(x11test::X11MenuDriver::Ending::Choose, 1);  // "150%"
    for (int tries = 0; tries < 200 && menu.OnScreen(); ++tries) shown.Serve();
    shown.Serve();
    // Both cases make the same request. After a refusal the editor must still be 736 by 512,
    // although 1104 by 768 was asked for.
    const std::vector<ClapTestHost::Size> asked{{1104, 768}};
    EXPECT_EQ(shown.instance.host.resizeRequests, asked) << "asked once";
    shown.ExpectSize(c.width, c.height);
    // The next case opens its editor in the same window, so the pointer is moved off it first.
    input->MoveTo(1590, 1190);
  }
}

}  // namespace
}  // namespace claptest
