// The Windows editor window driven with real messages under Wine: opening inside a host's window,
// the redraw timer, presenting, mouse and key input, the popup menu and the text entry box.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "WindowTestSupport.h"
#include "tests/editor/EditorGestures.h"
#include "WindowedPlug.h"
#include "editor/win/IDibSectionBitmap.h"
#include "editor/win/IWindowClass.h"
#include "editor/ITextEntryRules.h"

using namespace windowtest;

namespace {

constexpr int kSettle = 150;  // milliseconds: a dozen ticks of the redraw timer
// Magenta has equal red and blue, so COLORREF and the pixels read back, whose byte orders differ,
// both give 0xff00ff.
constexpr COLORREF kMarker = RGB(255, 0, 255);

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

int CountOf(const std::vector<HostCall>& calls, VstInt32 opcode, VstInt32 index) {
  int count = 0;
  for (const HostCall& call : calls) count += call.opcode == opcode && call.index == index;
  return count;
}

// Drives a plug-in built into the test program, so the tests can look inside the editor. The
// plug-in ends itself on effClose and reports that through destroyed; from then on effect, plug
// and Editor() must not be used. Tests store what Open returns in window, which Send and
// MarkWholeWindow work on.
class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestHost::Shared().Reset();
    plug = MakeWindowedPlug(&destroyed);
    effect = plug->Effect();
  }
  void TearDown() override {
    // A test may have sent effClose itself; a second one would go through a plug-in that no longer
    // exists.
    if (!destroyed) Dispatch(effClose);
    PumpMessages(10);
    // The count is shared by the whole process, so a window left behind would upset the tests that
    // follow.
    EXPECT_EQ(IWindowClass::Users(), 0);
  }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr) {
    return effect->dispatcher(effect, opcode, index, value, ptr, 0.f);
  }
  IGraphicsWin& Editor() { return EditorOf(*plug); }
  // Returns the handle the editor itself holds. Pumping for kSettle lets the first painting finish
  // before a test looks at the window.
  HWND Open(HWND parent) {
    EXPECT_EQ(Dispatch(effEditOpen, 0, 0, parent), 1);
    PumpMessages(kSettle);
    return static_cast<HWND>(Editor().NativeWindow());
  }
  float Value(int index) { return effect->getParameter(effect, index); }
  /// The begin, automate and end calls since the last ForgetCalls, against the expectations that
  /// every window layer's tests share (a tolerance for the automated values, 0: exact).
  void ExpectEditCalls(const std::vector<editorgestures::ExpectedCall>& expected, double tolerance = 0.0) {
    std::vector<HostCall> calls;
    for (const HostCall& call : TestHost::Shared().Calls()) {
      if (editorgestures::IsEditCall(call.opcode)) calls.push_back(call);
    }
    // An ASSERT leaves only this helper, not the calling test, but it keeps the loop from indexing
    // past the shorter list.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(calls[i].opcode, expected[i].opcode);
      EXPECT_EQ(calls[i].index, expected[i].index);
      // The value is compared for automate calls alone; what a begin or end call is expected to
      // carry is ignored.
      if (calls[i].opcode == audioMasterAutomate) {
        EXPECT_NEAR(calls[i].opt, expected[i].value, tolerance);
      }
    }
  }
  IRectangle RectOf(int position) { return Editor().Control(position)->Rectangle(); }
  POINT CentreOf(int position) {
    const IRectangle r = RectOf(position);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Goes to the window member, so a test has to assign it from Open first.
  void Send(UINT message, WPARAM keys, POINT at) { SendMessageA(window, message, keys, At(at.x, at.y)); }
  // Clicks a control that prompts with a text entry box; the box.
  /// A value as the host keeps what the editor tells it: normalised, as a 32-bit float.
  double HostKept(int index, double value) {
    // Rounding to 32 bits shifts a value slightly: 0.2, normalised, cut to a float and turned
    // back, need not be 0.2 to the last digit. Tests compare exactly with this result instead of
    // allowing a tolerance.
    const IParameter* parameter = plug->Parameter(index);
    return parameter->PlainValue(static_cast<float>(parameter->Normalise(value)));
  }
  // A full click, press and release, on the control's centre. The result is null if no box opened.
  HWND OpenEntry(int position) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(position));
    Send(WM_LBUTTONUP, 0, CentreOf(position));
    return Editor().EntryWindow();
  }
  // Needs an open window, since the back buffer exists only then. It reads row by row because a
  // row's span in memory may be longer than the picture's width, and clears the top byte to match
  // the pixels read from the window.
  std::vector<uint32_t> BackBufferPixels() {
    const IRasterBitmap& back = *Editor().BackBuffer();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < back.Height(); ++y) {
      for (int x = 0; x < back.Width(); ++x) pixels.push_back(back.Row(y)[x] & 0x00ffffffu);
    }
    return pixels;
  }
  // Paints over the whole editor window behind the editor's back, so that whatever it paints next
  // shows.
  void MarkWholeWindow() {
    // Drawing through GetDC invalidates nothing, so the marking by itself brings no paint message.
    HDC screen = GetDC(window);
    HBRUSH brush = CreateSolidBrush(kMarker);
    // Twice the plain size covers the window up to a content scale of 2; the device context clips
    // the rest.
    const RECT whole{0, 0, 2 * kWidth, 2 * kHeight};
    FillRect(screen, &whole, brush);
    DeleteObject(brush);
    ReleaseDC(window, screen);
    // GDI may hold drawing calls back in a batch. Flushing puts the marker on the window before
    // pixels are read.
    GdiFlush();
  }

  HostFrame frame;
  vsttest::TestPlugVST* plug = nullptr;
  AEffect* effect = nullptr;
  bool destroyed = false;
  HWND window = nullptr;
};

}  // namespace

TEST_F(EditorWindowTest, OpensOneVisibleChildAtTheHostsOriginShowingTheBackBuffer) {
  EXPECT_EQ(effect->flags, 0x1011);
  window = Open(frame.Window());
  ASSERT_TRUE(window);
  EXPECT_EQ(FindWindowExA(frame.Window(), nullptr, "IPlugWndClass", nullptr), window);
  // The search goes on behind the first window, so it would find a second sibling of the same
  // class.
  EXPECT_EQ(FindWindowExA(frame.Window(), window, "IPlugWndClass", nullptr), nullptr) << "one window only";
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetParent(window), frame.Window());
  char title[16] = {};
  GetWindowTextA(window, title, sizeof(title));
  EXPECT_STREQ(title, "IPlug");
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(Text(PlaceIn(window, frame.Window())), Text(RECT{0, 0, kWidth, kHeight}));
  EXPECT_EQ(IWindowClass::Users(), 1);

  const std::vector<uint32_t> shown = ReadWindowPixels(window, kWidth, kHeight);
  const std::vector<uint32_t> painted = BackBufferPixels();
  ASSERT_EQ(shown.size(), painted.size());
  EXPECT_TRUE(shown == painted) << "the window shows what the editor painted into its back buffer";
}

