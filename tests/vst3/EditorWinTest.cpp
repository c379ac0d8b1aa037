// The editor through the VST 3 view on Windows (under Wine), in host windows of the test's own:
// the same picture as through the VST 2 editor of the same build, pixel for pixel; a knob drag is
// one edit the host hears of as begin, perform and end; the host's mistakes are refused.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "PluginModule.h"
#include "TestHost.h"
#include "Vst3TestHost.h"
#include "WindowTestSupport.h"
#include "vst/VstAbi.h"

namespace vst3test {
namespace {

constexpr int kWidth = 736;
constexpr int kHeight = 512;
// The "Delay time" knob of the layout.
constexpr POINT kDelayKnobCentre{186, 120};

HWND EditorWindowIn(HWND parent) { return FindWindowExA(parent, nullptr, "IPlugWndClass", nullptr); }

class Vst3EditorWinTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(vst3.Factory(), nullptr);
    ASSERT_TRUE(vst2.Loaded());
    effect = vst2.Entry("VSTPluginMain")(&TestHost::Callback);
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.f);
    instance = std::make_unique<Instance>(vst3.Factory());
    ASSERT_EQ(instance->component->initialize(nullptr), Vst3::kResultOk);
    view = instance->controller->createView("editor");
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (view) view->release();
    instance.reset();
    if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
    PumpMessages(10);
  }

  vsttest::PluginModule vst2{TAVRO_PLUGIN_PATH};
  Vst3Module vst3{TAVRO_VST3_PATH};
  AEffect* effect = nullptr;
  std::unique_ptr<Instance> instance;
  Vst3::IPlugView* view = nullptr;
  HostFrame frame2, frame3;
};

TEST_F(Vst3EditorWinTest, ShowsTheVst2EditorsPictureAndFollowsAProgramChange) {
  ASSERT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, frame2.Window(), 0.f), 1);
  ASSERT_EQ(view->attached(frame3.Window(), "HWND"), Vst3::kResultOk);
  auto samePicture = [&](const char* shown) {
    SCOPED_TRACE(shown);
    PumpMessages(150);
    const HWND two = EditorWindowIn(frame2.Window());
    const HWND three = EditorWindowIn(frame3.Window());
    EXPECT_TRUE(two && three);
    const std::vector<uint32_t> vst2Pixels = ReadWindowPixels(two, kWidth, kHeight);
    const std::vector<uint32_t> vst3Pixels = ReadWindowPixels(three, kWidth, kHeight);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < vst2Pixels.size(); ++i) differing += vst2Pixels[i] != vst3Pixels[i];
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(Text(PlaceIn(three, frame3.Window())), Text(RECT{0, 0, kWidth, kHeight}));
    return vst3Pixels;
  };
  const std::vector<uint32_t> defaults = samePicture("defaults");
  effect->dispatcher(effect, effSetProgram, 0, 2, nullptr, 0.f);
  instance->controller->setParamNormalized(kProgramId, 2.0 / 127);
  EXPECT_NE(samePicture("Hard Sell"), defaults);
  EXPECT_EQ(view->removed(), Vst3::kResultOk);
  EXPECT_EQ(EditorWindowIn(frame3.Window()), nullptr);
  effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.f);
}

TEST_F(Vst3EditorWinTest, AKnobDragIsOneEditTheHostHearsOf) {
  RecordingHandler handler;
  instance->controller->setComponentHandler(&handler);
  ASSERT_EQ(view->attached(frame3.Window(), "HWND"), Vst3::kResultOk);
  PumpMessages(50);
  const HWND window = EditorWindowIn(frame3.Window());
  ASSERT_TRUE(window);
  const double before = instance->controller->getParamNormalized(0);
  const LPARAM down = MAKELPARAM(kDelayKnobCentre.x, kDelayKnobCentre.y);
  const LPARAM up = MAKELPARAM(kDelayKnobCentre.x, kDelayKnobCentre.y - 10);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, down);
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, up);
  SendMessageA(window, WM_LBUTTONUP, 0, up);
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 0", "perform 0", "end 0"}));
  ASSERT_EQ(handler.performedValues.size(), 1u);
  EXPECT_GT(handler.performedValues[0], before);
  EXPECT_DOUBLE_EQ(instance->controller->getParamNormalized(0), handler.performedValues[0]);
  EXPECT_EQ(view->removed(), Vst3::kResultOk);
  instance->controller->setComponentHandler(nullptr);
}

TEST_F(Vst3EditorWinTest, TheHostsMistakesAreRefusedAndReleasingTheOpenViewClosesIt) {
  EXPECT_EQ(view->attached(nullptr, "HWND"), Vst3::kInvalidArgument);
  EXPECT_EQ(view->attached(frame3.Window(), "X11EmbedWindowID"), Vst3::kResultFalse);
  ASSERT_EQ(view->attached(frame3.Window(), "HWND"), Vst3::kResultOk);
  EXPECT_EQ(view->attached(frame3.Window(), "HWND"), Vst3::kResultFalse);
  Vst3::IPlugView* second = instance->controller->createView("editor");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->attached(frame2.Window(), "HWND"), Vst3::kResultFalse);
  EXPECT_EQ(second->release(), 0u);
  PumpMessages(20);
  EXPECT_TRUE(EditorWindowIn(frame3.Window()));
  EXPECT_EQ(view->release(), 0u);
  view = nullptr;
  PumpMessages(20);
  EXPECT_EQ(EditorWindowIn(frame3.Window()), nullptr);
}

}  // namespace
}  // namespace vst3test
