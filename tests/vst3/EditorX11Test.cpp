// The editor through the VST 3 view on Linux, in host windows of the test's own on an X server of
// its own: the same picture as through the VST 2 editor, pixel for pixel, served by the host's run
// loop; the host's mistakes refused without harm.
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

// GoogleTest before Xlib, whose macros (None, Bool) would rename GoogleTest's own names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "SyntheticInput.h"
#include "TestHost.h"
#include "TestHostWindow.h"
#include "Vst3TestHost.h"
#include "WindowCapture.h"
#include "X11MenuDriver.h"
#include "XvfbServer.h"
#include "vst/VstAbi.h"

namespace vst3test {
namespace {

using x11test::CaptureWindow;
using x11test::TestHostWindow;

constexpr char kX11Type[] = "X11EmbedWindowID";
// The middle of the scale menu's plate in the header, at scale 1.
constexpr int kScalePlateX = 596;
constexpr int kScalePlateY = 20;

// The server, DISPLAY pointing at it, and the two modules.
class Vst3EditorX11Test : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(mServer.Start()) << mServer.Failure();
    mDisplay = std::make_unique<x11test::DisplayEnvironment>(mServer.DisplayName());
    ASSERT_NE(vst3.Factory(), nullptr);
  }

  // The one window the editor made inside the host's window, or 0.
  static Window EditorWindowIn(const TestHostWindow& host) {
    XSync(host.Connection(), False);
    const std::vector<Window> children = host.Children();
    return children.size() == 1 ? children[0] : 0;
  }

  static void Wait() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

  x11test::XvfbServer mServer;
  std::unique_ptr<x11test::DisplayEnvironment> mDisplay;
  Vst3Module vst3{TAVRO_VST3_PATH};
};

TEST_F(Vst3EditorX11Test, ShowsTheVst2EditorsPictureAndFollowsAProgramChange) {
  vsttest::PluginModule vst2(TAVRO_PLUGIN_PATH);
  ASSERT_TRUE(vst2.Loaded());
  TestHostWindow host2(mServer.DisplayName(), 736, 512, 0, 0);
  TestHostWindow host3(mServer.DisplayName(), 736, 512, 0, 600);
  ASSERT_TRUE(host2.Ready() && host3.Ready());

  AEffect* effect = vst2.Entry("VSTPluginMain")(&TestHost::Callback);
  ASSERT_NE(effect, nullptr);
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.f);
  effect->dispatcher(effect, effEditOpen, 0, 0, host2.ParentHandle(), 0.f);

  Instance instance(vst3.Factory());
  ASSERT_EQ(instance.component->initialize(nullptr), Vst3::kResultOk);
  Vst3::IPlugView* view = instance.controller->createView("editor");
  ASSERT_NE(view, nullptr);
  Frame frame;
  ASSERT_EQ(view->setFrame(&frame), Vst3::kResultOk);
  ASSERT_EQ(view->attached(host3.ParentHandle(), kX11Type), Vst3::kResultOk);
  ASSERT_EQ(frame.runLoop.timers.size(), 1u) << "served by the host's run loop";
  EXPECT_EQ(frame.runLoop.periods[0], 8u);

  auto serveBoth = [&] {
    for (int tick = 0; tick < 20; ++tick) {
      effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.f);
      frame.runLoop.Tick();
      Wait();
    }
  };
  auto samePicture = [&](const char* shown) {
    SCOPED_TRACE(shown);
    const std::unique_ptr<IMemoryBitmap> two = CaptureWindow(host2.Connection(), EditorWindowIn(host2));
    std::unique_ptr<IMemoryBitmap> three = CaptureWindow(host3.Connection(), EditorWindowIn(host3));
    EXPECT_TRUE(two && three);
    if (!two || !three) return std::unique_ptr<IMemoryBitmap>();
    EXPECT_EQ(three->Width(), 736);
    EXPECT_EQ(three->Height(), 512);
    int differing = 0;
    for (int y = 0; y < two->Height(); ++y) {
      for (int x = 0; x < two->Width(); ++x) differing += two->Row(y)[x] != three->Row(y)[x];
    }
    EXPECT_EQ(differing, 0);
    // Left beside the test for a look when they differ.
    if (differing) {
      x11test::WritePngFile(*two, std::string("vst3-editor-test-vst2-") + shown + ".png");
      x11test::WritePngFile(*three, std::string("vst3-editor-test-vst3-") + shown + ".png");
    }
    return three;
  };
  serveBoth();
  const std::unique_ptr<IMemoryBitmap> defaults = samePicture("defaults");

  // "Hard Sell" chosen by each host the way its format does it.
  effect->dispatcher(effect, effSetProgram, 0, 2, nullptr, 0.f);
  RecordingHandler handler;
  instance.controller->setComponentHandler(&handler);
  instance.controller->setParamNormalized(kProgramId, 2.0 / 127);
  EXPECT_EQ(handler.calls, std::vector<std::string>{"restart 4"});
  serveBoth();
  const std::unique_ptr<IMemoryBitmap> hardSell = samePicture("Hard Sell");
  ASSERT_TRUE(defaults && hardSell);
  int changed = 0;
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 736; ++x) changed += defaults->Row(y)[x] != hardSell->Row(y)[x];
  }
  EXPECT_GT(changed, 0) << "the editor shows the program";

  EXPECT_EQ(view->removed(), Vst3::kResultOk);
  EXPECT_TRUE(frame.runLoop.timers.empty());
  EXPECT_EQ(EditorWindowIn(host3), 0u);
  view->setFrame(nullptr);
  EXPECT_EQ(frame.References(), 0);
  EXPECT_EQ(view->release(), 0u);
  instance.controller->setComponentHandler(nullptr);
  effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.f);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
}

