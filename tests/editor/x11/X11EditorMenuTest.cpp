// The selectors' popup menu on X11: where it opens, what it shows, how each way of ending it
// reaches the plug-in, with the expectations every window layer shares; and that it never holds up
// the host: it is served by the host's idle calls, which return at once while it is open, and it
// ends quietly with the editor, the plug-in or the X server.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include "SyntheticInput.h"
#include "TestHostWindow.h"
#include "X11EditorSession.h"
#include "X11MenuDriver.h"
#include "XvfbServer.h"
#include "editor/IContentScale.h"
#include "editor/IGraphics.h"
#include "editor/x11/IMenuPicture.h"

namespace x11test {
namespace {

using namespace editorgestures;
using Ending = X11MenuDriver::Ending;

constexpr int kDelayKnob = 1;
const MenuCase kClosedWithoutChoice{"closed without a choice", -1, 0.f};

// The menu as it must be: the display texts in their order (Static 0, Circular 2, Ping pong 1), the
// current choice ticked, at the editor's scale.
IMenuPicture SelectorMenu(IGraphics& editor, int ticked) {
  std::vector<IMenuItemPicture> items;
  for (auto [text, value] : {std::pair{"Static", 0}, std::pair{"Circular", 2}, std::pair{"Ping pong", 1}}) {
    items.push_back({text, value == ticked, true, false});
  }
  return IMenuPicture(std::move(items), editor.Glyphs(), editor.ContentScale());
}

// The menu as it must look: its texts written with the editor's atlas.
std::unique_ptr<IMemoryBitmap> ExpectedMenu(IGraphics& editor, int ticked) {
  const IMenuPicture picture = SelectorMenu(editor, ticked);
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

// Presses the selector, where the editor's scale lays it out (and lets the button go at once for a
// click), and idles until its menu is shown; the calls are forgotten first. The button is let go
// again when no menu came.
bool OpenMenu(X11EditorSession& session, X11MenuDriver& driver, bool click = false) {
  session.ForgetCalls();
  const double scale = session.Editor()->ContentScale();
  session.PointAt(ScaledCoordinate(kSelectorX, scale), ScaledCoordinate(kSelectorY, scale));
  session.Input().Press(kLeftButton);
  if (click) session.Input().Release(kLeftButton);
  const bool shown = session.IdleUntil([&] { return driver.Shown(); }, 5000);
  if (!shown) session.Input().Release(kLeftButton);
  return shown;
}

// Idles until the menu has left the screen and the expected number of edit calls came.
bool IdleUntilMenuEnded(X11EditorSession& session, X11MenuDriver& driver, std::size_t expectedCalls) {
  return session.IdleUntil([&] { return !driver.OnScreen() && session.EditCalls().size() >= expectedCalls; }, 5000);
}

class X11EditorMenu : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(session.Open());
    session.IdleFor(20);
  }
  /// Opens the menu, ends it as asked, and gives the calls the press made.
  std::vector<ExpectedCall> PressSelector(Ending ending, int choice, std::size_t expectedCalls, bool click = false,
                                          int outsideX = 0, int outsideY = 0) {
    EXPECT_TRUE(OpenMenu(session, driver, click));
    driver.End(ending, choice, outsideX, outsideY);
    EXPECT_TRUE(IdleUntilMenuEnded(session, driver, expectedCalls));
    session.IdleFor(20);
    return session.EditCalls();
  }

