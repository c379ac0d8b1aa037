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

// Each test puts a VST 2 effect and a VST 3 instance, loaded from their own modules, beside each
// other and compares window pixels, window places or the calls the host objects recorded. The
// fixture creates both plug-ins and one unattached view before each test; the test opens the
// editors itself, since size, scale and frame must often be set first. PumpMessages stands between
// a change and the look at a window, so that pending messages are handled before pixels are read.
constexpr int kWidth = 736;
constexpr int kHeight = 512;
// The "Delay time" knob of the layout.
constexpr POINT kDelayKnobCentre{186, 120};

// Looks only at direct children of the parent and gives null when none has the class, so the tests
// also use it to show that an editor has closed.
HWND EditorWindowIn(HWND parent) { return FindWindowExA(parent, nullptr, "IPlugWndClass", nullptr); }

// The modules are declared before everything that uses their code, so they are destroyed, and the
// libraries unloaded, after the instance and the host windows.
class Vst3EditorWinTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here skips the test body but not TearDown, which is why TearDown checks view
    // and effect for null.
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
  // The view goes before the instance whose controller made it. The messages left over from
  // closing are pumped while both libraries are still loaded.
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
  // Holds one reference that TearDown gives back; a test that releases the view itself must set
  // this to null, or it would be released twice.
  Vst3::IPlugView* view = nullptr;
  HostFrame frame2, frame3;
};

TEST_F(Vst3EditorWinTest, ShowsTheVst2EditorsPictureAndFollowsAProgramChange) {
  ASSERT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, frame2.Window(), 0.f), 1);
  ASSERT_EQ(view->attached(frame3.Window(), "HWND"), Vst3::kResultOk);
  // Returns the VST 3 pixels so that two states can be compared with each other. Its checks are
  // EXPECT because ASSERT cannot be used in a lambda that returns a value.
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
  // The same program by the other format's route: index 2 on a scale of 0 to 127 is 2 / 127, about
  // 0.0157.
  instance->controller->setParamNormalized(kProgramId, 2.0 / 127);
  // Without this, two editors that both ignored the program change would still pass as the same
  // picture.
  EXPECT_NE(samePicture("Hard Sell"), defaults);
  EXPECT_EQ(view->removed(), Vst3::kResultOk);
  EXPECT_EQ(EditorWindowIn(frame3.Window()), nullptr);
  effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.f);
}

// The host's content scale while the view is attached: the frame is asked for the new size once,
// the editor's window takes it and shows what the VST 2 editor opened at that scale shows. The
// screen of the test's display (1280 x 1024) holds the editor whole at 1.5.
TEST_F(Vst3EditorWinTest, AContentScaleWhileAttachedResizesTheViewAndShowsTheVst2EditorAtThatScale) {
  // 736 x 1.5 = 1104 and 512 x 1.5 = 768.
  constexpr int kScaledWidth = 1104;
  constexpr int kScaledHeight = 768;
  // Parks the pointer in the screen's corner, so that hovering cannot alter one of the pictures.
  SetCursorPos(1270, 1015);
  const UINT place = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(frame2.Window(), nullptr, 0, 0, kScaledWidth, kScaledHeight, place);
  SetWindowPos(frame3.Window(), nullptr, 0, 0, kWidth, kHeight, place);
  // The scale is passed in opt and must arrive before effEditOpen, as the reference picture is
  // that of an editor opened at 1.5.
  effect->dispatcher(effect, effVendorSpecific, 0x50726553, 0x41654373, nullptr, 1.5f);
  ASSERT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, frame2.Window(), 0.f), 1);

  void* found = nullptr;
  // A successful query hands out a reference of its own, given back by scale->release() below.
  ASSERT_EQ(view->queryInterface(Vst3::kIPlugViewContentScaleSupportIid.bytes, &found), Vst3::kResultOk);
  auto* scale = static_cast<Vst3::IPlugViewContentScaleSupport*>(found);
  Frame frame;
  view->setFrame(&frame);
  ASSERT_EQ(view->attached(frame3.Window(), "HWND"), Vst3::kResultOk);
  PumpMessages(50);
  // Attaching alone asks for nothing, so the one request counted below comes from the scale call.
  EXPECT_TRUE(frame.resizes.empty());
  EXPECT_EQ(scale->setContentScaleFactor(1.5f), Vst3::kResultTrue);
  ASSERT_EQ(frame.resizes.size(), 1u);
  EXPECT_EQ(Text(RECT{frame.resizes[0].left, frame.resizes[0].top, frame.resizes[0].right, frame.resizes[0].bottom}),
            Text(RECT{0, 0, kScaledWidth, kScaledHeight}));
  PumpMessages(150);
  const HWND two = EditorWindowIn(frame2.Window());
  const HWND three = EditorWindowIn(frame3.Window());
  ASSERT_TRUE(two && three);
  EXPECT_EQ(Text(PlaceIn(three, frame3.Window())), Text(RECT{0, 0, kScaledWidth, kScaledHeight}));
  const std::vector<uint32_t> vst2Pixels = ReadWindowPixels(two, kScaledWidth, kScaledHeight);
  const std::vector<uint32_t> vst3Pixels = ReadWindowPixels(three, kScaledWidth, kScaledHeight);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < vst2Pixels.size(); ++i) differing += vst2Pixels[i] != vst3Pixels[i];
  EXPECT_EQ(differing, 0u) << "the whole view is painted at the new scale";
  EXPECT_EQ(view->removed(), Vst3::kResultOk);
  // The frame is a local and ends before TearDown releases the view, so the view must let go of it
  // here.
  view->setFrame(nullptr);
  scale->release();
  effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.f);
}