TEST_F(EditorWindowTest, AHostParameterChangeRepaintsOnlyThatControl) {
  window = Open(frame.Window());
  MarkWholeWindow();
  // Nothing else changes after the marking, so the marker survives wherever the editor does not
  // paint.
  effect->setParameter(effect, kLabelled, 0.9f);
  const IRectangle knob = RectOf(kLfoKnob);
  const POINT centre = CentreOf(kLfoKnob);
  // The knob is repainted by the redraw timer, not by setParameter itself, so messages are pumped
  // until its centre loses the marker, for 500 ms at most. Pixel (x, y) lies at y * kWidth + x.
  ASSERT_TRUE(PumpUntil([&] { return ReadWindowPixels(window, kWidth, kHeight)[centre.y * kWidth + centre.x] != 0xff00ffu; },
                        500))
      << "repainted within a few ticks";
  // Further ticks, in which a repaint of anything else would show itself.
  PumpMessages(50);
  const std::vector<uint32_t> shown = ReadWindowPixels(window, kWidth, kHeight);
  const std::vector<uint32_t> painted = BackBufferPixels();
  // Inside the knob each pixel must equal the back buffer, outside it must still be the marker.
  // Counting gives two numbers instead of a failure for each pixel.
  int wrongInside = 0;
  int repaintedOutside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t at = static_cast<size_t>(y) * kWidth + x;
      if (knob.Contains(x, y)) wrongInside += shown[at] != painted[at];
      else repaintedOutside += shown[at] != 0xff00ffu;
    }
  }
  EXPECT_EQ(wrongInside, 0);
  EXPECT_EQ(repaintedOutside, 0);
}

TEST_F(EditorWindowTest, PressDragAndReleaseOnAKnobEditTheParameterWithItsGearing) {
  window = Open(frame.Window());
  for (const editorgestures::DragCase& drag : editorgestures::kDragCases) {
    SCOPED_TRACE(drag.name);
    const WPARAM modifiers = (drag.shift ? MK_SHIFT : 0) | (drag.control ? MK_CONTROL : 0);
    // Each case starts from the same value, set before the calls are forgotten so that only the
    // drag is recorded.
    effect->setParameter(effect, kCurved, editorgestures::kKnobStart);
    TestHost::Shared().ForgetCalls();
    const POINT centre = CentreOf(kDelayKnob);
    Send(WM_LBUTTONDOWN, MK_LBUTTON | modifiers, centre);
    // The capture keeps the moves coming when the pointer leaves the window, so it has to last
    // from the press to the release.
    EXPECT_EQ(GetCapture(), window);
    POINT at = centre;
    // The steps are offsets from the knob's centre, not from the step before. The last place is
    // kept in at, so that the release adds no movement.
    for (const editorgestures::PointerStep& step : editorgestures::kDragPath) {
      at = POINT{centre.x + step.dx, centre.y + step.dy};
      Send(WM_MOUSEMOVE, MK_LBUTTON | modifiers, at);
    }
    Send(WM_LBUTTONUP, modifiers, at);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NEAR(Value(kCurved), editorgestures::kKnobStart + drag.change, 1e-6);
    // No tolerance is given, so the automated values must match to the last bit.
    ExpectEditCalls(editorgestures::DragCalls(drag));
  }
}

TEST_F(EditorWindowTest, MovesWithoutACapturedLeftOrRightButtonChangeNothing) {
  window = Open(frame.Window());
  TestHost::Shared().ForgetCalls();
  const POINT centre = CentreOf(kDelayKnob);
  Send(WM_MOUSEMOVE, 0, centre);
  // A held middle button makes a move no drag, and neither does a move with nothing held.
  Send(WM_MOUSEMOVE, MK_MBUTTON, POINT{centre.x, centre.y - 20});
  Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{centre.x, centre.y - 40});  // no press came first: no capture
  EXPECT_TRUE(TestHost::Shared().Calls().empty());
}

TEST_F(EditorWindowTest, AMiddlePressAndReleaseReachTheControlAndFreeTheCapture) {
  window = Open(frame.Window());
  TestHost::Shared().ForgetCalls();
  // The press begins an edit and takes the capture. The release has to end both, or the host would
  // go on treating the parameter as held and other windows would miss the mouse.
  Send(WM_MBUTTONDOWN, MK_MBUTTON, CentreOf(kDelayKnob));
  EXPECT_EQ(GetCapture(), window);
  Send(WM_MBUTTONUP, 0, CentreOf(kDelayKnob));
  EXPECT_EQ(GetCapture(), nullptr);
  const std::vector<HostCall> calls = TestHost::Shared().Calls();
  EXPECT_EQ(CountOf(calls, audioMasterBeginEdit, kCurved), 1);
  EXPECT_EQ(CountOf(calls, audioMasterEndEdit, kCurved), 1);
}

TEST_F(EditorWindowTest, TheWheelTurnsAKnobByWholeNotchesAtThePointersScreenPosition) {
  window = Open(frame.Window());
  struct Case {
    const char* name;
    short delta;
    WORD modifiers;
    double change;
  };
  std::vector<Case> cases;
  for (const editorgestures::WheelCase& wheel : editorgestures::kWheelCases) {
    // One notch is WHEEL_DELTA, 120. A message for several notches carries a multiple of it, and
    // the opposite direction a negative one.
    cases.push_back({wheel.name, static_cast<short>(wheel.notches * WHEEL_DELTA),
                     static_cast<WORD>(wheel.shift ? MK_SHIFT : 0), wheel.change});
  }
  // 60 of 120 is no whole notch, so the value stays; the check below still expects one automate
  // call, with the unchanged value.
  cases.push_back({"less than a notch", WHEEL_DELTA / 2, 0, 0.0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effect->setParameter(effect, kCurved, editorgestures::kKnobStart);
    TestHost::Shared().ForgetCalls();
    POINT screen = CentreOf(kDelayKnob);
    // Unlike the button and move messages, WM_MOUSEWHEEL carries screen coordinates.
    ClientToScreen(window, &screen);
    // The delta travels in the high word as a bit pattern: -120 becomes 0xff88, which the receiver
    // reads back as a signed number.
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(c.modifiers, static_cast<WORD>(c.delta)), At(screen.x, screen.y));
    EXPECT_NEAR(Value(kCurved), editorgestures::kKnobStart + c.change, 1e-6);
    // Automates only; one message of several notches is one step.
    ExpectEditCalls({{audioMasterAutomate, kCurved, static_cast<float>(editorgestures::kKnobStart + c.change)}}, 1e-6);
  }
}

