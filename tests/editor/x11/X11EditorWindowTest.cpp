// The X11 editor window as a Linux host sees it: the child window in the host's window, what it
// shows, what it repaints, and the pointer's gestures turned into the same host calls as on Windows.

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <string>
#include <thread>

#include "SyntheticInput.h"
#include "TestHostWindow.h"
#include "WindowCapture.h"
#include "X11EditorSession.h"
#include "XvfbServer.h"
#include "editor/IContentScale.h"
#include "editor/IGraphics.h"
#include "tests/editor/ScaledPreview.h"
#include "editor/x11/IDoubleClickDetector.h"

namespace x11test {
namespace {

using namespace editorgestures;

Window EditorWindowOf(X11EditorSession& session) {
  const std::vector<Window> children = session.HostWindow().Children();
  return children.size() == 1 ? children[0] : 0;
}

// Paints the whole editor window in one colour from the host's connection, so that what the
// editor paints afterwards stands out.
void PaintOver(X11EditorSession& session, unsigned long colour, unsigned width = 736, unsigned height = 512) {
  Display* display = session.HostWindow().Connection();
  const Window window = EditorWindowOf(session);
  GC context = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, context, colour);
  XFillRectangle(display, window, context, 0, 0, width, height);
  XFreeGC(display, context);
  XSync(display, False);
}

// The editor open and settled, the knob's value before the gesture known, no calls recorded yet.
class X11EditorInput : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(session.Open());
    session.IdleFor(20);
    start = session.ParameterValue(kKnobParameter);
    session.ForgetCalls();
    session.PointAt(kKnobX, kKnobY);
  }
  /// Idles until the expected number of edit calls came, then compares them.
  void ExpectEditCalls(const std::vector<ExpectedCall>& expected) {
    EXPECT_TRUE(session.IdleUntil([&] { return session.EditCalls().size() >= expected.size(); }));
    session.IdleFor(10);
    ExpectCalls(session.EditCalls(), expected);
  }

  X11EditorSession session;
  double start = 0.0;
};

TEST(X11EditorWindow, TheRecordClaimsAnEditorOf736By512) {
  X11EditorSession session;
  EXPECT_EQ(session.Effect()->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsCanDoubleReplacing);
  EXPECT_EQ(session.Effect()->flags, 0x1011);
  ERect* rect = nullptr;
  ASSERT_EQ(session.Dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 512);
  EXPECT_EQ(rect->right, 736);
}

TEST(X11EditorWindow, OpensAChildOfTheEditorsSizeInTheHostWindow) {
  X11EditorSession session;
  EXPECT_TRUE(session.HostWindow().Children().empty());
  ASSERT_TRUE(session.Open());
  const Window window = EditorWindowOf(session);
  ASSERT_NE(window, 0u);
  const std::optional<WindowGeometry> place = session.HostWindow().GeometryOf(window);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->x, 0);
  EXPECT_EQ(place->y, 0);
  EXPECT_EQ(place->width, 736);
  EXPECT_EQ(place->height, 512);
  EXPECT_TRUE(place->viewable);
  session.Close();
  EXPECT_TRUE(session.HostWindow().Children().empty());
}

TEST(X11EditorWindow, ShowsTheBackBufferPixelForPixel) {
  X11EditorSession session;
  // Painted at the opening already, before any idle call.
  ASSERT_TRUE(session.Open());
  const std::unique_ptr<IMemoryBitmap> first = CaptureWindow(session.HostWindow().Connection(), EditorWindowOf(session));
  ASSERT_TRUE(first);
  const IRasterBitmap* back = session.Editor()->BackBuffer();
  ASSERT_EQ(first->Width(), back->Width());
  ASSERT_EQ(first->Height(), back->Height());
  int differing = 0;
  for (int y = 0; y < back->Height(); ++y) {
    for (int x = 0; x < back->Width(); ++x) differing += (back->Row(y)[x] | 0xff000000u) != first->Row(y)[x];
  }
  EXPECT_EQ(differing, 0);
  // And after the host moved knobs and a selector.
  session.Effect()->setParameter(session.Effect(), kKnobParameter, 0.9f);
  session.Effect()->setParameter(session.Effect(), kSelectorParameter, 1.0f);
  EXPECT_TRUE(session.IdleUntilWindowShowsBackBuffer());
}