// The host's content scale while the view is attached: the frame is asked for the new size once,
// the editor's window takes it and shows what the VST 2 editor opened at that scale shows.
TEST_F(Vst3EditorX11Test, AContentScaleWhileAttachedResizesTheViewAndShowsTheVst2EditorAtThatScale) {
  vsttest::PluginModule vst2(TAVRO_PLUGIN_PATH);
  ASSERT_TRUE(vst2.Loaded());
  // Room for the largest scale; the pointer away from it, so that no readout shows.
  TestHostWindow host(mServer.DisplayName(), 1500, 1100, 0, 0);
  ASSERT_TRUE(host.Ready());
  x11test::SyntheticInput(host.Connection()).MoveTo(1590, 1190);
  struct Case {
    float scale;
    int width, height;
  };
  for (const Case& c : {Case{1.5f, 1104, 768}, Case{2.f, 1472, 1024}}) {
    SCOPED_TRACE(c.scale);
    AEffect* effect = vst2.Entry("VSTPluginMain")(&TestHost::Callback);
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.f);
    effect->dispatcher(effect, effVendorSpecific, 0x50726553, 0x41654373, nullptr, c.scale);
    effect->dispatcher(effect, effEditOpen, 0, 0, host.ParentHandle(), 0.f);
    for (int tick = 0; tick < 20; ++tick, Wait()) effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.f);
    const std::unique_ptr<IMemoryBitmap> vst2Picture = CaptureWindow(host.Connection(), EditorWindowIn(host));
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
    ASSERT_NE(vst2Picture, nullptr);
    EXPECT_EQ(vst2Picture->Width(), c.width);

    Instance instance(vst3.Factory());
    ASSERT_EQ(instance.component->initialize(nullptr), Vst3::kResultOk);
    Vst3::IPlugView* view = instance.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    void* found = nullptr;
    ASSERT_EQ(view->queryInterface(Vst3::kIPlugViewContentScaleSupportIid.bytes, &found), Vst3::kResultOk);
    auto* scale = static_cast<Vst3::IPlugViewContentScaleSupport*>(found);
    Frame frame;
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(host.ParentHandle(), kX11Type), Vst3::kResultOk);
    frame.runLoop.Tick();
    EXPECT_TRUE(frame.resizes.empty());
    EXPECT_EQ(scale->setContentScaleFactor(c.scale), Vst3::kResultTrue);
    ASSERT_EQ(frame.resizes.size(), 1u);
    EXPECT_EQ(frame.resizes[0].right - frame.resizes[0].left, c.width);
    EXPECT_EQ(frame.resizes[0].bottom - frame.resizes[0].top, c.height);
    Vst3::ViewRect rect{};
    view->getSize(&rect);
    EXPECT_EQ(rect.right, c.width);
    EXPECT_EQ(rect.bottom, c.height);
    const std::optional<x11test::WindowGeometry> place = host.GeometryOf(EditorWindowIn(host));
    ASSERT_TRUE(place);
    EXPECT_EQ(place->width, c.width);
    EXPECT_EQ(place->height, c.height);
    for (int tick = 0; tick < 20; ++tick, Wait()) frame.runLoop.Tick();
    const std::unique_ptr<IMemoryBitmap> vst3Picture = CaptureWindow(host.Connection(), EditorWindowIn(host));
    ASSERT_NE(vst3Picture, nullptr);
    ASSERT_EQ(vst3Picture->Height(), vst2Picture->Height());
    int differing = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) differing += vst2Picture->Row(y)[x] != vst3Picture->Row(y)[x];
    }
    EXPECT_EQ(differing, 0) << "the whole view is painted at the new scale";
    EXPECT_EQ(view->removed(), Vst3::kResultOk);
    view->setFrame(nullptr);
    scale->release();
    EXPECT_EQ(view->release(), 0u);
  }
}

