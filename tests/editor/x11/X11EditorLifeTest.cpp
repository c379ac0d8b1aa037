// The X11 editor window's life beside the host's: two editors at once, closing and opening again,
// the plug-in closed or unloaded with its window open, the host's mistakes, the host's window
// destroyed first, the X server going away under an open editor, and the editor's pixels, held
// only while its window is open.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "SyntheticInput.h"
#include "TestHostWindow.h"
#include "WindowCapture.h"
#include "X11EditorSession.h"
#include "XvfbServer.h"
#include "editor/IGraphics.h"
#include "tests/vst/PluginModule.h"

namespace x11test {
namespace {

using namespace editorgestures;

// Unsets DISPLAY for its lifetime.
class NoDisplay {
public:
  NoDisplay() {
    // The value is copied before the unset, because the pointer getenv returns need not stay valid
    // once the environment changes.
    if (const char* display = std::getenv("DISPLAY")) mPrevious = display;
    unsetenv("DISPLAY");
  }
  ~NoDisplay() { setenv("DISPLAY", mPrevious.c_str(), 1); }

private:
  std::string mPrevious;
};

TEST(X11EditorLife, TwoEditorsAtOnceEachShowTheirOwnPlugin) {
  X11EditorSession first;
  // On the same server and 600 pixels lower: an editor is 512 pixels high at scale 1, so the two
  // don't overlap and a pointer event lands on the one it is meant for.
  X11EditorSession second(SharedServer().DisplayName(), kHostX, kHostY + 600);
  ASSERT_TRUE(first.Open());
  ASSERT_TRUE(second.Open());
  // Far apart on purpose, so the two back buffers differ and a window painted from the other
  // plug-in's state fails the comparison.
  first.Effect()->setParameter(first.Effect(), kKnobParameter, 0.9f);
  second.Effect()->setParameter(second.Effect(), kKnobParameter, 0.1f);
  EXPECT_TRUE(first.IdleUntilWindowShowsBackBuffer());
  EXPECT_TRUE(second.IdleUntilWindowShowsBackBuffer());
  second.ForgetCalls();
  first.ForgetCalls();
  second.PointAt(kKnobX, kKnobY);
  second.Input().Click(kWheelUp);
  // One wheel click moves the knob from 0.1 to 0.11 and is a single edit call, with no begin or
  // end around it.
  EXPECT_TRUE(second.IdleUntil([&] { return second.EditCalls().size() == 1; }));
  // The first editor gets idle time too before its record is read; without it, an event that
  // reached it wrongly could still be waiting unhandled, and the empty record would prove nothing.
  first.IdleFor(20);
  EXPECT_TRUE(first.EditCalls().empty());
  EXPECT_FLOAT_EQ(static_cast<float>(second.ParameterValue(kKnobParameter)), 0.11f);
  first.Close();
  EXPECT_TRUE(first.HostWindow().Children().empty());
  // The first editor is closed by now, so this repaint fails if closing one took away anything the
  // other still draws with.
  second.Effect()->setParameter(second.Effect(), kKnobParameter, 0.7f);
  EXPECT_TRUE(second.IdleUntilWindowShowsBackBuffer());
}

TEST(X11EditorLife, ClosingAndOpeningAgainKeepsTheEditorsState) {
  X11EditorSession session;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(session.Open());
    EXPECT_EQ(session.HostWindow().Children().size(), 1u);
    EXPECT_TRUE(session.IdleUntilWindowShowsBackBuffer());
    session.Close();
    EXPECT_TRUE(session.HostWindow().Children().empty());
    EXPECT_EQ(session.Editor()->NativeWindow(), nullptr);
    // Changed while closed: shown when the window opens again.
    session.Effect()->setParameter(session.Effect(), kKnobParameter, 0.2f * static_cast<float>(round + 1));
    session.IdleFor(10);
  }
  ASSERT_TRUE(session.Open());
  // The rounds set 0.2, 0.4 and 0.6 while the window was closed; the knob, control 1, must hold
  // the last of them.
  EXPECT_FLOAT_EQ(static_cast<float>(session.Editor()->Control(1)->Value()), 0.6f);
  EXPECT_TRUE(session.IdleUntilWindowShowsBackBuffer());
}

TEST(X11EditorLife, ClosingThePluginWithItsWindowOpenTakesTheWindowAway) {
  X11EditorSession session;
  ASSERT_TRUE(session.Open());
  session.IdleFor(20);
  // Capturing starts after the opening, so what it holds comes from the closing alone. Xlib's
  // default handler prints protocol errors to standard error, which is how a request on a window
  // already gone would show.
  StandardErrorCapture errors;
  session.CloseInstance();
  EXPECT_TRUE(session.HostWindow().Children().empty());
  EXPECT_EQ(errors.Text(), "");
}

TEST(X11EditorLife, TheLibraryUnloadedAndLoadedAgainOpensItsEditorAgain) {
  // Declared outside the loop, so both loads open their editor in the same host window and
  // anything the first left behind would be counted in the second.
  TestHostWindow window(SharedServer().DisplayName(), kHostWidth, kHostHeight, kHostX, kHostY);
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    vsttest::PluginModule module(TAVRO_PLUGIN_PATH);
    ASSERT_TRUE(module.Loaded());
    TestHost host;
    AEffect* effect = nullptr;
    {
      // The scope spans just the entry point's call, during which there is no effect to adopt yet.
      TestHost::Construction building(host);
      effect = module.Entry("VSTPluginMain")(&TestHost::Callback);
    }
    ASSERT_NE(effect, nullptr);
    host.Adopt(effect);
    ASSERT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, window.ParentHandle(), 0.f), 1);
    for (int idle = 0; idle < 10; ++idle) effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.f);
    EXPECT_EQ(window.Children().size(), 1u);
    // The first time closed as a host should, the second time with the window still open.
    if (load == 0) effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.f);
    // On the second pass this call alone has to remove the window, and the children are checked
    // while the module is still in scope.
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
    EXPECT_TRUE(window.Children().empty());
  }
}

