// The built UI module as an LV2 host drives it, on the test program's own X server: instantiated
// with the host's parent window and served by its idle interface, showing the same pixels as the
// VST 2 build's editor in the same state, following port events (greying included), and writing
// plain values with gestures when the user drags a knob; and the parents a host may get wrong.
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <lv2/urid/urid.h>

#include "LV2TestHost.h"
#include "SyntheticInput.h"
#include "TestHostWindow.h"
#include "WindowCapture.h"
#include "X11EditorSession.h"
#include "X11MenuDriver.h"
#include "XvfbServer.h"
#include "effect/TavroDelayParams.h"

// Xlib last: its macros (None) clash with GoogleTest's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace lv2test {
namespace {

using x11test::SharedServer;

constexpr int kUiX = 40;
constexpr int kUiY = 620;

const vsttest::PluginModule& UiModule() {
  static vsttest::PluginModule module(TAVRO_LV2_UI_PATH);
  return module;
}

// What the UI sent its host.
struct HostRecord {
  struct Write {
    uint32_t port;
    float value;
  };
  struct Touch {
    uint32_t port;
    bool grabbed;
  };
  std::vector<Write> writes;
  std::vector<Touch> touches;
  int width = 0;  ///< the last size asked through ui:resize
  int height = 0;
  int resizes = 0;       ///< how many times it was asked
  int resizeAnswer = 0;  ///< what ui:resize answers: 0 resized
};

void RecordWrite(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
  auto& record = *static_cast<HostRecord*>(controller);
  if (protocol != 0 || size != sizeof(float)) return;
  float value = 0.f;
  std::memcpy(&value, buffer, sizeof value);
  record.writes.push_back({port, value});
}

void RecordTouch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
  static_cast<HostRecord*>(handle)->touches.push_back({port, grabbed});
}

int RecordResize(LV2UI_Feature_Handle handle, int width, int height) {
  auto& record = *static_cast<HostRecord*>(handle);
  record.width = width;
  record.height = height;
  ++record.resizes;
  return record.resizeAnswer;
}

bool SamePixels(const IRasterBitmap& a, const IRasterBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (std::memcmp(a.Row(y), b.Row(y), sizeof(IPixel) * static_cast<std::size_t>(a.Width())) != 0) return false;
  }
  return true;
}

class UiModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(UiModule().Loaded()) << TAVRO_LV2_UI_PATH;
    mDescriptor = UiDescriptor(UiModule(), 0);
    ASSERT_NE(mDescriptor, nullptr);
    mParent = std::make_unique<x11test::TestHostWindow>(SharedServer().DisplayName(), 800, 560, kUiX, kUiY);
    ASSERT_TRUE(mParent->Ready());
  }
  void TearDown() override {
    if (mUi) mDescriptor->cleanup(mUi);
  }

  LV2UI_Handle Instantiate(const LV2_Feature* const* features) {
    return mDescriptor->instantiate(mDescriptor, "urn:veskaro:tavro-delay", TAVRO_LV2_BUNDLE_PATH, RecordWrite,
                                    &mRecord, &mWidget, features);
  }
  // Instantiated with a parent, touch, resize and URID mapping, as a full host offers them.
  void InstantiateInParent() {
    Features features({&mParentFeature, &mTouchFeature, &mResizeFeature, mMap.Feature()});
    mUi = Instantiate(features.Array());
    ASSERT_NE(mUi, nullptr);
    mIdle = static_cast<const LV2UI_Idle_Interface*>(mDescriptor->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(mIdle, nullptr);
  }
  void IdleFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
      EXPECT_EQ(mIdle->idle(mUi), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
  }
  void PortEvent(int port, float value) { mDescriptor->port_event(mUi, static_cast<uint32_t>(port), sizeof value, 0, &value); }
  std::unique_ptr<IMemoryBitmap> Picture() {
    return x11test::CaptureWindow(mParent->Connection(), reinterpret_cast<unsigned long>(mWidget));
  }
  // The VST 2 build's editor, in a host window above, with the values set as plain values.
  std::unique_ptr<IMemoryBitmap> VstPicture(const std::vector<std::pair<int, const char*>>& values) {
    x11test::X11EditorSession vst(SharedServer().DisplayName());
    for (const auto& [index, text] : values) vst.Dispatch(effString2Parameter, index, 0, const_cast<char*>(text));
    EXPECT_TRUE(vst.Open());
    EXPECT_TRUE(vst.IdleUntilWindowShowsBackBuffer());
    const std::vector<Window> children = vst.HostWindow().Children();
    EXPECT_EQ(children.size(), 1u);
    return children.empty() ? nullptr : x11test::CaptureWindow(vst.HostWindow().Connection(), children[0]);
  }

  const LV2UI_Descriptor* mDescriptor = nullptr;
  std::unique_ptr<x11test::TestHostWindow> mParent;
  HostRecord mRecord;
  UridMap mMap;
  LV2UI_Touch mTouch{&mRecord, RecordTouch};
  LV2UI_Resize mResize{&mRecord, RecordResize};
  LV2_Feature mParentFeature{LV2_UI__parent, nullptr};
  LV2_Feature mTouchFeature{LV2_UI__touch, &mTouch};
  LV2_Feature mResizeFeature{LV2_UI__resize, &mResize};
  LV2UI_Widget mWidget = nullptr;
  LV2UI_Handle mUi = nullptr;
  const LV2UI_Idle_Interface* mIdle = nullptr;

  void SetParent(void* parent) { mParentFeature.data = parent; }
  void SetParentToHostWindow() { SetParent(mParent->ParentHandle()); }
};