// The user's choice in the editor's scale menu is asked of the frame once, and taken only when
// the host resizes the view.
TEST_F(Vst3EditorX11Test, TheUsersChoiceInTheScaleMenuIsAskedOfTheFrameAndTakenWhenItResizes) {
  TestHostWindow host(mServer.DisplayName(), 1500, 1100, 0, 0);
  ASSERT_TRUE(host.Ready());
  x11test::SyntheticInput input(host.Connection());
  struct Case {
    const char* name;
    Vst3::tresult answer;
    int width, height;
  };
  for (const Case& c : {Case{"the host resizes", Vst3::kResultTrue, 1104, 768},
                        Case{"the host refuses", Vst3::kResultFalse, 736, 512}}) {
    SCOPED_TRACE(c.name);
    Instance instance(vst3.Factory());
    ASSERT_EQ(instance.component->initialize(nullptr), Vst3::kResultOk);
    Vst3::IPlugView* view = instance.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    Frame frame;
    frame.resizeAnswer = c.answer;
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(host.ParentHandle(), kX11Type), Vst3::kResultOk);
    const auto serve = [&] {
      for (int tick = 0; tick < 20; ++tick, Wait()) frame.runLoop.Tick();
    };
    serve();
    x11test::X11MenuDriver menu(mServer.DisplayName());
    input.MoveTo(host.X() + kScalePlateX, host.Y() + kScalePlateY);
    input.Press(x11test::kLeftButton);
    for (int tries = 0; tries < 200 && !menu.Shown(); ++tries) serve();
    ASSERT_TRUE(menu.Shown());
    menu.End(x11test::X11MenuDriver::Ending::Choose, 1);  // "150%"
    for (int tries = 0; tries < 200 && menu.OnScreen(); ++tries) serve();
    serve();
    ASSERT_EQ(frame.resizes.size(), 1u) << "asked once";
    EXPECT_EQ(frame.resizes[0].right - frame.resizes[0].left, 1104);
    EXPECT_EQ(frame.resizes[0].bottom - frame.resizes[0].top, 768);
    Vst3::ViewRect rect{};
    view->getSize(&rect);
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, c.height);
    const std::optional<x11test::WindowGeometry> place = host.GeometryOf(EditorWindowIn(host));
    ASSERT_TRUE(place);
    EXPECT_EQ(place->width, c.width);
    EXPECT_EQ(place->height, c.height);
    input.MoveTo(1590, 1190);
    EXPECT_EQ(view->removed(), Vst3::kResultOk);
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
  }
}