// Whether the editor's window shows its back buffer now, pixel for pixel, without an idle call.
bool ShowsBackBufferNow(X11EditorSession& session) {
  const std::unique_ptr<IMemoryBitmap> shown = CaptureWindow(session.HostWindow().Connection(), EditorWindowOf(session));
  const IRasterBitmap* back = session.Editor()->BackBuffer();
  if (!shown || !back || shown->Width() != back->Width() || shown->Height() != back->Height()) return false;
  for (int y = 0; y < back->Height(); ++y) {
    for (int x = 0; x < back->Width(); ++x) {
      if ((back->Row(y)[x] | 0xff000000u) != shown->Row(y)[x]) return false;
    }
  }
  return true;
}

// The host's window grown to hold the largest scale, as a host does when it hears the new size: a
// scale change resizes the editor's window and paints all of it at once, before any idle call.
TEST(X11EditorWindow, AScaleChangeResizesTheWindowAndRepaintsItWhole) {
  X11EditorSession session;
  ASSERT_TRUE(session.Open());
  Display* host = session.HostWindow().Connection();
  XResizeWindow(host, session.HostWindow().Id(), 1500, 1100);
  XSync(host, False);
  for (double scale : {2.0, 1.5, 1.0}) {
    SCOPED_TRACE(scale);
    PaintOver(session, 0xff00ff, 1500, 1100);
    EXPECT_EQ(session.Editor()->SetContentScale(scale), scale);
    const std::optional<WindowGeometry> place = session.HostWindow().GeometryOf(EditorWindowOf(session));
    ASSERT_TRUE(place);
    EXPECT_EQ(place->width, static_cast<int>(736 * scale));
    EXPECT_EQ(place->height, static_cast<int>(512 * scale));
    EXPECT_TRUE(ShowsBackBufferNow(session));
  }
}

// The window at each scale the user can choose (restored, as from a saved state, while the editor
// is closed) shows the generator's picture of that scale, but for the controls that a host's start
// greys at the defaults (the generator pictures none greyed): those are left as the editor drew them.
TEST(X11EditorWindow, ShowsTheGeneratorsPictureAtEveryScale) {
  X11EditorSession session;
  Display* host = session.HostWindow().Connection();
  XResizeWindow(host, session.HostWindow().Id(), 1500, 1100);
  XSync(host, False);
  for (double scale : kContentScales) {
    SCOPED_TRACE(scale);
    editortest::ChooseRestoredScale(session.Editor()->Plugin(), scale);
    ASSERT_TRUE(session.Open());
    const std::unique_ptr<IMemoryBitmap> shown = CaptureWindow(host, EditorWindowOf(session));
    const std::unique_ptr<IMemoryBitmap> expected =
        editortest::ExpectedPicture(editortest::DefaultsPreviewPath(scale));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(expected);
    const IGraphics& editor = *session.Editor();
    for (int i = 0; i < editor.ControlCount(); ++i) {
      const IRectangle greyed = editor.Control(i)->Greyed() ? editor.Control(i)->Rectangle() : IRectangle{};
      for (int y = greyed.top; y < greyed.bottom; ++y) {
        for (int x = greyed.left; x < greyed.right; ++x) expected->Row(y)[x] = shown->Row(y)[x];
      }
    }
    EXPECT_LE(editortest::LargestChannelDifference(*shown, *expected), 1);
    session.Close();
  }
}

TEST(X11EditorWindow, AHostSetParameterRepaintsOnlyItsControl) {
  X11EditorSession session;
  ASSERT_TRUE(session.Open());
  session.IdleFor(50);
  constexpr unsigned long kMarker = 0x00ff00;
  PaintOver(session, kMarker);
  session.Effect()->setParameter(session.Effect(), kKnobParameter, 0.9f);
  const IRectangle knob = session.Editor()->Control(1)->Rectangle();
  const IRasterBitmap* back = session.Editor()->BackBuffer();
  std::unique_ptr<IMemoryBitmap> shown;
  ASSERT_TRUE(session.IdleUntil([&] {
    shown = CaptureWindow(session.HostWindow().Connection(), EditorWindowOf(session));
    return shown && shown->Row(knob.top)[knob.left] != 0xff000000u + kMarker;
  }));
  session.IdleFor(50);  // the second of the two repaints a host value asks for
  shown = CaptureWindow(session.HostWindow().Connection(), EditorWindowOf(session));
  ASSERT_TRUE(shown);
  int wrongInside = 0;
  int repaintedOutside = 0;
  for (int y = 0; y < back->Height(); ++y) {
    for (int x = 0; x < back->Width(); ++x) {
      if (knob.Contains(x, y)) {
        wrongInside += (back->Row(y)[x] | 0xff000000u) != shown->Row(y)[x];
      } else {
        repaintedOutside += shown->Row(y)[x] != 0xff000000u + kMarker;
      }
    }
  }
  EXPECT_EQ(wrongInside, 0);
  EXPECT_EQ(repaintedOutside, 0);
}

