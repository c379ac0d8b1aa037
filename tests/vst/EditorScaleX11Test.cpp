// The built Linux library's editor at the host's content scale, in a host window of the test's own
// on an X server of its own: the scale said while the window is open asks the host for the new
// size, resizes the editor's window and paints it as an editor opened at that scale; the user's
// choice in the editor's scale menu asks the host, and is taken only when the host resizes.
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// GoogleTest before Xlib, whose macros (None, Bool) would rename GoogleTest's own names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "EditorScaleHost.h"
#include "SyntheticInput.h"
#include "X11MenuDriver.h"
#include "TestHostWindow.h"
#include "WindowCapture.h"
#include "XvfbServer.h"

namespace vsttest {
namespace {

using x11test::TestHostWindow;

// Room for the editor at the largest scale.
constexpr int kHostWidth = 1500;
constexpr int kHostHeight = 1100;

class EditorScaleX11Test : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(mServer.Start()) << mServer.Failure();
    mDisplay = std::make_unique<x11test::DisplayEnvironment>(mServer.DisplayName());
    ASSERT_TRUE(module.Loaded()) << TAVRO_PLUGIN_PATH;
    window = std::make_unique<TestHostWindow>(mServer.DisplayName(), kHostWidth, kHostHeight, 0, 0);
    ASSERT_TRUE(window->Ready());
    // The pointer away from the editor, so that no readout shows on either picture.
    x11test::SyntheticInput(window->Connection()).MoveTo(1590, 1190);
  }

  void Open() {
    ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, window->ParentHandle()), 1);
    Idle();
  }
  // The host's idle calls for a while, as its timer makes them.
  void Idle() {
    for (int tick = 0; tick < 20; ++tick) {
      plug.Dispatch(effEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  Window EditorWindow() const {
    XSync(window->Connection(), False);
    const std::vector<Window> children = window->Children();
    return children.size() == 1 ? children[0] : 0;
  }
  Size EditorWindowSize() const {
    const std::optional<x11test::WindowGeometry> place = window->GeometryOf(EditorWindow());
    return place ? Size{place->width, place->height} : Size{0, 0};
  }
  std::unique_ptr<IMemoryBitmap> Picture() const {
    return x11test::CaptureWindow(window->Connection(), EditorWindow());
  }

  x11test::XvfbServer mServer;
  std::unique_ptr<x11test::DisplayEnvironment> mDisplay;
  PluginModule module{TAVRO_PLUGIN_PATH};
  std::unique_ptr<TestHostWindow> window;
  ScaledInstance plug{module};
};

bool SamePixels(const IRasterBitmap& a, const IRasterBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Row(y)[x] != b.Row(y)[x]) return false;
    }
  }
  return true;
}

// Whether every pixel has the colour of the first: no picture at all.
bool Uniform(const IRasterBitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Row(y)[x] != bitmap.Row(0)[0]) return false;
    }
  }
  return true;
}

TEST_F(EditorScaleX11Test, AScaleSaidWhileOpenResizesTheWindowAndPaintsItAsOpenedAtThatScale) {
  struct Case {
    float scale;
    Size size;
  };
  for (const Case& c : {Case{1.5f, {1104, 768}}, Case{2.f, {1472, 1024}}}) {
    SCOPED_TRACE(c.scale);
    // The editor opened at the scale: the picture the resized one must show.
    ASSERT_TRUE(plug.Make());
    EXPECT_EQ(plug.SayScale(c.scale), 1);
    Open();
    const std::unique_ptr<IMemoryBitmap> opened = Picture();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Width(), c.size.width);
    EXPECT_EQ(opened->Height(), c.size.height);
    EXPECT_FALSE(Uniform(*opened));
    EXPECT_TRUE(plug.SizeWindowCalls().empty()) << "the host made its window at the size it read";
    plug.Close();

    ASSERT_TRUE(plug.Make());
    Open();
    EXPECT_EQ(EditorWindowSize(), (Size{736, 512}));
    plug.host.ForgetCalls();
    EXPECT_EQ(plug.SayScale(c.scale), 1);
    EXPECT_EQ(plug.SizeWindowCalls(), std::vector<Size>{c.size});
    EXPECT_EQ(plug.EditRect(), c.size);
    EXPECT_EQ(EditorWindowSize(), c.size);
    Idle();
    const std::unique_ptr<IMemoryBitmap> resized = Picture();
    ASSERT_NE(resized, nullptr);
    EXPECT_TRUE(SamePixels(*resized, *opened)) << "the whole window is painted at the new scale";
    if (!SamePixels(*resized, *opened)) {
      x11test::WritePngFile(*opened, "vst-scale-opened.png");
      x11test::WritePngFile(*resized, "vst-scale-resized.png");
    }

    // Back to 1, and a scale out of range: the nearest, the host told each change once.
    plug.host.ForgetCalls();
    plug.SayScale(0.f);
    plug.SayScale(-1.f);
    plug.SayScale(9.f);
    EXPECT_EQ(plug.SizeWindowCalls(), (std::vector<Size>{{736, 512}, {1472, 1024}}));
    EXPECT_EQ(EditorWindowSize(), (Size{1472, 1024}));
    plug.Close();
  }
}

TEST_F(EditorScaleX11Test, TheUsersChoiceInTheScaleMenuIsAskedOfTheHostAndTakenWhenItResizes) {
  for (const ChoiceCase& c : kChoiceCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(plug.Make());
    plug.host.sizeWindowAnswer = c.answer;
    Open();
    x11test::X11MenuDriver menu(mServer.DisplayName());
    x11test::SyntheticInput input(window->Connection());
    input.MoveTo(window->X() + kScalePlateX, window->Y() + kScalePlateY);
    input.Press(x11test::kLeftButton);
    for (int tick = 0; tick < 200 && !menu.Shown(); ++tick) Idle();
    ASSERT_TRUE(menu.Shown());
    menu.End(x11test::X11MenuDriver::Ending::Choose, kOneAndAHalfItem);
    for (int tick = 0; tick < 200 && menu.OnScreen(); ++tick) Idle();
    Idle();
    EXPECT_EQ(plug.SizeWindowCalls(), (std::vector<Size>{{1104, 768}})) << "asked once";
    EXPECT_EQ(plug.EditRect(), c.size);
    EXPECT_EQ(EditorWindowSize(), c.size);
    input.MoveTo(1590, 1190);
    plug.Close();
  }
}

}  // namespace
}  // namespace vsttest