  X11EditorSession session;
  X11MenuDriver driver{SharedServer().DisplayName()};
};

TEST_F(X11EditorMenu, OpensBelowTheSelectorShowsItsChoicesAndEndsAsTheOtherLayersDo) {
  for (const MenuCase& menu : kMenuCases) {
    SCOPED_TRACE(menu.name);
    session.Effect()->setParameter(session.Effect(), kSelectorParameter, 0.f);  // "Static"
    session.IdleFor(20);
    const std::vector<ExpectedCall> expected = SelectorCalls(menu);
    ExpectCalls(PressSelector(menu.choice < 0 ? Ending::Escape : Ending::Choose, menu.choice, expected.size()),
                expected);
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

// At each scale a host gives, the menu opens below the selector as laid out at that scale and reads
// like the editor around it: its rows that many times taller, its frame in whole pixels, its texts
// written with that scale's atlas; an item dragged to and let go is chosen, as at scale 1.
TEST_F(X11EditorMenu, FollowsTheEditorsScaleAndAnItemLetGoOnIsChosen) {
  Display* host = session.HostWindow().Connection();
  XResizeWindow(host, session.HostWindow().Id(), 1500, 1100);
  XSync(host, False);
  constexpr std::pair<double, int> kFrames[] = {{1.0, 1}, {1.5, 2}, {2.0, 2}};
  constexpr MenuCase kCircular = kMenuCases[1];
  for (auto [scale, frame] : kFrames) {
    SCOPED_TRACE(scale);
    session.Effect()->setParameter(session.Effect(), kSelectorParameter, 0.f);  // "Static"
    ASSERT_EQ(session.Editor()->SetContentScale(scale), scale);
    session.IdleFor(20);
    ASSERT_TRUE(OpenMenu(session, driver));
    ASSERT_NE(driver.Picture(), nullptr);
    EXPECT_EQ(driver.X(), kHostX + ScaledCoordinate(kSelectorLeft, scale));
    EXPECT_EQ(driver.Y(), kHostY + ScaledCoordinate(kSelectorBottom, scale));
    EXPECT_EQ(driver.Picture()->Height(), 2 * frame + 3 * ScaledCoordinate(IMenuPicture::kItemHeight, scale));
    EXPECT_TRUE(SamePixels(*driver.Picture(), *ExpectedMenu(*session.Editor(), 0)));

    const IPixelRect item = SelectorMenu(*session.Editor(), 0).ItemArea(kCircular.choice);
    driver.ReleaseAt(driver.X() + (item.left + item.right) / 2, driver.Y() + (item.top + item.bottom) / 2);
    const std::vector<ExpectedCall> expected = SelectorCalls(kCircular);
    ASSERT_TRUE(IdleUntilMenuEnded(session, driver, expected.size()));
    session.IdleFor(20);
    ExpectCalls(session.EditCalls(), expected);
    EXPECT_EQ(static_cast<float>(session.ParameterValue(kSelectorParameter)), kCircular.value);
    EXPECT_TRUE(session.IdleUntilWindowShowsBackBuffer());
  }
}

// The scale menu's choice, through the X11 menu: whatever the host answers to the size it asks
// for, the window keeps the editor's size and shows the whole editor as drawn at its scale (the
// host's window has room for the largest).
TEST_F(X11EditorMenu, AScaleChosenLeavesTheWindowAtTheEditorsSizeDrawnWhole) {
  Display* host = session.HostWindow().Connection();
  XResizeWindow(host, session.HostWindow().Id(), 1500, 1100);
  XSync(host, False);
  session.PointAt(596, 20);
  session.Input().Press(kLeftButton);
  ASSERT_TRUE(session.IdleUntil([&] { return driver.Shown(); }, 5000));
  driver.End(Ending::Choose, 1);
  ASSERT_TRUE(session.IdleUntil([&] { return !driver.OnScreen(); }, 5000));
  session.IdleFor(20);
  const std::vector<Window> children = session.HostWindow().Children();
  ASSERT_EQ(children.size(), 1u);
  const std::optional<WindowGeometry> place = session.HostWindow().GeometryOf(children[0]);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->width, session.Editor()->Width());
  EXPECT_EQ(place->height, session.Editor()->Height());
  EXPECT_TRUE(session.IdleUntilWindowShowsBackBuffer());
}

// The press's edit ends once, when the menu closes, wherever the pointer goes meanwhile: dragged
// onto an item and let go there, or chosen with the keys and let go outside the editor later.
TEST_F(X11EditorMenu, AChoiceWithTheButtonHeldEndsTheEditOnce) {
  const MenuCase circular = kMenuCases[1];
  for (const Ending ending : {Ending::DragToItem, Ending::ChooseHolding}) {
    SCOPED_TRACE(ending == Ending::DragToItem ? "dragged onto the item" : "chosen with the keys, released outside");
    session.Effect()->setParameter(session.Effect(), kSelectorParameter, 0.f);
    session.IdleFor(20);
    const std::vector<ExpectedCall> expected = SelectorCalls(circular);
    PressSelector(ending, circular.choice, expected.size());
    if (ending == Ending::ChooseHolding) driver.ReleaseAt(kHostX + 770, kHostY + 100);
    session.IdleFor(20);
    ExpectCalls(session.EditCalls(), expected);
    EXPECT_EQ(static_cast<float>(session.ParameterValue(kSelectorParameter)), circular.value);
  }
}

// A quick click lets the button go before the menu has even opened: that release ends nothing, and
// the choice still arrives inside the press's edit.
TEST_F(X11EditorMenu, AQuickClickOpensTheMenuAndTheChoiceArrivesInsideThePressesEdit) {
  session.Effect()->setParameter(session.Effect(), kSelectorParameter, 0.f);
  session.IdleFor(20);
  const MenuCase circular = kMenuCases[1];
  const std::vector<ExpectedCall> expected = SelectorCalls(circular);
  ExpectCalls(PressSelector(Ending::ChooseAfterClick, circular.choice, expected.size(), true), expected);
  EXPECT_EQ(static_cast<float>(session.ParameterValue(kSelectorParameter)), circular.value);
}

TEST_F(X11EditorMenu, AClickOutsideClosesItWithoutAChoice) {
  session.Effect()->setParameter(session.Effect(), kSelectorParameter, 1.f);  // "Circular"
  session.IdleFor(20);
  const MenuCase unchanged{"outside", -1, 1.f};
  const std::vector<ExpectedCall> expected = SelectorCalls(unchanged);
  ExpectCalls(PressSelector(Ending::ClickOutside, -1, expected.size(), false, kHostX + 700, kHostY + 40), expected);
  EXPECT_EQ(session.ParameterValue(kSelectorParameter), 1.0);
  ASSERT_NE(driver.Picture(), nullptr);
  EXPECT_TRUE(SamePixels(*driver.Picture(), *ExpectedMenu(*session.Editor(), 2)));
}

// While the menu is open, the host moves a knob from another thread and processes audio on a
// third: the knob is repainted in the window under the open menu's ticks, and no block waits.
TEST_F(X11EditorMenu, AutomationRepaintsAndTheAudioGoesOnWhileTheMenuIsOpen) {
  session.StartProcessing();
  AudioThread audio(session.Effect());
  ASSERT_TRUE(OpenMenu(session, driver));
  std::thread automation([&] { session.Effect()->setParameter(session.Effect(), kKnobParameter, 0.9f); });
  automation.join();
  IControl& knob = *session.Editor()->Control(kDelayKnob);
  EXPECT_TRUE(knob.NeedsRedraw());
  EXPECT_TRUE(session.IdleUntil([&] { return !knob.NeedsRedraw(); }));
  EXPECT_TRUE(session.IdleUntilWindowShowsBackBuffer(knob.Rectangle()));
  const long blocks = audio.Blocks();
  session.IdleFor(50);
  EXPECT_GT(audio.Blocks(), blocks);
  EXPECT_TRUE(driver.OnScreen()) << "the menu is still open";
  driver.End(Ending::Escape, -1);
  const std::vector<ExpectedCall> expected = SelectorCalls(kClosedWithoutChoice);
  EXPECT_TRUE(IdleUntilMenuEnded(session, driver, expected.size()));
  ExpectCalls(session.EditCalls(), expected);
}

// A host calling effEditIdle from two threads at once: one call serves the editor and the menu,
// the other returns at once; the menu and the editor go on as with one thread (race-free under the
// linux-tsan preset).
TEST_F(X11EditorMenu, IdleCallsFromTwoThreadsAtOnceServeTheMenuOnce) {
  ASSERT_TRUE(OpenMenu(session, driver));
  std::atomic<bool> idling{true};
  const auto idle = [&] {
    while (idling) session.Dispatch(effEditIdle);
  };
  std::thread first(idle);
  std::thread second(idle);
  for (int step = 0; step < 20; ++step) {
    session.Effect()->setParameter(session.Effect(), kKnobParameter, 0.05f * static_cast<float>(step));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(driver.Shown()) << "the menu is still open";
  driver.End(Ending::Choose, kMenuCases[1].choice);
  const std::vector<ExpectedCall> expected = SelectorCalls(kMenuCases[1]);
  // The host's record only: the driver would look at windows that the idle calls destroy meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (session.EditCalls().size() < expected.size() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  idling = false;
  first.join();
  second.join();
  ExpectCalls(session.EditCalls(), expected);
  EXPECT_FALSE(driver.OnScreen());
  EXPECT_TRUE(session.IdleUntilWindowShowsBackBuffer());
}

// The editor open on an X server of its own, so that a test may stop it or take it away.
struct EditorOnOwnServer {
  EditorOnOwnServer() {
    if (!server.Start()) return;
    display = std::make_unique<DisplayEnvironment>(server.DisplayName());
    session = std::make_unique<X11EditorSession>(server.DisplayName());
    driver = std::make_unique<X11MenuDriver>(server.DisplayName());
    opened = session->Open();
    session->IdleFor(20);
  }

  XvfbServer server;
  std::unique_ptr<DisplayEnvironment> display;
  std::unique_ptr<X11EditorSession> session;
  std::unique_ptr<X11MenuDriver> driver;
  bool opened = false;
};

// A stopped server answers nothing: an idle call that waited for an answer or for an event, for the
// menu's sake or the window's, would hang until the watchdog lets the server go on. None does, and
// the menu is still open afterwards. (A repaint larger than the socket's buffer would wait for a
// server that reads nothing, as any client's does: the automation test repaints with the server
// running.)
TEST(X11EditorMenuServer, IdleCallsWithTheMenuOpenNeverWaitForTheServer) {
  EditorOnOwnServer editor;
  ASSERT_TRUE(editor.opened) << editor.server.Failure();
  X11EditorSession& session = *editor.session;
  ASSERT_TRUE(OpenMenu(session, *editor.driver));
  editor.server.Pause();
  std::atomic<bool> idling{true};
  bool waited = false;
  std::thread watchdog([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (idling && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!idling) return;
    waited = true;
    editor.server.Resume();
  });
  for (int call = 0; call < 100; ++call) {
    session.Dispatch(effEditIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  idling = false;
  watchdog.join();
  editor.server.Resume();
  EXPECT_FALSE(waited) << "an idle call waited for the stopped server";
  EXPECT_TRUE(editor.driver->Shown()) << "the menu is still open";
  EXPECT_EQ(session.EditCalls().size(), 1u) << "the press's begin edit only";
  editor.driver->End(Ending::Escape, -1);
  const std::vector<ExpectedCall> expected = SelectorCalls(kClosedWithoutChoice);
  EXPECT_TRUE(IdleUntilMenuEnded(session, *editor.driver, expected.size()));
  ExpectCalls(session.EditCalls(), expected);
}

// Whatever takes the editor away while its menu is open takes the menu with it, quietly: the
// press's edit ends as for a menu closed without a choice while the plug-in lives.
TEST(X11EditorMenuServer, TheMenuEndsQuietlyWithTheEditorThePluginOrTheServer) {
  struct Case {
    const char* name;
    std::function<void(EditorOnOwnServer&)> takeAway;
    bool pluginLives;
  };
  const Case cases[] = {
      {"the host closes the editor", [](EditorOnOwnServer& e) { e.session->Close(); }, true},
      {"the host destroys its window", [](EditorOnOwnServer& e) { e.session->HostWindow().DestroyWindow(); }, true},
      {"the host closes the plug-in", [](EditorOnOwnServer& e) { e.session->CloseInstance(); }, false},
      {"the X server goes away", [](EditorOnOwnServer& e) { e.server.Stop(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorOnOwnServer editor;
    ASSERT_TRUE(editor.opened) << editor.server.Failure();
    X11EditorSession& session = *editor.session;
    ASSERT_TRUE(OpenMenu(session, *editor.driver));
    StandardErrorCapture errors;
    c.takeAway(editor);
    if (c.pluginLives) {
      EXPECT_TRUE(session.IdleUntil([&] { return session.Editor()->NativeWindow() == nullptr; }));
      session.IdleFor(20);
      ExpectCalls(session.EditCalls(), SelectorCalls(kClosedWithoutChoice));
      EXPECT_FALSE(session.Editor()->PopupMenuOpen());
      EXPECT_EQ(session.Dispatch(effEditClose), 1);
    } else {
      EXPECT_EQ(session.EditCalls().size(), 1u) << "the press's begin edit only: the plug-in has gone";
    }
    if (editor.server.Running()) {
      EXPECT_FALSE(editor.driver->OnScreen());
      EXPECT_TRUE(session.HostWindow().Children().empty());
    }
    EXPECT_EQ(errors.Text(), "");
  }
}

}  // namespace
}  // namespace x11test