TEST_F(UiModuleTest, DescriptorIsFoundByIndexAndOffersTheIdleInterface) {
  EXPECT_STREQ(mDescriptor->URI, "urn:veskaro:tavro-delay#ui");
  EXPECT_EQ(UiDescriptor(UiModule(), 1), nullptr);
  EXPECT_NE(mDescriptor->extension_data(LV2_UI__idleInterface), nullptr);
  EXPECT_NE(mDescriptor->extension_data(LV2_OPTIONS__interface), nullptr);
  EXPECT_EQ(mDescriptor->extension_data(LV2_UI__showInterface), nullptr);
  EXPECT_EQ(mDescriptor->extension_data(nullptr), nullptr);
}

TEST_F(UiModuleTest, AWrongOrMissingParentIsRefused) {
  struct Case {
    const char* name;
    void* parent;
  };
  const Case cases[] = {
      {"no parent feature", nullptr},
      {"a parent that does not exist", reinterpret_cast<void*>(0x7ffffff0ul)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetParent(c.parent);
    Features features({c.parent ? &mParentFeature : mMap.Feature()});
    EXPECT_EQ(Instantiate(features.Array()), nullptr);
    EXPECT_EQ(Instantiate(nullptr), nullptr);
  }
  EXPECT_TRUE(mParent->Children().empty());
}

TEST_F(UiModuleTest, ShowsTheVst2EditorsPictureAndFollowsPortEventsWithGreying) {
  SetParentToHostWindow();
  InstantiateInParent();
  EXPECT_EQ(mRecord.width, 736);
  EXPECT_EQ(mRecord.height, 512);
  ASSERT_EQ(mParent->Children().size(), 1u);
  EXPECT_EQ(mParent->Children()[0], reinterpret_cast<Window>(mWidget));
  IdleFor(100);
  auto shown = Picture();
  auto reference = VstPicture({});
  ASSERT_TRUE(shown && reference);
  EXPECT_TRUE(SamePixels(*shown, *reference)) << "at the defaults";

  // A port event moves the knob and, with the LFO on, enables the LFO frequency control; the
  // filter mode's selector shows its new choice. Bad events change nothing.
  PortEvent(kLfoAmount, 0.25f);
  PortEvent(kFilterMode, 3.f);
  PortEvent(kDelayTime, 1.5f);
  mDescriptor->port_event(mUi, kDelayTime, 8, 0, "12345678");
  mDescriptor->port_event(mUi, kNumParams + 4, 4, 0, "\0\0\0\0");
  mDescriptor->port_event(mUi, 9999, 4, 0, "\0\0\0\0");
  mDescriptor->port_event(mUi, kDelayTime, 4, 17, "\0\0\0\0");
  IdleFor(100);
  shown = Picture();
  reference = VstPicture({{kLfoAmount, "0.25"}, {kFilterMode, "State variable"}, {kDelayTime, "1.5"}});
  ASSERT_TRUE(shown && reference);
  EXPECT_TRUE(SamePixels(*shown, *reference)) << "after port events";
  EXPECT_TRUE(mRecord.writes.empty()) << "port events are never written back";
}

// The VST 2 build's editor opened at a host's scale, in a host window grown to hold it, the
// pointer away from it so that no readout shows.
std::unique_ptr<IMemoryBitmap> VstPictureAt(float scale) {
  x11test::X11EditorSession vst(SharedServer().DisplayName());
  Display* host = vst.HostWindow().Connection();
  XResizeWindow(host, vst.HostWindow().Id(), 1500, 1100);
  XSync(host, False);
  vst.Input().MoveTo(1590, 1190);
  vst.Effect()->dispatcher(vst.Effect(), effVendorSpecific, 0x50726553, 0x41654373, nullptr, scale);
  EXPECT_TRUE(vst.Open());
  // Served as long as the UI is, so that the scale menu greys as the host's scale holds.
  vst.IdleFor(100);
  EXPECT_TRUE(vst.IdleUntilWindowShowsBackBuffer());
  const std::vector<Window> children = vst.HostWindow().Children();
  EXPECT_EQ(children.size(), 1u);
  return children.empty() ? nullptr : x11test::CaptureWindow(host, children[0]);
}

// ui:scaleFactor among the host's options opens the UI at that scale; the host setting another
// later through the options interface resizes it. Each time the host hears the size through
// ui:resize and the UI shows the VST 2 editor's picture at that scale.
TEST_F(UiModuleTest, TheHostsScaleSizesTheUiAndALaterOneResizesIt) {
  const std::unique_ptr<IMemoryBitmap> atOneAndAHalf = VstPictureAt(1.5f);
  const std::unique_ptr<IMemoryBitmap> atTwo = VstPictureAt(2.f);
  ASSERT_TRUE(atOneAndAHalf && atTwo);
  // Room for the largest scale.
  mParent = std::make_unique<x11test::TestHostWindow>(SharedServer().DisplayName(), 1500, 1100, 0, 0);
  ASSERT_TRUE(mParent->Ready());
  SetParentToHostWindow();
  float scale = 1.5f;
  const LV2_Options_Option options[] = {
      {LV2_OPTIONS_INSTANCE, 0, mMap.Map(LV2_UI__scaleFactor), sizeof scale, mMap.Map(LV2_ATOM__Float), &scale},
      {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  LV2_Feature optionsFeature{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
  Features features({&mParentFeature, &mTouchFeature, &mResizeFeature, mMap.Feature(), &optionsFeature});
  mUi = Instantiate(features.Array());
  ASSERT_NE(mUi, nullptr);
  mIdle = static_cast<const LV2UI_Idle_Interface*>(mDescriptor->extension_data(LV2_UI__idleInterface));
  const auto* interface =
      static_cast<const LV2_Options_Interface*>(mDescriptor->extension_data(LV2_OPTIONS__interface));
  ASSERT_TRUE(mIdle && interface);
  EXPECT_EQ(mRecord.width, 1104);
  EXPECT_EQ(mRecord.height, 768);
  IdleFor(100);
  std::unique_ptr<IMemoryBitmap> shown = Picture();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(SamePixels(*shown, *atOneAndAHalf)) << "opened at 1.5";

  scale = 2.f;
  EXPECT_EQ(interface->set(mUi, options), uint32_t{LV2_OPTIONS_SUCCESS});
  EXPECT_EQ(mRecord.width, 1472);
  EXPECT_EQ(mRecord.height, 1024);
  const std::optional<x11test::WindowGeometry> place = mParent->GeometryOf(reinterpret_cast<Window>(mWidget));
  ASSERT_TRUE(place);
  EXPECT_EQ(place->width, 1472);
  EXPECT_EQ(place->height, 1024);
  IdleFor(100);
  shown = Picture();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(SamePixels(*shown, *atTwo)) << "resized to 2 and painted whole";
}

// The user's choice in the editor's scale menu is asked of the host through ui:resize, and taken
// only when the host resizes.
TEST_F(UiModuleTest, TheUsersChoiceInTheScaleMenuIsAskedOfTheHostAndTakenWhenItResizes) {
  mParent = std::make_unique<x11test::TestHostWindow>(SharedServer().DisplayName(), 1500, 1100, 0, 0);
  ASSERT_TRUE(mParent->Ready());
  SetParentToHostWindow();
  x11test::SyntheticInput input(mParent->Connection());
  struct Case {
    const char* name;
    int answer;
    int width, height;
  };
  for (const Case& c : {Case{"the host resizes", 0, 1104, 768}, Case{"the host refuses", 1, 736, 512}}) {
    SCOPED_TRACE(c.name);
    if (mUi) mDescriptor->cleanup(mUi);
    mRecord = HostRecord{};
    mRecord.resizeAnswer = c.answer;
    InstantiateInParent();
    EXPECT_EQ(mRecord.resizes, 1) << "told the size once it opened";
    IdleFor(100);
    x11test::X11MenuDriver menu(SharedServer().DisplayName());
    input.MoveTo(mParent->X() + 596, mParent->Y() + 20);  // the middle of the scale menu's plate, at scale 1
    input.Press(x11test::kLeftButton);
    for (int tries = 0; tries < 200 && !menu.Shown(); ++tries) IdleFor(20);
    ASSERT_TRUE(menu.Shown());
    menu.End(x11test::X11MenuDriver::Ending::Choose, 1);  // "150%"
    for (int tries = 0; tries < 200 && menu.OnScreen(); ++tries) IdleFor(20);
    IdleFor(100);
    EXPECT_EQ(mRecord.resizes, 2) << "asked once";
    EXPECT_EQ(mRecord.width, 1104);
    EXPECT_EQ(mRecord.height, 768);
    const std::optional<x11test::WindowGeometry> place = mParent->GeometryOf(reinterpret_cast<Window>(mWidget));
    ASSERT_TRUE(place);
    EXPECT_EQ(place->width, c.width);
    EXPECT_EQ(place->height, c.height);
    input.MoveTo(1590, 1190);
  }
}

TEST_F(UiModuleTest, AKnobDragWritesPlainValuesInsideATouchGesture) {
  SetParentToHostWindow();
  InstantiateInParent();
  IdleFor(50);
  x11test::SyntheticInput input(mParent->Connection());
  if (!input.Available()) GTEST_SKIP() << "the X server has no XTest";
  // The delay time knob's centre (the editor layout puts its 96-pixel bitmap at 138, 72), dragged up.
  constexpr int kKnobX = 138 + 48, kKnobY = 72 + 48;
  input.MoveTo(kUiX + kKnobX, kUiY + kKnobY);
  IdleFor(30);
  input.Press(x11test::kLeftButton);
  IdleFor(30);
  for (int step = 1; step <= 10; ++step) {
    input.MoveTo(kUiX + kKnobX, kUiY + kKnobY - 4 * step);
    IdleFor(15);
  }
  input.Release(x11test::kLeftButton);
  IdleFor(50);
  ASSERT_FALSE(mRecord.writes.empty());
  ASSERT_GE(mRecord.touches.size(), 2u);
  const uint32_t port = mRecord.touches.front().port;
  EXPECT_EQ(port, static_cast<uint32_t>(kDelayTime));
  EXPECT_TRUE(mRecord.touches.front().grabbed);
  EXPECT_EQ(mRecord.touches.back().port, port);
  EXPECT_FALSE(mRecord.touches.back().grabbed);
  for (const HostRecord::Write& write : mRecord.writes) {
    EXPECT_EQ(write.port, port);
    EXPECT_TRUE(write.value >= 0.001f && write.value <= 2.f) << write.value << ": a plain delay time";
  }
  EXPECT_GT(mRecord.writes.back().value, mRecord.writes.front().value);
}

// The editor's program menu loads a program in the UI's model; the plug-in must hear of its values.
TEST_F(UiModuleTest, AProgramLoadedFromTheEditorsMenuWritesEveryPort) {
  SetParentToHostWindow();
  InstantiateInParent();
  IdleFor(50);
  x11test::SyntheticInput input(mParent->Connection());
  if (!input.Available()) GTEST_SKIP() << "the X server has no XTest";
  // The program menu's plate in the header, then the second item: "Blue Skies".
  input.MoveTo(kUiX + 320, kUiY + 20);
  IdleFor(30);
  input.Click(x11test::kLeftButton);
  IdleFor(80);
  for (int step = 0; step < 2; ++step) {
    input.PressKey(XK_Down);
    input.ReleaseKey(XK_Down);
    IdleFor(30);
  }
  input.PressKey(XK_Return);
  input.ReleaseKey(XK_Return);
  IdleFor(80);
  std::vector<float> written(kNumParams, std::nanf(""));
  for (const HostRecord::Write& write : mRecord.writes) {
    if (write.port < written.size()) written[write.port] = write.value;
  }
  for (int port = 0; port < kNumParams; ++port) EXPECT_FALSE(std::isnan(written[port])) << "port " << port;
  EXPECT_EQ(written[kFeedbackAmount], static_cast<float>(-0.713542)) << "Blue Skies's feedback";
  EXPECT_EQ(written[kPanMode], static_cast<float>(kPanCircular));
}

TEST_F(UiModuleTest, AParentDestroyedUnderTheUiIsNoCrash) {
  SetParentToHostWindow();
  InstantiateInParent();
  IdleFor(30);
  mParent->DestroyWindow();
  IdleFor(50);
  PortEvent(kDelayTime, 0.5f);
  IdleFor(30);
}

}  // namespace
}  // namespace lv2test