TEST_F(Vst3EditorX11Test, TheHostsMistakesAreRefusedAndLoseNothing) {
  TestHostWindow host(mServer.DisplayName(), 736, 512, 0, 0);
  ASSERT_TRUE(host.Ready());
  Instance instance(vst3.Factory());
  ASSERT_EQ(instance.component->initialize(nullptr), Vst3::kResultOk);
  instance.controller->setParamNormalized(0, 0.7);
  Frame frame;

  // A parent that is no window at all.
  Vst3::IPlugView* view = instance.controller->createView("editor");
  ASSERT_NE(view, nullptr);
  view->setFrame(&frame);
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(0x3FFFFFF), kX11Type), Vst3::kResultFalse);
  EXPECT_TRUE(frame.runLoop.timers.empty());

  // Attached twice; a second view while the first shows the editor.
  ASSERT_EQ(view->attached(host.ParentHandle(), kX11Type), Vst3::kResultOk);
  EXPECT_EQ(view->attached(host.ParentHandle(), kX11Type), Vst3::kResultFalse);
  Vst3::IPlugView* second = instance.controller->createView("editor");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->attached(host.ParentHandle(), kX11Type), Vst3::kResultFalse);
  EXPECT_EQ(second->release(), 0u);
  EXPECT_EQ(frame.runLoop.timers.size(), 1u);
  EXPECT_NE(EditorWindowIn(host), 0u);

  // The host releasing the view while it is attached: the window goes, the timer too.
  EXPECT_EQ(view->release(), 0u);
  EXPECT_EQ(EditorWindowIn(host), 0u);
  EXPECT_TRUE(frame.runLoop.timers.empty());
  EXPECT_EQ(frame.References(), 0);

  // Without a run loop from the frame the view still opens; the values stayed as they were.
  Frame bare;
  bare.offersRunLoop = false;
  view = instance.controller->createView("editor");
  view->setFrame(&bare);
  EXPECT_EQ(view->attached(host.ParentHandle(), kX11Type), Vst3::kResultOk);
  EXPECT_EQ(view->removed(), Vst3::kResultOk);
  EXPECT_EQ(view->removed(), Vst3::kResultFalse);
  view->release();
  EXPECT_DOUBLE_EQ(instance.controller->getParamNormalized(0), 0.7);
}

TEST_F(Vst3EditorX11Test, TheHostReleasingThePluginWhileItsViewIsOpenLeavesTheViewWorking) {
  TestHostWindow host(mServer.DisplayName(), 736, 512, 0, 0);
  ASSERT_TRUE(host.Ready());
  auto instance = std::make_unique<Instance>(vst3.Factory());
  ASSERT_EQ(instance->component->initialize(nullptr), Vst3::kResultOk);
  Vst3::IPlugView* view = instance->controller->createView("editor");
  ASSERT_NE(view, nullptr);
  Frame frame;
  view->setFrame(&frame);
  ASSERT_EQ(view->attached(host.ParentHandle(), kX11Type), Vst3::kResultOk);
  // Every reference of the host's to the plug-in goes; the view keeps its own.
  instance.reset();
  frame.runLoop.Tick();
  EXPECT_NE(EditorWindowIn(host), 0u);
  EXPECT_EQ(view->removed(), Vst3::kResultOk);
  EXPECT_EQ(view->release(), 0u);
  EXPECT_EQ(EditorWindowIn(host), 0u);
}

}  // namespace
}  // namespace vst3test