TEST_F(EditorWindowTest, ADoubleClickRestoresTheValueTheKnobHadWhenAttached) {
  window = Open(frame.Window());
  // This is the value to return to. The 0.9 set after the opening must not take its place.
  const float attached = Value(kCurved);
  effect->setParameter(effect, kCurved, 0.9f);
  TestHost::Shared().ForgetCalls();
  const POINT centre = CentreOf(kDelayKnob);
  // Windows reports a double click as press, release, double click, release. The calls were
  // forgotten before the first press, so the expected list covers the plain click as well.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, centre);
  Send(WM_LBUTTONUP, 0, centre);
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, centre);
  Send(WM_LBUTTONUP, 0, centre);
  EXPECT_FLOAT_EQ(Value(kCurved), attached);
  ExpectEditCalls(editorgestures::DoubleClickCalls(attached));
}

TEST_F(EditorWindowTest, APressOnAGreyedKnobReachesTheBackground) {
  window = Open(frame.Window());
  Editor().Control(kLfoKnob)->SetGreyed(true);
  TestHost::Shared().ForgetCalls();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(kLfoKnob));
  // A greyed control is passed over when the press looks for its target, so the background
  // underneath takes the capture.
  EXPECT_EQ(Editor().CaptureIndex(), kBackground);
  Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{CentreOf(kLfoKnob).x, CentreOf(kLfoKnob).y - 30});
  Send(WM_LBUTTONUP, 0, CentreOf(kLfoKnob));
  EXPECT_TRUE(TestHost::Shared().Calls().empty()) << "the background is bound to no parameter";
}

TEST_F(EditorWindowTest, ASelectorOpensItsMenuBelowItWithTheCurrentChoiceTicked) {
  window = Open(frame.Window());
  const IRectangle selector = RectOf(kPanSelector);
  POINT below{selector.left, selector.bottom};
  ClientToScreen(window, &below);
  // Each round expects the tick on the first item and starts from the choice the round before
  // left, so a case that changes the choice can only stand last in kMenuCases.
  for (const editorgestures::MenuCase& c : editorgestures::kMenuCases) {
    SCOPED_TRACE(c.name);
    TestHost::Shared().ForgetCalls();
    // The press holds this thread until the menu has closed, so the driver answers from a thread
    // of its own and has to exist before the press.
    auto driver = std::make_unique<MenuDriver>(GetCurrentThreadId(), c.choice);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(kPanSelector));  // returns when the menu has closed
    Send(WM_LBUTTONUP, 0, CentreOf(kPanSelector));
    // Items and origin are copied out while the driver still exists.
    const std::vector<ShownMenuItem> items = driver->Items();
    const POINT origin = driver->Origin();
    driver.reset();  // waits for its thread
    ASSERT_EQ(items.size(), 3u);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].text, testplug::kChoiceTexts[i].text);
    EXPECT_TRUE(items[0].ticked);
    EXPECT_FALSE(items[1].ticked);
    EXPECT_FALSE(items[2].ticked);
    EXPECT_EQ(origin.x, below.x);
    EXPECT_EQ(origin.y, below.y);
    EXPECT_EQ(Value(kChoice), c.value);
    ExpectEditCalls(editorgestures::SelectorCalls(c));
    PumpMessages(30);
  }
  char shown[32] = {};
  Dispatch(effGetParamDisplay, kChoice, 0, shown);
  EXPECT_STREQ(shown, testplug::kChoiceTexts[1].text) << "the second item's";
}

TEST_F(EditorWindowTest, KeysTheEditorDoesNotUseReachTheHostsRootWindow) {
  struct Case {
    const char* name;
    bool container;
  };
  for (const Case c : {Case{"editor in the frame", false}, Case{"a container between", true}}) {
    SCOPED_TRACE(c.name);
    // In the second case the editor's direct parent is the container, yet the keys must arrive at
    // the frame, the top window.
    HWND parent = c.container ? frame.AddContainer(20, 30, kWidth, kHeight) : frame.Window();
    window = Open(parent);
    frame.ForgetKeys();
    SendMessageA(window, WM_KEYDOWN, 'A', 0x001e0001);
    SendMessageA(window, WM_KEYDOWN, VK_F5, 0x003f0001);
    SendMessageA(window, WM_KEYUP, 'A', static_cast<LPARAM>(0xc01e0001u));
    const std::vector<ForwardedKey>& keys = frame.Keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keys[0].key, static_cast<WPARAM>('A'));
    // The message's flags arrive unchanged, repeat count and scan code included.
    EXPECT_EQ(keys[0].flags, 0x001e0001);
    EXPECT_EQ(keys[1].key, static_cast<WPARAM>(VK_F5));
    EXPECT_EQ(keys[2].message, static_cast<UINT>(WM_KEYUP));
    Dispatch(effEditClose);
    // The container goes only after the editor in it has closed, so that this stays an ordinary
    // closing.
    if (c.container) DestroyWindow(parent);
  }
}

TEST_F(EditorWindowTest, OpeningAgainWithoutClosingKeepsOneWindowAtTheOldPlaceAndSize) {
  window = Open(frame.Window());
  // Stands for a host that moves and resizes the editor's window. The next opening takes this
  // place over: right is 30 + 700 = 730 and bottom is 40 + 480 = 520.
  SetWindowPos(window, nullptr, 30, 40, 700, 480, SWP_NOZORDER | SWP_NOACTIVATE);
  const HWND again = Open(frame.Window());
  ASSERT_TRUE(again);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(FindWindowExA(frame.Window(), nullptr, "IPlugWndClass", nullptr), again);
  EXPECT_EQ(FindWindowExA(frame.Window(), again, "IPlugWndClass", nullptr), nullptr);
  EXPECT_EQ(Text(PlaceIn(again, frame.Window())), Text(RECT{30, 40, 730, 520}));
  // The replaced window has given up its use of the class; otherwise the count would be 2.
  EXPECT_EQ(IWindowClass::Users(), 1);
}

// The old place is read in the host window's client area: a frame with a caption and a border
// does not move the editor down and right on every opening.
TEST_F(EditorWindowTest, OpeningAgainInAFrameWithACaptionKeepsThePlace) {
  HostFrame captioned(WS_OVERLAPPEDWINDOW);
  RECT client{};
  GetClientRect(captioned.Window(), &client);
  RECT outer{};
  GetWindowRect(captioned.Window(), &outer);
  ASSERT_GT(outer.bottom - outer.top, client.bottom) << "the frame has a caption";
  window = Open(captioned.Window());
  // A shift by the caption's height on each opening would add up over these three and be plain to
  // see.
  for (int opening = 0; opening < 3; ++opening) window = Open(captioned.Window());
  EXPECT_EQ(Text(PlaceIn(window, captioned.Window())), Text(RECT{0, 0, kWidth, kHeight}));
  // Closed here because captioned is destroyed at the end of this test, before TearDown runs.
  Dispatch(effEditClose);
}

