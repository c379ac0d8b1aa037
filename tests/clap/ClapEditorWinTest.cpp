// The CLAP DLL's editor in host windows of the test's own (under Wine): the host's scale while the
// editor is shown asks the host once for the new size, resizes the editor's window and paints it
// as an editor opened at that scale; the user's choice in the scale menu is asked of the host and
// taken only when the host resizes.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ClapModule.h"
#include "WindowTestSupport.h"

namespace claptest {
namespace {

HWND EditorWindowIn(HWND parent) { return FindWindowExA(parent, nullptr, "IPlugWndClass", nullptr); }

// One instance's editor shown in a host window sized from get_size, as a host does.
class ShownGui {
public:
  ShownGui(const ClapModule& module, const HostFrame& frame, double scaleBefore) : instance(module), mFrame(frame) {
    gui = instance.Extension<clap_plugin_gui>(CLAP_EXT_GUI);
    EXPECT_TRUE(gui->create(instance.plugin, CLAP_WINDOW_API_WIN32, false));
    if (scaleBefore > 0.0) {
      EXPECT_TRUE(gui->set_scale(instance.plugin, scaleBefore));
    }
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(gui->get_size(instance.plugin, &width, &height));
    SetWindowPos(frame.Window(), nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    clap_window parent{CLAP_WINDOW_API_WIN32, {}};
    parent.win32 = frame.Window();
    EXPECT_TRUE(gui->set_parent(instance.plugin, &parent));
    EXPECT_TRUE(gui->show(instance.plugin));
    PumpMessages(150);
  }
  ~ShownGui() {
    gui->destroy(instance.plugin);
    PumpMessages(10);
  }
  ShownGui(const ShownGui&) = delete;
  ShownGui& operator=(const ShownGui&) = delete;

  HWND EditorWindow() const { return EditorWindowIn(mFrame.Window()); }
  RECT Place() const { return PlaceIn(EditorWindow(), mFrame.Window()); }

  ClapInstance instance;
  const clap_plugin_gui* gui = nullptr;

private:
  const HostFrame& mFrame;
};

// The screen of the test's display (1280 x 1024) holds the editor whole at 1.5, so its pixels are
// compared there; at 2 its sizes are.
TEST(ClapEditorWinTest, TheHostsScaleResizesTheShownEditorAsOneOpenedAtThatScale) {
  SetCursorPos(1270, 1015);  // away from the editor, so that no readout shows
  ClapModule module(TAVRO_CLAP_PATH);
  HostFrame frame;
  constexpr int kWidth = 1104;
  constexpr int kHeight = 768;
  std::vector<uint32_t> opened;
  {
    ShownGui reference(module, frame, 1.5);
    EXPECT_EQ(Text(reference.Place()), Text(RECT{0, 0, kWidth, kHeight}));
    opened = ReadWindowPixels(reference.EditorWindow(), kWidth, kHeight);
    EXPECT_TRUE(reference.instance.host.resizeRequests.empty()) << "the host made its window at the size it read";
  }
  ASSERT_FALSE(opened.empty());
  EXPECT_NE(std::count(opened.begin(), opened.end(), opened[0]), static_cast<std::ptrdiff_t>(opened.size()))
      << "a picture, not a window of one colour";

  ShownGui shown(module, frame, 0.0);
  EXPECT_EQ(Text(shown.Place()), Text(RECT{0, 0, 736, 512}));
  EXPECT_TRUE(shown.gui->set_scale(shown.instance.plugin, 1.5));
  EXPECT_EQ(shown.instance.host.resizeRequests, (std::vector<ClapTestHost::Size>{{kWidth, kHeight}}));
  EXPECT_EQ(Text(shown.Place()), Text(RECT{0, 0, kWidth, kHeight}));
  PumpMessages(150);
  EXPECT_TRUE(ReadWindowPixels(shown.EditorWindow(), kWidth, kHeight) == opened)
      << "the whole window is painted at the new scale";

  EXPECT_TRUE(shown.gui->set_scale(shown.instance.plugin, 2.0));
  uint32_t width = 0, height = 0;
  EXPECT_TRUE(shown.gui->get_size(shown.instance.plugin, &width, &height));
  EXPECT_EQ(width, 1472u);
  EXPECT_EQ(height, 1024u);
  EXPECT_EQ(Text(shown.Place()), Text(RECT{0, 0, 1472, 1024}));
  EXPECT_EQ(shown.instance.host.resizeRequests.size(), 2u);
}

TEST(ClapEditorWinTest, TheUsersChoiceInTheScaleMenuIsAskedOfTheHostAndTakenWhenItResizes) {
  const LPARAM plate = MAKELPARAM(596, 20);  // the middle of the scale menu's plate, at scale 1
  ClapModule module(TAVRO_CLAP_PATH);
  HostFrame frame;
  struct Case {
    const char* name;
    bool answer;
    RECT place;
  };
  for (const Case& c :
       {Case{"the host resizes", true, {0, 0, 1104, 768}}, Case{"the host refuses", false, {0, 0, 736, 512}}}) {
    SCOPED_TRACE(c.name);
    ShownGui shown(module, frame, 0.0);
    shown.instance.host.resizeAnswer = c.answer;
    ASSERT_TRUE(shown.EditorWindow());
    {
      MenuDriver menu(GetCurrentThreadId(), 1);  // "150%"
      SendMessageA(shown.EditorWindow(), WM_LBUTTONDOWN, MK_LBUTTON, plate);  // returns when the menu has closed
      SendMessageA(shown.EditorWindow(), WM_LBUTTONUP, 0, plate);
    }
    PumpMessages(50);
    EXPECT_EQ(shown.instance.host.resizeRequests, (std::vector<ClapTestHost::Size>{{1104, 768}})) << "asked once";
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(shown.gui->get_size(shown.instance.plugin, &width, &height));
    EXPECT_EQ(Text(RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)}), Text(c.place));
    EXPECT_EQ(Text(shown.Place()), Text(c.place));
  }
}

}  // namespace
}  // namespace claptest