// The user's choice in the editor's scale menu is asked of the frame once, and taken only when
// the host resizes the view.
TEST_F(Vst3EditorWinTest, TheUsersChoiceInTheScaleMenuIsAskedOfTheFrameAndTakenWhenItResizes) {
  const LPARAM plate = MAKELPARAM(596, 20);  // the middle of the scale menu's plate, at scale 1
  struct Case {
    const char* name;
    Vst3::tresult answer;
    RECT place;
  };
  // Both cases must ask for 1104 x 768; place is where the view ends up, which on refusal is still
  // 736 x 512.
  for (const Case& c : {Case{"the host resizes", Vst3::kResultTrue, {0, 0, 1104, 768}},
                        Case{"the host refuses", Vst3::kResultFalse, {0, 0, kWidth, kHeight}}}) {
    SCOPED_TRACE(c.name);
    // A fresh instance: the plug-in remembers the user's choice.
    if (view) view->release();
    // The new instance is made before the assignment destroys the old one.
    instance = std::make_unique<Instance>(vst3.Factory());
    ASSERT_EQ(instance->component->initialize(nullptr), Vst3::kResultOk);
    view = instance->controller->createView("editor");
    ASSERT_NE(view, nullptr);
    SetWindowPos(frame3.Window(), nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Frame frame;
    frame.resizeAnswer = c.answer;
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(frame3.Window(), "HWND"), Vst3::kResultOk);
    PumpMessages(50);
    const HWND editor = EditorWindowIn(frame3.Window());
    ASSERT_TRUE(editor);
    {
      // The driver must exist before the click: SendMessageA blocks while the menu is open, so
      // nothing after it could make the choice.
      MenuDriver menu(GetCurrentThreadId(), 1);  // "150%"
      SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, plate);  // returns when the menu has closed
      SendMessageA(editor, WM_LBUTTONUP, 0, plate);
    }
    PumpMessages(50);
    ASSERT_EQ(frame.resizes.size(), 1u) << "asked once";
    EXPECT_EQ(Text(RECT{frame.resizes[0].left, frame.resizes[0].top, frame.resizes[0].right, frame.resizes[0].bottom}),
              Text(RECT{0, 0, 1104, 768}));
    Vst3::ViewRect rect{};
    view->getSize(&rect);
    // The size the view reports and the real window must agree, whichever answer the host gave.
    EXPECT_EQ(Text(RECT{rect.left, rect.top, rect.right, rect.bottom}), Text(c.place));
    EXPECT_EQ(Text(PlaceIn(editor, frame3.Window())), Text(c.place));
    EXPECT_EQ(view->removed(), Vst3::kResultOk);
    view->setFrame(nullptr);
    // Zero means that no other reference to the view is left; the null then keeps the next round
    // and TearDown from releasing it again.
    EXPECT_EQ(view->release(), 0u);
    view = nullptr;
  }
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
  // One move of 10 pixels up, from y 120 to 110, so exactly one perform is expected. SendMessageA
  // returns after the window has handled each message, so no pumping is needed in between.
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, up);
  SendMessageA(window, WM_LBUTTONUP, 0, up);
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 0", "perform 0", "end 0"}));
  ASSERT_EQ(handler.performedValues.size(), 1u);
  EXPECT_GT(handler.performedValues[0], before);
  // The controller must hold the very value it reported to the host.
  EXPECT_DOUBLE_EQ(instance->controller->getParamNormalized(0), handler.performedValues[0]);
  EXPECT_EQ(view->removed(), Vst3::kResultOk);
  // The handler is a local, so the controller must drop it before the test returns.
  instance->controller->setComponentHandler(nullptr);
}

TEST_F(Vst3EditorWinTest, TheHostsMistakesAreRefusedAndReleasingTheOpenViewClosesIt) {
  EXPECT_EQ(view->attached(nullptr, "HWND"), Vst3::kInvalidArgument);
  EXPECT_EQ(view->attached(frame3.Window(), "X11EmbedWindowID"), Vst3::kResultFalse);
  // Succeeds on the same view, which shows that the two refusals above left it usable.
  ASSERT_EQ(view->attached(frame3.Window(), "HWND"), Vst3::kResultOk);
  EXPECT_EQ(view->attached(frame3.Window(), "HWND"), Vst3::kResultFalse);
  Vst3::IPlugView* second = instance->controller->createView("editor");
  ASSERT_NE(second, nullptr);
  // Refused although frame2 is free: the controller's first view is still attached.
  EXPECT_EQ(second->attached(frame2.Window(), "HWND"), Vst3::kResultFalse);
  EXPECT_EQ(second->release(), 0u);
  PumpMessages(20);
  EXPECT_TRUE(EditorWindowIn(frame3.Window()));
  // Released without removed(): dropping the last reference must itself take the editor's window
  // away.
  EXPECT_EQ(view->release(), 0u);
  view = nullptr;
  PumpMessages(20);
  EXPECT_EQ(EditorWindowIn(frame3.Window()), nullptr);
}

}  // namespace
}  // namespace vst3test