TEST_F(EditorWindowTest, TwoEditorsShareTheWindowClassUntilBothHaveClosed) {
  bool otherDestroyed = false;
  vsttest::TestPlugVST* other = MakeWindowedPlug(&otherDestroyed);
  AEffect* otherEffect = other->Effect();
  // The plug-in is part of the test program, so the class is registered under the program's own
  // module.
  const HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSA found{};
  window = Open(frame.Window());
  HostFrame secondFrame;
  EXPECT_EQ(otherEffect->dispatcher(otherEffect, effEditOpen, 0, 0, secondFrame.Window(), 0.f), 1);
  EXPECT_EQ(IWindowClass::Users(), 2);
  Dispatch(effEditClose);
  EXPECT_TRUE(GetClassInfoA(module, "IPlugWndClass", &found)) << "the other editor still uses it";
  otherEffect->dispatcher(otherEffect, effEditClose, 0, 0, nullptr, 0.f);
  EXPECT_FALSE(GetClassInfoA(module, "IPlugWndClass", &found));
  // The fixture knows nothing of this second plug-in, so the test has to end it itself.
  otherEffect->dispatcher(otherEffect, effClose, 0, 0, nullptr, 0.f);
  EXPECT_TRUE(otherDestroyed);
}

TEST_F(EditorWindowTest, HostMistakesLeaveNoWindowNoClassAndNoCrash) {
  const HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSA found{};
  // Closing what was never opened, and a parent that is no window.
  EXPECT_EQ(Dispatch(effEditClose), 1);
  // A handle value that names no window has to be turned down with 0, and the counts below show
  // that the attempt leaves no class registered.
  EXPECT_EQ(Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(0x7ffe1234)), 0);
  EXPECT_EQ(Dispatch(effEditOpen, 0, 0, nullptr), 0);
  EXPECT_EQ(IWindowClass::Users(), 0);
  EXPECT_FALSE(GetClassInfoA(module, "IPlugWndClass", &found));
  // A host that destroys its own window first, then closes the editor.
  {
    HostFrame doomed;
    window = Open(doomed.Window());
    ASSERT_TRUE(window);
  }
  EXPECT_FALSE(IsWindow(window));
  // The frame took the editor's child window with it. The editor has to notice and drop its
  // handle, so that the closing below works on nothing.
  EXPECT_EQ(Editor().NativeWindow(), nullptr);
  EXPECT_EQ(Dispatch(effEditClose), 1);
  EXPECT_EQ(IWindowClass::Users(), 0);
  // A message for a window that is not ours goes by.
  SendMessageA(frame.Window(), WM_TIMER, IGraphicsWin::kRedrawTimer, 0);
  // Reopening works after all this.
  window = Open(frame.Window());
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(EditorWindowTest, EffCloseWithTheWindowOpenRemovesItAndLaterMessagesGoNowhere) {
  window = Open(frame.Window());
  Dispatch(effClose);
  // From here on Editor() is out of bounds, so the checks use only the saved handle and the
  // class's own count.
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(IWindowClass::Users(), 0);
  WNDCLASSA found{};
  EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "IPlugWndClass", &found));
  // Both messages go to a dead handle. A window procedure still reachable would work on an editor
  // that no longer exists.
  PostMessageA(window, WM_TIMER, IGraphicsWin::kRedrawTimer, 0);
  SendMessageA(window, WM_PAINT, 0, 0);
  PumpMessages(30);
}

namespace {

// Reads at most 63 characters, plenty for the numeric entries here, which stop at 7.
std::string TextOf(HWND box) {
  char text[64] = {};
  GetWindowTextA(box, text, sizeof(text));
  return text;
}

// Sends characters straight to the box without key messages, so the box's filter decides on each
// one. A newly opened box has its text selected, so the first accepted character replaces it.
void Type(HWND box, const char* keys) {
  for (const char* key = keys; *key; ++key) SendMessageA(box, WM_CHAR, static_cast<WPARAM>(*key), 1);
}

}  // namespace

TEST_F(EditorWindowTest, AContinuousEntryRefusesLettersAndAppliesOnTheTickAfterEnter) {
  window = Open(frame.Window());
  const HWND box = OpenEntry(kContinuousEntry);
  ASSERT_TRUE(box);
  EXPECT_EQ(GetParent(box), window);
  EXPECT_EQ(GetDlgCtrlID(box), IGraphicsWin::kEntryBoxId);
  EXPECT_EQ(TextOf(box), "0.2") << "the current value, as a plain number";
  EXPECT_EQ(SendMessageA(box, EM_GETLIMITTEXT, 0, 0), 7);
  // The "e" is refused on its own while the characters around it pass, which leaves "1.53".
  Type(box, "1.5e3");
  EXPECT_EQ(TextOf(box), "1.53");
  // Enter only marks the entry as accepted. A later tick reads the text, applies it and removes
  // the box, so the parameter holds its old value until messages are pumped.
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Editor().EntryState(), TextEntryState::Accept);
  EXPECT_EQ(plug->Parameter(kCurved)->Value(), HostKept(kCurved, 0.2)) << "applied at the next tick, not at once";
  ASSERT_TRUE(PumpUntil([&] { return Editor().EntryWindow() == nullptr; }, 500));
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(plug->Parameter(kCurved)->Value(), HostKept(kCurved, 1.53));
}

TEST_F(EditorWindowTest, AnIntegerEntryRefusesTheDecimalPoint) {
  window = Open(frame.Window());
  const HWND box = OpenEntry(kIntegerEntry);
  ASSERT_TRUE(box);
  // The point is refused, the minus is let in even at the end. Reading stops at it, so "12-" gives
  // 12.
  Type(box, "1.2-");
  EXPECT_EQ(TextOf(box), "12-");
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(PumpUntil([&] { return Editor().EntryWindow() == nullptr; }, 500));
  EXPECT_DOUBLE_EQ(plug->Parameter(kWhole)->Value(), 12.0) << "read as far as it is a number";
}

