// The selectors' popup menu on X11: where it opens, what it shows, and how each way of ending it
// reaches the plug-in, with the expectations every window layer shares.

#include <gtest/gtest.h>

#include "SyntheticInput.h"
#include "TestHostWindow.h"
#include "X11EditorSession.h"
#include "X11MenuDriver.h"
#include "XvfbServer.h"
#include "editor/IBitmapControl.h"
#include "editor/IGraphics.h"
#include "editor/x11/IMenuPicture.h"

namespace x11test {
namespace {

using namespace editorgestures;

constexpr int kPanSelector = 10;  // list position in the delay's layout

// The menu as it must look: the selector's own caption of each item's value, in the order of the
// display texts (Static 0, Circular 2, Ping pong 1), the current choice ticked.
std::unique_ptr<IMemoryBitmap> ExpectedMenu(IGraphics& editor, int ticked) {
  const auto& selector = dynamic_cast<const IBitmapControl&>(*editor.Control(kPanSelector));
  const IBitmapStrip& strip = selector.Strip();
  std::vector<IMenuItemPicture> items;
  for (int frame : {0, 2, 1}) {
    items.push_back({strip.image, {0, 32 * frame, 64, 32 * frame + 32}, frame == ticked, true, false});
  }
  const IMenuPicture picture(std::move(items));
  auto image = IMemoryBitmap::Create(picture.Width(), picture.Height());
  picture.Draw(*image, -1);
  return image;
}

bool SamePixels(const IRasterBitmap& a, const IRasterBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if ((a.Row(y)[x] | 0xff000000u) != (b.Row(y)[x] | 0xff000000u)) return false;
    }
  }
  return true;
}

class X11EditorMenu : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(session.Open());
    session.IdleFor(20);
  }
  /// Presses the selector (and releases it at once for a click), lets the driver end the menu, and
  /// gives the calls the press made.
  std::vector<ExpectedCall> PressSelector(X11MenuDriver& driver, std::size_t expectedCalls, bool click = false) {
    session.ForgetCalls();
    session.PointAt(kSelectorX, kSelectorY);
    session.Input().Press(kLeftButton);
    if (click) session.Input().Release(kLeftButton);
    // The idle call that takes the press returns only when the menu has closed.
    EXPECT_TRUE(session.IdleUntil([&] { return driver.Done() && session.EditCalls().size() >= expectedCalls; }, 8000));
    session.IdleFor(20);
    return session.EditCalls();
  }

  X11EditorSession session;
};

TEST_F(X11EditorMenu, OpensBelowTheSelectorShowsItsChoicesAndEndsAsTheOtherLayersDo) {
  for (const MenuCase& menu : kMenuCases) {
    SCOPED_TRACE(menu.name);
    session.Effect()->setParameter(session.Effect(), kSelectorParameter, 0.f);  // "Static"
    session.IdleFor(20);
    X11MenuDriver driver(SharedServer().DisplayName(),
                         menu.choice < 0 ? X11MenuDriver::Ending::Escape : X11MenuDriver::Ending::Choose, menu.choice);
    const std::vector<ExpectedCall> expected = SelectorCalls(menu);
    ExpectCalls(PressSelector(driver, expected.size()), expected);
    EXPECT_EQ(static_cast<float>(session.ParameterValue(kSelectorParameter)), menu.value);
    EXPECT_EQ(driver.X(), kHostX + kSelectorLeft);
    EXPECT_EQ(driver.Y(), kHostY + kSelectorBottom);
    ASSERT_NE(driver.Picture(), nullptr);
    EXPECT_TRUE(SamePixels(*driver.Picture(), *ExpectedMenu(*session.Editor(), 0)));
    // The area under the menu is the editor's again.
    EXPECT_TRUE(session.IdleUntilWindowShowsBackBuffer());
  }
  char shown[32] = {};
  session.Dispatch(effGetParamDisplay, kSelectorParameter, 0, shown);
  EXPECT_STREQ(shown, "Circular");
}

// The press's release ends the selector's edit wherever the pointer goes meanwhile: dragged onto
// an item and let go there, or let go outside the editor after choosing with the keys.
TEST_F(X11EditorMenu, AChoiceWithTheButtonHeldEndsTheEditAtTheRelease) {
  struct Case {
    const char* name;
    X11MenuDriver::Ending ending;
  };
  const Case cases[] = {{"dragged onto the item", X11MenuDriver::Ending::DragToItem},
                        {"chosen with the keys, released outside", X11MenuDriver::Ending::ChooseHolding}};
  const MenuCase circular = kMenuCases[1];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Effect()->setParameter(session.Effect(), kSelectorParameter, 0.f);
    session.IdleFor(20);
    X11MenuDriver driver(SharedServer().DisplayName(), c.ending, circular.choice, kHostX + 770, kHostY + 100);
    const std::vector<ExpectedCall> expected = SelectorCalls(circular);
    ExpectCalls(PressSelector(driver, expected.size()), expected);
    EXPECT_EQ(static_cast<float>(session.ParameterValue(kSelectorParameter)), circular.value);
  }
}

// A quick click lets the button go before the menu has even opened: that release still ends the edit.
TEST_F(X11EditorMenu, AQuickClickOpensTheMenuAndItsReleaseEndsTheEdit) {
  session.Effect()->setParameter(session.Effect(), kSelectorParameter, 0.f);
  session.IdleFor(20);
  const MenuCase circular = kMenuCases[1];
  X11MenuDriver driver(SharedServer().DisplayName(), X11MenuDriver::Ending::ChooseAfterClick, circular.choice);
  const std::vector<ExpectedCall> expected = SelectorCalls(circular);
  ExpectCalls(PressSelector(driver, expected.size(), true), expected);
  EXPECT_EQ(static_cast<float>(session.ParameterValue(kSelectorParameter)), circular.value);
}

TEST_F(X11EditorMenu, AClickOutsideClosesItWithoutAChoice) {
  session.Effect()->setParameter(session.Effect(), kSelectorParameter, 1.f);  // "Circular"
  session.IdleFor(20);
  X11MenuDriver driver(SharedServer().DisplayName(), X11MenuDriver::Ending::ClickOutside, -1, kHostX + 700,
                       kHostY + 40);
  const MenuCase unchanged{"outside", -1, 1.f};
  const std::vector<ExpectedCall> expected = SelectorCalls(unchanged);
  ExpectCalls(PressSelector(driver, expected.size()), expected);
  EXPECT_EQ(session.ParameterValue(kSelectorParameter), 1.0);
  ASSERT_NE(driver.Picture(), nullptr);
  EXPECT_TRUE(SamePixels(*driver.Picture(), *ExpectedMenu(*session.Editor(), 2)));
}

TEST_F(X11EditorMenu, TheEditorKeepsRepaintingWhileTheMenuIsOpen) {
  X11MenuDriver driver(SharedServer().DisplayName(), X11MenuDriver::Ending::Escape, -1);
  // The host moves a knob from another thread while the menu holds the user-interface thread.
  std::thread automation([&] {
    while (!driver.Shown()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    session.Effect()->setParameter(session.Effect(), kKnobParameter, 0.9f);
  });
  PressSelector(driver, 3);
  automation.join();
  EXPECT_TRUE(session.IdleUntilWindowShowsBackBuffer());
}

}  // namespace
}  // namespace x11test