TEST(X11EditorLife, TheHostsMistakesOpenNothingAndPrintNothing) {
  X11EditorSession session;
  StandardErrorCapture errors;
  EXPECT_EQ(session.Dispatch(effEditClose), 1) << "closing what was never opened";
  EXPECT_EQ(session.Dispatch(effEditIdle), 0);
  EXPECT_EQ(session.Dispatch(effEditOpen, 0, 0, nullptr), 0) << "no parent";
  // Xlib's default handler would print the server's error for an unknown window and end the
  // process, so a plain 0 shows that the plug-in coped with it.
  EXPECT_EQ(session.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(0x1fffff01)), 0) << "a window that does not exist";
  {
    // The inner scope gives DISPLAY back before the proper opening at the end, which needs it.
    NoDisplay none;
    EXPECT_EQ(session.Open(), false) << "no DISPLAY";
  }
  EXPECT_EQ(session.Editor()->NativeWindow(), nullptr);
  EXPECT_TRUE(session.HostWindow().Children().empty());
  session.IdleFor(20);
  EXPECT_EQ(errors.Text(), "");
  EXPECT_TRUE(session.Open()) << "and after all that, a proper opening works";
}

TEST(X11EditorLife, OpeningAgainWithoutClosingKeepsOneWindowAtTheOldPlaceAndSize) {
  X11EditorSession session;
  ASSERT_TRUE(session.Open());
  Display* display = session.HostWindow().Connection();
  // Neither the origin nor the usual 736 by 512, so a second opening that placed or sized the
  // window afresh would show.
  XMoveResizeWindow(display, session.HostWindow().Children()[0], 30, 40, 700, 480);
  // The server orders requests within one connection, not between connections; the sync makes sure
  // the move has been carried out before the plug-in is asked to open again.
  XSync(display, False);
  ASSERT_TRUE(session.Open());
  const std::vector<Window> children = session.HostWindow().Children();
  ASSERT_EQ(children.size(), 1u);
  const std::optional<WindowGeometry> place = session.HostWindow().GeometryOf(children[0]);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->x, 30);
  EXPECT_EQ(place->y, 40);
  EXPECT_EQ(place->width, 700);
  EXPECT_EQ(place->height, 480);
}

TEST(X11EditorLife, TheHostDestroyingItsWindowFirstClosesTheEditorQuietly) {
  X11EditorSession session;
  ASSERT_TRUE(session.Open());
  session.IdleFor(20);
  StandardErrorCapture errors;
  // Destroying a window destroys its children as well, so the editor's window vanishes without
  // effEditClose and the editor learns of it in its idle calls.
  session.HostWindow().DestroyWindow();
  EXPECT_TRUE(session.IdleUntil([&] { return session.Editor()->NativeWindow() == nullptr; }));
  EXPECT_EQ(session.Dispatch(effEditClose), 1);
  EXPECT_EQ(errors.Text(), "");
}