TEST_F(EditorWindowTest, EscapeAndAPressWhileTypingEndTheEntryWithoutApplyingIt) {
  window = Open(frame.Window());
  struct Case {
    const char* name;
    std::function<void(HWND box)> end;
  };
  const Case cases[] = {
      {"Escape", [](HWND box) { SendMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"a press after the box regained the focus",
       [this](HWND box) {
         SetFocus(window);  // the box loses the focus (which would accept) ...
         SetFocus(box);     // ... and regains it before a tick: typing
         // In this state a press elsewhere discards the entry. In the state a newly opened box
         // starts with, the same press accepts it.
         EXPECT_EQ(Editor().EntryState(), TextEntryState::Typing);
         Send(WM_LBUTTONDOWN, MK_LBUTTON, POINT{5, 5});
         Send(WM_LBUTTONUP, 0, POINT{5, 5});
       }},
      {"the wheel over the editor", [this](HWND) { SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND box = OpenEntry(kContinuousEntry);
    ASSERT_TRUE(box);
    Type(box, "1.7");
    c.end(box);
    // Read before any tick, while the outcome is marked but the box still stands.
    EXPECT_EQ(Editor().EntryState(), TextEntryState::Discard);
    ASSERT_TRUE(PumpUntil([&] { return Editor().EntryWindow() == nullptr; }, 500));
    EXPECT_EQ(plug->Parameter(kCurved)->Value(), HostKept(kCurved, 0.2));
  }
}

TEST_F(EditorWindowTest, APressOutsideTheBoxWhileNotTypingAcceptsTheEntry) {
  window = Open(frame.Window());
  const HWND box = OpenEntry(kContinuousEntry);
  ASSERT_TRUE(box);
  // Typing characters alone does not bring the Typing state; that took the focus leaving and
  // coming back. The press below therefore accepts "1".
  Type(box, "1");
  TestHost::Shared().ForgetCalls();
  // The press lands on a knob, which would otherwise tell the host at once that an edit begins.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(kDelayKnob));
  EXPECT_TRUE(TestHost::Shared().Calls().empty()) << "the press goes nowhere else";
  ASSERT_TRUE(PumpUntil([&] { return Editor().EntryWindow() == nullptr; }, 500));
  EXPECT_EQ(plug->Parameter(kCurved)->Value(), HostKept(kCurved, 1.0));
}

TEST_F(EditorWindowTest, ClosingWithAnEntryPendingLeavesNoneBehind) {
  window = Open(frame.Window());
  const HWND box = OpenEntry(kContinuousEntry);
  ASSERT_TRUE(box);
  Type(box, "1.9");
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  // Closes between Enter and the tick that would apply 1.9. The accepted text has to be dropped,
  // not applied once the next window's timer runs.
  Dispatch(effEditClose);
  EXPECT_EQ(Editor().EntryWindow(), nullptr);
  EXPECT_EQ(Editor().EntryState(), TextEntryState::Idle);
  EXPECT_FALSE(IsWindow(box));
  window = Open(frame.Window());
  TestHost::Shared().ForgetCalls();
  // Had the entry's state outlived the closing, this press would be taken as the end of an entry
  // and never reach the knob.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(kDelayKnob));
  Send(WM_LBUTTONUP, 0, CentreOf(kDelayKnob));
  EXPECT_EQ(CountOf(TestHost::Shared().Calls(), audioMasterBeginEdit, kCurved), 1) << "an ordinary press";
  EXPECT_EQ(plug->Parameter(kCurved)->Value(), HostKept(kCurved, 0.2));
}

// Measured, not only checked: the counts are printed for the record.
TEST_F(EditorWindowTest, AThousandOpeningsAndClosingsLeaveNoGuiObjectsBehind) {
  // The first opening makes what the system keeps for good (caches, the class's cursor).
  window = Open(frame.Window());
  // An entry box belongs to the warm-up too, since the loop below opens one in every tenth round.
  OpenEntry(kContinuousEntry);
  Dispatch(effEditClose);
  const GuiObjects before = CountGuiObjects();
  for (int i = 0; i < 1000; ++i) {
    // Dispatches directly instead of calling Open, whose 150 ms of pumping would come to 150
    // seconds over 1000 rounds.
    EXPECT_EQ(Dispatch(effEditOpen, 0, 0, frame.Window()), 1);
    window = static_cast<HWND>(Editor().NativeWindow());
    if (i % 10 == 0) OpenEntry(kContinuousEntry);  // its box and font go with the window
    PumpMessages(0);
    Dispatch(effEditClose);
  }
  PumpMessages(50);
  const GuiObjects after = CountGuiObjects();
  std::printf("GUI objects before 1000 openings: %d GDI, %d user; after: %d GDI, %d user\n", before.gdi, before.user,
              after.gdi, after.user);
  // Properties go into the test's XML report, next to its result.
  RecordProperty("gdi_before", before.gdi);
  RecordProperty("gdi_after", after.gdi);
  RecordProperty("user_before", before.user);
  RecordProperty("user_after", after.user);
  // At most as many, not equally many: the system may let go of objects of its own in the
  // meantime.
  EXPECT_LE(after.gdi, before.gdi);
  EXPECT_LE(after.user, before.user);
}

TEST_F(EditorWindowTest, HostsThatDestroyTheirWindowFirstLeaveNothingThatGrows) {
  const auto destroyFirst = [this] {
    // Destroyed at the end of the lambda, taking the editor's window with it, so each call leaves
    // the editor without an effEditClose.
    HostFrame doomed;
    EXPECT_EQ(Dispatch(effEditOpen, 0, 0, doomed.Window()), 1);
    PumpMessages(0);
  };
  // A first round as warm-up, so that what the system makes once is already in the count.
  destroyFirst();
  Dispatch(effEditClose);
  const GuiObjects before = CountGuiObjects();
  for (int i = 0; i < 50; ++i) {
    destroyFirst();
    if (i % 2 == 0) Dispatch(effEditClose);  // some hosts close the editor afterwards, some never
  }
  PumpMessages(50);
  const GuiObjects after = CountGuiObjects();
  std::printf("GUI objects before 50 hosts destroying their window first: %d GDI, %d user; after: %d GDI, %d user\n",
              before.gdi, before.user, after.gdi, after.user);
  EXPECT_LE(after.gdi, before.gdi);
  EXPECT_LE(after.user, before.user);
  // The last round, i = 49, sends no effEditClose, so the use of the class was given up when the
  // window was destroyed.
  EXPECT_EQ(IWindowClass::Users(), 0);
}

// The back buffer, a DIB section in a device context of its own, exists only while the window is
// open: an editor never opened holds no GDI object for it, and a closing gives both back, whether
// the host closes the editor or destroys its window first.
TEST_F(EditorWindowTest, TheBackBufferExistsOnlyWhileTheWindowIsOpen) {
  EXPECT_EQ(Editor().BackBuffer(), nullptr) << "never opened";
  const GuiObjects beforeAnother = CountGuiObjects();
  bool otherDestroyed = false;
  vsttest::TestPlugVST* other = MakeWindowedPlug(&otherDestroyed);
  EXPECT_EQ(CountGuiObjects().gdi, beforeAnother.gdi) << "another editor, never opened";
  other->Effect()->dispatcher(other->Effect(), effClose, 0, 0, nullptr, 0.f);

  // The first opening also makes what the system keeps for good.
  window = Open(frame.Window());
  Dispatch(effEditClose);
  EXPECT_EQ(Editor().BackBuffer(), nullptr);
  const GuiObjects closed = CountGuiObjects();
  window = Open(frame.Window());
  // The cast gives null unless the buffer is the kind GDI can read through a device context.
  EXPECT_NE(dynamic_cast<const IDibSectionBitmap*>(Editor().BackBuffer()), nullptr);
  EXPECT_GE(CountGuiObjects().gdi, closed.gdi + 2) << "the device context and the DIB section";
  Dispatch(effEditClose);
  PumpMessages(10);
  EXPECT_EQ(Editor().BackBuffer(), nullptr);
  EXPECT_LE(CountGuiObjects().gdi, closed.gdi);
  {
    HostFrame doomed;
    window = Open(doomed.Window());
    EXPECT_NE(Editor().BackBuffer(), nullptr);
  }
  EXPECT_EQ(Editor().NativeWindow(), nullptr);
  EXPECT_EQ(Editor().BackBuffer(), nullptr) << "gone with the host's window";
}

TEST_F(EditorWindowTest, APaintRequestWithNothingToUpdateDrawsNothing) {
  window = Open(frame.Window());
  MarkWholeWindow();
  // Sent directly with no invalid area behind it, so there is nothing to update. Painting the
  // whole window regardless would wipe out the marker.
  SendMessageA(window, WM_PAINT, 0, 0);
  const std::vector<uint32_t> shown = ReadWindowPixels(window, kWidth, kHeight);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0xff00ffu), static_cast<long>(shown.size()));
}

// Windows reports a quick second right press as a double click of that button, which the window
// leaves to the system: the control sees no second press, but it sees the release.
TEST_F(EditorWindowTest, ASecondQuickRightPressIsNoPressButItsReleaseArrives) {
  window = Open(frame.Window());
  TestHost::Shared().ForgetCalls();
  const POINT centre = CentreOf(kDelayKnob);
  Send(WM_RBUTTONDOWN, MK_RBUTTON, centre);
  Send(WM_RBUTTONUP, 0, centre);
  // The double click brings no begin call, but each of the two releases brings an end call: 1
  // begin against 2 ends.
  Send(WM_RBUTTONDBLCLK, MK_RBUTTON, centre);
  Send(WM_RBUTTONUP, 0, centre);
  const std::vector<HostCall> calls = TestHost::Shared().Calls();
  EXPECT_EQ(CountOf(calls, audioMasterBeginEdit, kCurved), 1);
  EXPECT_EQ(CountOf(calls, audioMasterEndEdit, kCurved), 2);
}

// The operations nothing in this effect calls, as far as they can run without a person at the
// screen.
TEST_F(EditorWindowTest, ResizingGrowsTheEditorItsParentAndGrandparentByTheSameAmount) {
  // The container starts at 756 x 522, larger than the editor, so growing by an amount can be told
  // apart from taking over the editor's size.
  const HWND container = frame.AddContainer(0, 0, kWidth + 20, kHeight + 10);
  window = Open(container);
  // Adds 64 and 88, so the container goes from 756 x 522 to 820 x 610 and the frame from 900 to
  // 964 in width.
  Editor().ChangeSize(kWidth + 64, kHeight + 88);
  EXPECT_EQ(Editor().Width(), kWidth + 64);
  EXPECT_EQ(Editor().ControlCount(), 0) << "the controls go with the old size";
  EXPECT_EQ(Editor().BackBuffer()->Width(), kWidth + 64);
  EXPECT_EQ(Text(PlaceIn(window, container)), Text(RECT{0, 0, kWidth + 64, kHeight + 88}));
  EXPECT_EQ(Text(PlaceIn(container, frame.Window())), Text(RECT{0, 0, kWidth + 84, kHeight + 98}));
  RECT frameOuter{};
  GetWindowRect(frame.Window(), &frameOuter);
  EXPECT_EQ(frameOuter.right - frameOuter.left, 900 + 64) << "the container's parent grows too";
  PumpMessages(50);  // paints with no controls without asking again for ever
  Dispatch(effEditClose);
  DestroyWindow(container);
}

// A host's scale: the editor's window and the host's frame take the new size, and the whole window
// is painted at once, before any timer tick (the screen holds the window whole up to scale 1.5).
TEST_F(EditorWindowTest, AScaleChangeResizesTheWindowAndRepaintsItWhole) {
  window = Open(frame.Window());
  for (double scale : {1.5, 1.0}) {
    SCOPED_TRACE(scale);
    const int width = ScaledCoordinate(kWidth, scale);
    const int height = ScaledCoordinate(kHeight, scale);
    // The marker would show through wherever the scale change paints nothing. No messages are
    // pumped before the pixels are read, so the painting has to happen within SetContentScale.
    MarkWholeWindow();
    EXPECT_EQ(Editor().SetContentScale(scale), scale);
    EXPECT_EQ(Text(PlaceIn(window, frame.Window())), Text(RECT{0, 0, width, height}));
    EXPECT_EQ(Editor().ControlCount(), 6);
    // The controls are laid out anew: the knob's left edge, 410 at scale 1, lies at 615 at scale
    // 1.5.
    EXPECT_EQ(RectOf(kLfoKnob).left, ScaledCoordinate(410, scale));
    const std::vector<uint32_t> shown = ReadWindowPixels(window, width, height);
    const std::vector<uint32_t> painted = BackBufferPixels();
    ASSERT_EQ(shown.size(), painted.size());
    EXPECT_TRUE(shown == painted) << "the whole window shows the back buffer at once";
  }
  // Only the sizes are checked at scale 2, where the window measures 1472 x 1024.
  EXPECT_EQ(Editor().SetContentScale(2.0), 2.0);
  EXPECT_EQ(Text(PlaceIn(window, frame.Window())), Text(RECT{0, 0, 2 * kWidth, 2 * kHeight}));
  EXPECT_EQ(Editor().BackBuffer()->Width(), 2 * kWidth);
  Dispatch(effEditClose);
}

// A host's scale while a value is being typed: the box goes with its control, nothing is applied.
TEST_F(EditorWindowTest, AScaleChangeEndsATextEntryWithoutApplyingIt) {
  window = Open(frame.Window());
  const float before = Value(kCurved);
  const HWND box = OpenEntry(kContinuousEntry);
  ASSERT_TRUE(box);
  // Puts a valid value into the box without going through the character filter, so an entry
  // applied by mistake would change the parameter.
  SetWindowTextA(box, "0.5");
  EXPECT_EQ(Editor().SetContentScale(1.5), 1.5);
  EXPECT_EQ(Editor().EntryWindow(), nullptr);
  EXPECT_FALSE(IsWindow(box));
  // Keeps the redraw timer running, so that an entry wrongly left pending would be applied now.
  PumpMessages(kSettle);
  EXPECT_EQ(Value(kCurved), before);
  Dispatch(effEditClose);
}

// Under Wine the monitor stands at 96 DPI (100 %): no host's scale comes of it, and the window
// opens at the user's choice remembered while it was closed.
TEST_F(EditorWindowTest, AMonitorAt96DpiLeavesTheScaleToTheUsersChoice) {
  {
    // The plug-in's lock is held for the restoring alone and let go at the end of the block,
    // before the window opens.
    IPluginLockGuard hold(plug->Lock());
    plug->RestoreEditorScale(1.5);
  }
  window = Open(frame.Window());
  EXPECT_FALSE(Editor().HostScaleHolds());
  EXPECT_EQ(Editor().ContentScale(), 1.5);
  // 736 x 1.5 = 1104 and 512 x 1.5 = 768.
  EXPECT_EQ(Text(PlaceIn(window, frame.Window())), Text(RECT{0, 0, 1104, 768}));
  Dispatch(effEditClose);
}

TEST_F(EditorWindowTest, AnAlertIsAMessageBoxOwnedByTheHostsTopWindow) {
  const HWND container = frame.AddContainer(0, 0, kWidth, kHeight);
  window = Open(container);
  // ShowAlert does not return until its box is answered, so the answerer has to be in place before
  // it. Title and owner are read before it goes.
  auto answerer = std::make_unique<DialogAnswerer>(GetCurrentThreadId(), IDNO);
  EXPECT_EQ(Editor().ShowAlert("Replace the preset?", "Tavro Delay", MB_YESNO), IDNO);
  const std::string title = answerer->Title();
  const HWND owner = answerer->Owner();
  answerer.reset();
  EXPECT_EQ(title, "Tavro Delay");
  // The container is only the editor's direct parent; the owner has to be the top window above it.
  EXPECT_EQ(owner, frame.Window());
  Dispatch(effEditClose);
  DestroyWindow(container);
}

TEST_F(EditorWindowTest, HidingThePointerPutsItBackWhereItWas) {
  window = Open(frame.Window());
  SetCursorPos(100, 120);
  Editor().HidePointer();
  Editor().HidePointer();  // once hidden, the saved place stays
  // A move while the pointer is hidden must not count: restoring goes back to the place saved by
  // the first HidePointer.
  SetCursorPos(300, 310);
  Editor().RestorePointer();
  POINT place{};
  GetCursorPos(&place);
  EXPECT_EQ(place.x, 100);
  EXPECT_EQ(place.y, 120);
  Editor().RestorePointer();  // not hidden: nothing
}

TEST_F(EditorWindowTest, FoldersDialogsAndTheClipboardAnswerWithoutAPerson) {
  std::string folder;
  Editor().HostFolder(folder);
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  const std::string programPath = program;
  // Cut after the last backslash, so the folder ends in one and a file name can be appended
  // directly.
  EXPECT_EQ(folder, programPath.substr(0, programPath.rfind('\\') + 1));
  Editor().ModuleFolder(folder);
  EXPECT_EQ(folder, programPath.substr(0, programPath.rfind('\\') + 1)) << "this program stands in for the DLL";
  Editor().DesktopFolder(folder);
  EXPECT_FALSE(folder.empty());
  std::string local;
  Editor().AppDataFolder(local, false);
  Editor().PresetFolder(folder);
  // The path depends on the machine, so the two answers are compared with each other and not with
  // a fixed text.
  EXPECT_EQ(folder, local);

  // Without a window the dialogs give nothing.
  std::string fileName = "preset.fxp";
  std::string start;
  // The name goes in as the proposal and comes out as the answer. It has to be emptied, or a
  // caller would take "preset.fxp" for a chosen file.
  Editor().ChooseFile(fileName, 1, start, "fxp fxb");
  EXPECT_EQ(fileName, "");
  IColour colour{255, 10, 20, 30};
  EXPECT_FALSE(Editor().ChooseColour(colour, "Colour"));

  window = Open(frame.Window());
  const wchar_t text[] = L"Tavro \u00e9cho";
  ASSERT_TRUE(OpenClipboard(window));
  EmptyClipboard();
  // Clipboard data has to lie in movable global memory. Once SetClipboardData has taken it, it
  // belongs to the system and must not be freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
  std::memcpy(GlobalLock(memory), text, sizeof(text));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  std::string read;
  EXPECT_TRUE(Editor().ReadClipboardText(read));
  // The accented letter takes two bytes in UTF-8, c3 a9. The literal is split because the "c"
  // after it is a hexadecimal digit and would be read as part of the escape.
  EXPECT_EQ(read, "Tavro \xc3\xa9" "cho");
}

// Nothing in the effect opens an entry for an enumerated parameter (it gets a menu), but should a
// typed text name none of its values, it is no value: Enter keeps the box open and nothing changes
// (the box once applied the plain value 0 here, as for a text without a number).
TEST_F(EditorWindowTest, AnEnumeratedEntryThatNamesNoValueChangesNothing) {
  window = Open(frame.Window());
  // Starts from the last choice, so that a fall back to the plain value 0 would be noticed.
  effect->setParameter(effect, kChoice, 1.f);
  const double before = plug->Parameter(kChoice)->Value();
  IControl* selector = Editor().Control(kPanSelector);
  // Opened by hand, because a click on this control brings up its menu instead.
  Editor().OpenTextEntry(selector, selector->TextStyle(), selector->Rectangle(), "", plug->Parameter(kChoice));
  const HWND box = Editor().EntryWindow();
  ASSERT_TRUE(box);
  Type(box, "2a");
  EXPECT_EQ(TextOf(box), "2") << "only digits and signs for an enumerated parameter";
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  // A refusal, like an acceptance, comes with a tick after Enter, so it has to be waited for.
  ASSERT_TRUE(PumpUntil([&] { return Editor().EntryRefused(); }, 500));
  EXPECT_EQ(Editor().EntryWindow(), box);
  EXPECT_DOUBLE_EQ(plug->Parameter(kChoice)->Value(), before);
  SendMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(PumpUntil([&] { return Editor().EntryWindow() == nullptr; }, 500));
  EXPECT_DOUBLE_EQ(plug->Parameter(kChoice)->Value(), before);
}

TEST_F(EditorWindowTest, ARightClickOnAKnobOpensAnEntryWhoseValueIsOneGesture) {
  window = Open(frame.Window());
  Send(WM_RBUTTONDOWN, MK_RBUTTON, CentreOf(kDelayKnob));
  Send(WM_RBUTTONUP, 0, CentreOf(kDelayKnob));
  const HWND box = Editor().EntryWindow();
  ASSERT_TRUE(box);
  EXPECT_EQ(TextOf(box), "0.2");
  // The right press and release have told the host a begin and an end of their own; without them
  // only the typed value's gesture is left to check.
  TestHost::Shared().ForgetCalls();
  Type(box, "1.5");
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(PumpUntil([&] { return Editor().EntryWindow() == nullptr; }, 500));
  const float told = static_cast<float>(plug->Parameter(kCurved)->Normalise(1.5));
  // With no tolerance given, the automated value must be this very float; the zeros of begin and
  // end are not compared.
  ExpectEditCalls({{audioMasterBeginEdit, kCurved, 0.f}, {audioMasterAutomate, kCurved, told}, {audioMasterEndEdit, kCurved, 0.f}});
}

// A text that is no value: Enter keeps the box open with the text selected and a note below it,
// drawn with the atlas; a press outside then closes it, changing nothing, and the note goes.
TEST_F(EditorWindowTest, ATextThatIsNoValueIsSaidSoOnEnterAndAPressOutsideClosesItUnchanged) {
  window = Open(frame.Window());
  // The backspace deletes the selected value, so that case is the empty text.
  for (const char* typed : {"-", "\b", ".", "+."}) {
    SCOPED_TRACE(typed);
    const HWND box = OpenEntry(kContinuousEntry);
    ASSERT_TRUE(box);
    Type(box, typed);  // replaces the selected value
    TestHost::Shared().ForgetCalls();
    SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(PumpUntil([&] { return Editor().EntryRefused(); }, 500));
    EXPECT_EQ(Editor().EntryWindow(), box);
    // Starts at 1, so that a 0 afterwards proves the box has answered.
    DWORD start = 1;
    DWORD end = 0;
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, TextOf(box).size()) << "the text selected";
    // Worked out while the box is open, from its rectangle, and kept for the check after it has
    // closed.
    const IRectangle note = ITextEntryRules::NoteBox(Editor().EntryRectangle());
    // One pixel stands for the whole plate: its upper left corner, in the colour of its frame.
    const auto noteFrameShown = [&] {
      const std::vector<uint32_t> shown = ReadWindowPixels(window, kWidth, kHeight);
      return shown[static_cast<std::size_t>(note.top) * kWidth + note.left] == 0x5a606eu;
    };
    EXPECT_TRUE(noteFrameShown()) << "the note's plate below the box";
    // After a refusal a press outside gives the text up instead of trying it once more.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, POINT{5, 5});
    Send(WM_LBUTTONUP, 0, POINT{5, 5});
    ASSERT_TRUE(PumpUntil([&] { return Editor().EntryWindow() == nullptr; }, 500));
    // The place of the note is painted over by the redraw timer, so it gets time to run before the
    // second look.
    PumpMessages(kSettle);
    EXPECT_FALSE(noteFrameShown());
    ExpectEditCalls({});  // no edit, and the press and its release go nowhere
    EXPECT_EQ(plug->Parameter(kCurved)->Value(), HostKept(kCurved, 0.2));
  }
}

