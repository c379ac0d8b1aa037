// The built DLL's editor at the host's content scale, in a host window of the test's own (under
// Wine): the scale said while the window is open asks the host for the new size, resizes the
// editor's window and paints it as an editor opened at that scale; the user's choice in the
// editor's scale menu asks the host, and is taken only when the host resizes.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "EditorScaleHost.h"
#include "WindowTestSupport.h"

namespace vsttest {
namespace {

HWND EditorWindowIn(HWND parent) { return FindWindowExA(parent, nullptr, "IPlugWndClass", nullptr); }

class EditorScaleWinTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(module.Loaded()) << TAVRO_PLUGIN_PATH;
    // The pointer away from the editor, so that no readout shows on either picture.
    SetCursorPos(1270, 1015);
  }
  void TearDown() override {
    if (plug.effect) plug.Close();
    PumpMessages(10);
  }

  // As a host opens the editor: its window sized from the edit rectangle first.
  void Open() {
    const Size size = plug.EditRect();
    SetWindowPos(frame.Window(), nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, frame.Window()), 1);
    PumpMessages(150);
  }
  Size EditorWindowSize() const {
    const RECT place = PlaceIn(EditorWindowIn(frame.Window()), frame.Window());
    return {place.right - place.left, place.bottom - place.top};
  }
  std::vector<uint32_t> Picture(const Size& size) const {
    return ReadWindowPixels(EditorWindowIn(frame.Window()), size.width, size.height);
  }

  PluginModule module{TAVRO_PLUGIN_PATH};
  HostFrame frame;
  ScaledInstance plug{module};
};

// The screen of the test's display (1280 x 1024) holds the editor whole at 1.5, so its pixels are
// compared there; at 2 its sizes are.
TEST_F(EditorScaleWinTest, AScaleSaidWhileOpenResizesTheWindowAndPaintsItAsOpenedAtThatScale) {
  const Size scaled{1104, 768};
  ASSERT_TRUE(plug.Make());
  EXPECT_EQ(plug.SayScale(1.5f), 1);
  Open();
  EXPECT_EQ(EditorWindowSize(), scaled);
  const std::vector<uint32_t> opened = Picture(scaled);
  ASSERT_FALSE(opened.empty());
  EXPECT_NE(std::count(opened.begin(), opened.end(), opened[0]), static_cast<std::ptrdiff_t>(opened.size()))
      << "a picture, not a window of one colour";
  EXPECT_TRUE(plug.SizeWindowCalls().empty()) << "the host made its window at the size it read";
  plug.Close();
  PumpMessages(10);

  ASSERT_TRUE(plug.Make());
  Open();
  EXPECT_EQ(EditorWindowSize(), (Size{736, 512}));
  plug.host.ForgetCalls();
  EXPECT_EQ(plug.SayScale(1.5f), 1);
  EXPECT_EQ(plug.SizeWindowCalls(), std::vector<Size>{scaled});
  EXPECT_EQ(plug.EditRect(), scaled);
  EXPECT_EQ(EditorWindowSize(), scaled);
  PumpMessages(150);
  EXPECT_TRUE(Picture(scaled) == opened) << "the whole window is painted at the new scale";

  plug.host.ForgetCalls();
  plug.SayScale(0.f);
  plug.SayScale(-1.f);
  plug.SayScale(9.f);
  EXPECT_EQ(plug.SizeWindowCalls(), (std::vector<Size>{{736, 512}, {1472, 1024}}));
  EXPECT_EQ(plug.EditRect(), (Size{1472, 1024}));
  EXPECT_EQ(EditorWindowSize(), (Size{1472, 1024}));
}

TEST_F(EditorScaleWinTest, TheUsersChoiceInTheScaleMenuIsAskedOfTheHostAndTakenWhenItResizes) {
  const LPARAM plate = MAKELPARAM(kScalePlateX, kScalePlateY);
  for (const ChoiceCase& c : kChoiceCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(plug.Make());
    plug.host.sizeWindowAnswer = c.answer;
    Open();
    const HWND editor = EditorWindowIn(frame.Window());
    ASSERT_TRUE(editor);
    {
      MenuDriver menu(GetCurrentThreadId(), kOneAndAHalfItem);
      SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, plate);  // returns when the menu has closed
      SendMessageA(editor, WM_LBUTTONUP, 0, plate);
    }
    PumpMessages(50);
    EXPECT_EQ(plug.SizeWindowCalls(), (std::vector<Size>{{1104, 768}})) << "asked once";
    EXPECT_EQ(plug.EditRect(), c.size);
    EXPECT_EQ(EditorWindowSize(), c.size);
    plug.Close();
    PumpMessages(10);
  }
}

}  // namespace
}  // namespace vsttest