TEST(X11EditorLife, TheServerGoingAwayClosesTheEditorQuietlyWhileTheAudioGoesOn) {
  XvfbServer server;
  ASSERT_TRUE(server.Start()) << server.Failure();
  DisplayEnvironment display(server.DisplayName());
  X11EditorSession session(server.DisplayName());
  session.StartProcessing();
  ASSERT_TRUE(session.Open());
  session.IdleFor(20);
  // Declared after the session, so it is destroyed first, while the effect it was given still
  // exists.
  AudioThread audio(session.Effect());
  StandardErrorCapture errors;
  // Xlib's default answer to a lost connection is to end the process, so merely getting past the
  // idling below is part of the test.
  server.Stop();
  EXPECT_TRUE(session.IdleUntil([&] { return session.Editor()->NativeWindow() == nullptr; }));
  session.IdleFor(50);
  // Counted once the editor has closed, so any growth comes after the loss of the server; the
  // sleep makes no idle calls, which the audio must not depend on.
  const long blocks = audio.Blocks();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GT(audio.Blocks(), blocks) << "the audio goes on";
  EXPECT_EQ(session.Dispatch(effEditClose), 1);
  // A test running beside this one may start its server on the number just freed, so the opening
  // is asked where no test's server can be.
  DisplayEnvironment nowhere(":65500");
  EXPECT_FALSE(session.Open()) << "no server to open on";
  EXPECT_EQ(errors.Text(), "");
}

// An instance whose editor never opened holds no editor pixels; each opening makes them, at the
// editor's size, and each closing frees them, over and over, with nothing printed.
TEST(X11EditorLife, TheEditorHoldsPixelsOnlyWhileItsWindowIsOpen) {
  X11EditorSession session;
  session.StartProcessing();
  EXPECT_EQ(session.Editor()->BackBuffer(), nullptr) << "never opened";
  StandardErrorCapture errors;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(session.Open());
    // Fetched anew each round, since closing frees the bitmap and leaves an earlier pointer
    // dangling.
    const IRasterBitmap* back = session.Editor()->BackBuffer();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 736);
    EXPECT_EQ(back->Height(), 512);
    session.IdleFor(5);
    session.Close();
    EXPECT_EQ(session.Editor()->BackBuffer(), nullptr);
    // Runs from 0 to 0.76 over the twenty rounds, set while there is no bitmap to draw into.
    session.Effect()->setParameter(session.Effect(), kKnobParameter, 0.04f * static_cast<float>(round));
  }
  EXPECT_EQ(errors.Text(), "");
}

// However the window goes without the host closing the editor, its pixels go with it.
TEST(X11EditorLife, TheEditorsPixelsGoWithAWindowTheHostOrTheServerTookAway) {
  enum class Loss { HostWindowDestroyed, ServerGone };
  for (Loss loss : {Loss::HostWindowDestroyed, Loss::ServerGone}) {
    SCOPED_TRACE(loss == Loss::ServerGone ? "the server went away" : "the host destroyed its window");
    // Constructed for both losses but started just for the second. It and the display setting are
    // declared before the session, so they outlive it.
    XvfbServer ownServer;
    std::unique_ptr<DisplayEnvironment> ownDisplay;
    std::string displayName = SharedServer().DisplayName();
    if (loss == Loss::ServerGone) {
      ASSERT_TRUE(ownServer.Start()) << ownServer.Failure();
      ownDisplay = std::make_unique<DisplayEnvironment>(ownServer.DisplayName());
      displayName = ownServer.DisplayName();
    }
    X11EditorSession session(displayName);
    ASSERT_TRUE(session.Open());
    ASSERT_NE(session.Editor()->BackBuffer(), nullptr);
    StandardErrorCapture errors;
    if (loss == Loss::ServerGone) {
      ownServer.Stop();
    } else {
      session.HostWindow().DestroyWindow();
    }
    EXPECT_TRUE(session.IdleUntil([&] { return session.Editor()->NativeWindow() == nullptr; }));
    // The window and the pixels are read after the same idle call, so the bitmap may not linger
    // until a later one or until effEditClose.
    EXPECT_EQ(session.Editor()->BackBuffer(), nullptr);
    session.IdleFor(20);
    EXPECT_EQ(errors.Text(), "");
  }
}

}  // namespace
}  // namespace x11test