// Escape, or the editor cancelling the entry (its control about to go), is final: the focus leaving
// or a press before the tick applies nothing.
TEST_F(EditorWindowTest, ADiscardedEntryStaysDiscardedUntilTheTick) {
  window = Open(frame.Window());
  const std::function<void(HWND)> discards[] = {[](HWND box) { SendMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0); },
                                                [this](HWND) { Editor().CancelTextEntry(); }};
  for (const auto& discard : discards) {
    const HWND box = OpenEntry(kContinuousEntry);
    ASSERT_TRUE(box);
    Type(box, "1.7");
    discard(box);
    // Losing the focus, and a press outside, would each accept an entry that is still undecided.
    // Neither may overwrite the discard.
    SetFocus(window);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, POINT{5, 5});
    Send(WM_LBUTTONUP, 0, POINT{5, 5});
    EXPECT_EQ(Editor().EntryState(), TextEntryState::Discard);
    ASSERT_TRUE(PumpUntil([&] { return Editor().EntryWindow() == nullptr; }, 500));
    EXPECT_EQ(plug->Parameter(kCurved)->Value(), HostKept(kCurved, 0.2));
  }
}

// Nothing typed gets past the box's length or the entry rules; a value still applies afterwards.
TEST_F(EditorWindowTest, BadInputIsCutAtTheLengthOrRefused) {
  window = Open(frame.Window());
  struct Case {
    const char* name;
    IParameter* parameter;  ///< null: free text
    char typed;             ///< typed 1,000 times
    const char* text;
  };
  const Case cases[] = {{"a value", plug->Parameter(kCurved), '9', "9999999"}, {"free text", nullptr, 'x', "xxxxxxx"}};
  IControl* control = Editor().Control(kContinuousEntry);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened directly with the case's own parameter. A null one lets letters in, while the limit
    // of seven characters stays.
    Editor().OpenTextEntry(control, control->TextStyle(), control->Rectangle(), "", c.parameter);
    const HWND box = Editor().EntryWindow();
    ASSERT_TRUE(box);
    for (int i = 0; i < 1000; ++i) SendMessageA(box, WM_CHAR, static_cast<WPARAM>(c.typed), 1);
    EXPECT_EQ(TextOf(box), c.text) << "cut at the entry's length";
    // One backspace frees one place. With the box full, the length limit alone would refuse the
    // characters below and the entry rules would go untested.
    SendMessageA(box, WM_CHAR, '\b', 1);
    // 0x131 does not fit a byte: cut to eight bits it would be 0x31, the digit 1, and slip in as a
    // valid character.
    for (WPARAM character : {0x01, 0x09, 0x0a, 0x0d, 0x1b, 0x7f, 0xc3, 0xa9, 0xff, 0x80, 0x131}) {
      SendMessageA(box, WM_CHAR, character, 1);
    }
    EXPECT_EQ(TextOf(box), std::string(c.text).substr(0, 6)) << "control characters and bytes beyond ASCII refused";
    SendMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(PumpUntil([&] { return Editor().EntryWindow() == nullptr; }, 500));
  }
  const HWND box = OpenEntry(kContinuousEntry);
  ASSERT_TRUE(box);
  // Seven nines get in, and 9,999,999 lies above the parameter's range, so applying it has to stop
  // at Max().
  for (int i = 0; i < 1000; ++i) SendMessageA(box, WM_CHAR, '9', 1);
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(PumpUntil([&] { return Editor().EntryWindow() == nullptr; }, 500));
  EXPECT_EQ(plug->Parameter(kCurved)->Value(), plug->Parameter(kCurved)->Max()) << "limited to the range";
}