TEST_F(X11EditorInput, ADragGivesTheSharedCallsAndGoesOnOffTheKnob) {
  for (const DragCase& drag : kDragCases) {
    SCOPED_TRACE(drag.name);
    session.Effect()->setParameter(session.Effect(), kKnobParameter, kKnobStart);
    session.PointAt(kKnobX, kKnobY);
    // Long enough after the last case's press that this one is no double click.
    session.IdleFor(IDoubleClickDetector::kDoubleClickMilliseconds + 50);
    session.ForgetCalls();
    if (drag.shift) session.Input().PressKey(XK_Shift_L);
    if (drag.control) session.Input().PressKey(XK_Control_L);
    session.Input().Press(kLeftButton);
    for (const PointerStep& step : kDragPath) session.PointAt(kKnobX + step.dx, kKnobY + step.dy);
    session.Input().Release(kLeftButton);
    if (drag.shift) session.Input().ReleaseKey(XK_Shift_L);
    if (drag.control) session.Input().ReleaseKey(XK_Control_L);
    const std::vector<ExpectedCall> expected = DragCalls(drag);
    ExpectEditCalls(expected);
    EXPECT_EQ(static_cast<float>(session.ParameterValue(kKnobParameter)), expected[expected.size() - 2].value);
  }
}

TEST_F(X11EditorInput, AMoveFarOutsideTheWindowStillDrags) {
  session.Effect()->setParameter(session.Effect(), kKnobParameter, kKnobStart);
  session.IdleFor(10);
  session.ForgetCalls();
  session.Input().Press(kLeftButton);
  // Above the host window: the editor's top-left corner is at (40, 30) of the screen.
  session.PointAt(kKnobX, -20);
  session.Input().Release(kLeftButton);
  ExpectEditCalls({{audioMasterBeginEdit, kKnobParameter, 0.f},
                   {audioMasterAutomate, kKnobParameter, static_cast<float>(kKnobStart + 140.0 / 96.0 / 4.0)},
                   {audioMasterEndEdit, kKnobParameter, 0.f}});
}

// X11 reports the wheel as presses of buttons 4 and 5, one per notch: a turn of three notches is
// three automates, ending where the Windows layer's one message of three notches ends.
TEST_F(X11EditorInput, TheWheelTurnsTheKnobByWholeNotches) {
  for (const WheelCase& wheel : kWheelCases) {
    SCOPED_TRACE(wheel.name);
    session.Effect()->setParameter(session.Effect(), kKnobParameter, kKnobStart);
    session.IdleFor(10);
    session.ForgetCalls();
    if (wheel.shift) session.Input().PressKey(XK_Shift_L);
    for (int notch = 0; notch < std::abs(wheel.notches); ++notch) {
      session.Input().Click(wheel.notches > 0 ? kWheelUp : kWheelDown);
    }
    if (wheel.shift) session.Input().ReleaseKey(XK_Shift_L);
    const std::size_t notches = static_cast<std::size_t>(std::abs(wheel.notches));
    EXPECT_TRUE(session.IdleUntil([&] { return session.EditCalls().size() >= notches; }));
    session.IdleFor(10);
    const std::vector<ExpectedCall> calls = session.EditCalls();
    ASSERT_EQ(calls.size(), notches);
    for (const ExpectedCall& call : calls) EXPECT_EQ(call.opcode, audioMasterAutomate);
    EXPECT_NEAR(calls.back().value, AfterWheel(wheel), 1e-6);
    EXPECT_NEAR(session.ParameterValue(kKnobParameter), AfterWheel(wheel), 1e-6);
  }
}

// A format whose host waits on descriptors registers the editor's connection and calls the tick
// when it is readable. The descriptor is the open connection's socket to the server, -1 once
// closed; the wheel turned over the knob makes it readable, and the one tick called then serves
// the turn.
TEST_F(X11EditorInput, TheConnectionsDescriptorTellsAHostWhenToServeTheEditor) {
  IGraphics& editor = *session.Editor();
  const int descriptor = editor.EditorConnectionDescriptor();
  ASSERT_GE(descriptor, 0);
  sockaddr_un peer{};
  socklen_t length = sizeof peer;
  ASSERT_EQ(getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length), 0);
  EXPECT_EQ(peer.sun_family, AF_UNIX);
  std::string path(peer.sun_path, length - offsetof(sockaddr_un, sun_path));
  if (!path.empty() && path[0] == '\0') path.erase(0, 1);  // the abstract name the server also offers
  path.erase(path.find_last_not_of('\0') + 1);
  const std::string display = SharedServer().DisplayName();
  EXPECT_EQ(path, "/tmp/.X11-unix/X" + display.substr(1));

  session.Input().Click(kWheelUp);
  pollfd readable{descriptor, POLLIN, 0};
  ASSERT_EQ(poll(&readable, 1, 2000), 1);
  session.Dispatch(effEditIdle);
  ASSERT_EQ(session.EditCalls().size(), 1u);
  EXPECT_NEAR(session.EditCalls()[0].value, start + 0.01, 1e-6);

  session.Close();
  EXPECT_EQ(editor.EditorConnectionDescriptor(), -1);
  ASSERT_TRUE(session.Open());
  EXPECT_GE(editor.EditorConnectionDescriptor(), 0);
}

TEST_F(X11EditorInput, AQuickSecondClickIsADoubleClickThatRestoresTheAttachedValue) {
  // The fresh instance still has the value it had when its editor was attached.
  const float attached = static_cast<float>(start);
  session.Effect()->setParameter(session.Effect(), kKnobParameter, 0.9f);
  session.IdleFor(10);
  session.ForgetCalls();
  session.Input().Click(kLeftButton);
  session.Input().Click(kLeftButton);
  ExpectEditCalls(DoubleClickCalls(attached));
  EXPECT_EQ(static_cast<float>(session.ParameterValue(kKnobParameter)), attached);
}

TEST(X11EditorClicks, FartherApartInTimeOrPlaceTheyAreTwoPresses) {
  struct Case {
    const char* name;
    int waitMilliseconds;
    int secondX;
  };
  const Case cases[] = {
      {"after the double-click time", 600, kKnobX},
      {"three pixels away", 0, kKnobX + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    X11EditorSession session;
    ASSERT_TRUE(session.Open());
    session.Effect()->setParameter(session.Effect(), kKnobParameter, 0.9f);
    session.IdleFor(20);
    session.ForgetCalls();
    session.PointAt(kKnobX, kKnobY);
    session.Input().Click(kLeftButton);
    session.IdleFor(c.waitMilliseconds);
    session.PointAt(c.secondX, kKnobY);
    session.Input().Click(kLeftButton);
    const ExpectedCall begin{audioMasterBeginEdit, kKnobParameter, 0.f};
    const ExpectedCall end{audioMasterEndEdit, kKnobParameter, 0.f};
    const std::vector<ExpectedCall> expected{begin, end, begin, end};
    EXPECT_TRUE(session.IdleUntil([&] { return session.EditCalls().size() >= expected.size(); }));
    ExpectCalls(session.EditCalls(), expected);
    EXPECT_FLOAT_EQ(static_cast<float>(session.ParameterValue(kKnobParameter)), 0.9f);
  }
}

TEST_F(X11EditorInput, KeysStayWithTheHost) {
  session.HostWindow().TakeKeyEvents();
  session.Input().Click(kLeftButton);  // a click does not take the keyboard away from the host
  session.IdleFor(20);
  for (unsigned long key : {XK_space, XK_a, XK_Up, XK_F5}) {
    session.Input().PressKey(key);
    session.Input().ReleaseKey(key);
  }
  session.IdleFor(20);
  EXPECT_EQ(session.HostWindow().TakeKeyEvents(), 8);
}

TEST_F(X11EditorInput, TheMiddleButtonPressesAndReleasesButDoesNotDrag) {
  session.Input().Press(kMiddleButton);
  session.PointAt(kKnobX, kKnobY - 30);
  session.Input().Release(kMiddleButton);
  ExpectEditCalls({{audioMasterBeginEdit, kKnobParameter, 0.f}, {audioMasterEndEdit, kKnobParameter, 0.f}});
  EXPECT_EQ(session.ParameterValue(kKnobParameter), start);
}

}  // namespace
}  // namespace x11test
