// The X11 editor's text entry as a Linux host meets it: a right click on the "Delay time" knob, a
// value typed with the keyboard the entry takes only while open, and the host's record of the
// edits it made, or of none.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SyntheticInput.h"
#include "TestHostWindow.h"
#include "X11EditorSession.h"
#include "X11MenuDriver.h"
#include "XvfbServer.h"
#include "editor/ITextEntryRules.h"
#include "editor/x11/IGraphicsX11.h"

namespace x11test {
namespace {

using namespace editorgestures;

constexpr uint32_t kFramePixel = 0x5a606e;  // ITextEntryRules::kFrameColour

// "Delay time" runs from 0.001 to 2 seconds through a square-root shape.
float HostValueOf(double seconds) { return static_cast<float>(std::sqrt((seconds - 0.001) / (2.0 - 0.001))); }

Window EditorWindowOf(X11EditorSession& session) {
  const std::vector<Window> children = session.HostWindow().Children();
  return children.size() == 1 ? children[0] : 0;
}

// Whether any client selects key presses on the window.
bool KeysSelected(X11EditorSession& session) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(session.HostWindow().Connection(), EditorWindowOf(session), &attributes);
  return (attributes.all_event_masks & KeyPressMask) != 0;
}

Window FocusWindow(X11EditorSession& session) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(session.HostWindow().Connection(), &focus, &revert);
  return focus;
}

void Type(X11EditorSession& session, const std::string& keys) {
  for (const char key : keys) {
    session.Input().PressKey(static_cast<unsigned char>(key));
    session.Input().ReleaseKey(static_cast<unsigned char>(key));
  }
}

void Key(X11EditorSession& session, unsigned long keysym) {
  session.Input().PressKey(keysym);
  session.Input().ReleaseKey(keysym);
}

// The editor open and settled with the host's window focused, the pointer on the knob.
class X11EditorEntry : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(session.Open());
    Display* host = session.HostWindow().Connection();
    XSetInputFocus(host, session.HostWindow().Id(), RevertToParent, CurrentTime);
    XSync(host, False);
    session.IdleFor(20);
    session.PointAt(kKnobX, kKnobY);
  }
  IGraphicsX11& Editor() { return *static_cast<IGraphicsX11*>(session.Editor()); }
  /// The text of the open entry, or "(closed)".
  std::string EntryText() { return Editor().TextEntry() ? Editor().TextEntry()->Line().Text() : "(closed)"; }
  /// A right click on the knob, released without moving; whether an entry opened.
  bool OpenEntry() {
    session.Input().Click(kRightButton);
    return session.IdleUntil([&] { return Editor().TextEntry() != nullptr; });
  }
  bool IdleUntilClosed() {
    return session.IdleUntil([&] { return Editor().TextEntry() == nullptr; });
  }
  /// The back buffer's pixel, without its alpha.
  uint32_t Pixel(int x, int y) { return session.Editor()->BackBuffer()->Row(y)[x] & 0xffffffu; }
  /// Once closed, the keyboard is the host's again: the focus, and every key.
  void ExpectKeyboardGivenBack() {
    EXPECT_FALSE(KeysSelected(session)) << "the editor's window no longer selects keys";
    EXPECT_EQ(FocusWindow(session), session.HostWindow().Id()) << "the focus is back where it was";
    session.HostWindow().TakeKeyEvents();
    Key(session, XK_a);
    session.IdleFor(20);
    EXPECT_EQ(session.HostWindow().TakeKeyEvents(), 2) << "keys reach the host's window";
  }

  X11EditorSession session;
};

TEST_F(X11EditorEntry, TypedValuesGiveOneGestureEachOrNone) {
  struct Case {
    const char* name;
    const char* typed;
    unsigned long ending;  ///< the key that ends the typing
    double seconds;        ///< what the host is told; negative: nothing
  };
  const Case cases[] = {{"a value", "0.35", XK_Return, 0.35},
                        {"out of the range", "5", XK_KP_Enter, 2.0},
                        {"no number", "-", XK_Return, -1.0},
                        {"Escape", "0.35", XK_Escape, -1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double before = session.ParameterValue(kKnobParameter);
    ASSERT_TRUE(OpenEntry());
    EXPECT_EQ(EntryText(), "0.2") << "the value, in the fewest characters that hold it";
    EXPECT_TRUE(KeysSelected(session));
    EXPECT_EQ(FocusWindow(session), EditorWindowOf(session));
    const IRectangle entry = Editor().TextEntry()->Rectangle();
    EXPECT_TRUE(session.IdleUntil([&] { return Pixel(entry.left, entry.top) == kFramePixel; })) << "drawn over the knob";
    session.ForgetCalls();
    Type(session, c.typed);
    Key(session, c.ending);
    if (c.seconds < 0.0 && c.ending != XK_Escape) {
      EXPECT_TRUE(session.IdleUntil([&] { return Editor().TextEntry() && Editor().TextEntry()->Refused(); }));
      const IRectangle note = ITextEntryRules::NoteBox(entry);
      EXPECT_TRUE(session.IdleUntil([&] { return Pixel(note.left, note.top) == kFramePixel; })) << "the note shows";
      EXPECT_TRUE(Editor().TextEntry()->Line().Selected());
      Key(session, XK_Escape);
    }
    ASSERT_TRUE(IdleUntilClosed());
    session.IdleFor(20);
    if (c.seconds < 0.0) {
      EXPECT_TRUE(session.EditCalls().empty());
      EXPECT_EQ(session.ParameterValue(kKnobParameter), before);
    } else {
      const float told = HostValueOf(c.seconds);
      ExpectCalls(session.EditCalls(), {{audioMasterBeginEdit, kKnobParameter, 0.f},
                                        {audioMasterAutomate, kKnobParameter, told},
                                        {audioMasterEndEdit, kKnobParameter, 0.f}});
      EXPECT_FLOAT_EQ(static_cast<float>(session.ParameterValue(kKnobParameter)), told);
    }
    ExpectKeyboardGivenBack();
    session.Effect()->setParameter(session.Effect(), kKnobParameter, HostValueOf(0.2));
  }
}

// A delay time the host set through its float (0.375 s, a little off once normalised) opens as
// "0.375"; Enter on it unchanged closes the entry and leaves the value exactly as the host set it.
TEST_F(X11EditorEntry, EnterOnTheInitialTextLeavesTheValueExactly) {
  const float set = HostValueOf(0.375);
  session.Effect()->setParameter(session.Effect(), kKnobParameter, set);
  ASSERT_TRUE(OpenEntry());
  EXPECT_EQ(EntryText(), "0.375");
  session.ForgetCalls();
  Key(session, XK_Return);
  ASSERT_TRUE(IdleUntilClosed());
  session.IdleFor(20);
  EXPECT_TRUE(session.EditCalls().empty());
  EXPECT_EQ(session.Effect()->getParameter(session.Effect(), kKnobParameter), set);
  ExpectKeyboardGivenBack();
}

// The Windows box's rules: a click in the editor outside the entry or the focus leaving applies the
// text, a text that is no value then closing unchanged; the wheel discards. The click and its
// release reach no control.
TEST_F(X11EditorEntry, ClicksTheWheelAndTheFocusFollowTheWindowsRules) {
  struct Case {
    const char* name;
    const char* typed;
    std::function<void(X11EditorSession&)> end;
    double seconds;
  };
  const auto clickOutside = [](X11EditorSession& s) {
    s.PointAt(5, 5);
    s.Input().Click(kLeftButton);
  };
  const auto focusAway = [](X11EditorSession& s) {
    XSetInputFocus(s.HostWindow().Connection(), s.HostWindow().Id(), RevertToParent, CurrentTime);
    XSync(s.HostWindow().Connection(), False);
  };
  const auto wheel = [](X11EditorSession& s) { s.Input().Click(kWheelUp); };
  const Case cases[] = {{"a click outside", "0.35", clickOutside, 0.35},
                        {"the focus leaving", "0.35", focusAway, 0.35},
                        {"the wheel", "0.35", wheel, -1.0},
                        {"a click outside with no value", "-", clickOutside, -1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.PointAt(kKnobX, kKnobY);
    const double before = session.ParameterValue(kKnobParameter);
    ASSERT_TRUE(OpenEntry());
    Type(session, c.typed);
    EXPECT_TRUE(session.IdleUntil([&] { return EntryText() == c.typed; }));
    session.ForgetCalls();
    c.end(session);
    ASSERT_TRUE(IdleUntilClosed());
    session.IdleFor(20);
    if (c.seconds < 0.0) {
      EXPECT_TRUE(session.EditCalls().empty());
      EXPECT_EQ(session.ParameterValue(kKnobParameter), before);
    } else {
      ExpectCalls(session.EditCalls(), {{audioMasterBeginEdit, kKnobParameter, 0.f},
                                        {audioMasterAutomate, kKnobParameter, HostValueOf(c.seconds)},
                                        {audioMasterEndEdit, kKnobParameter, 0.f}});
    }
    EXPECT_FALSE(KeysSelected(session));
    session.Effect()->setParameter(session.Effect(), kKnobParameter, HostValueOf(0.2));
  }
}

// A thousand digits are cut at the entry's length; control characters (with Ctrl) and a letter
// beyond ASCII (a key mapped to é, a byte that is no UTF-8 alone) are refused; nothing breaks and
// the value still applies, limited to the range.
TEST_F(X11EditorEntry, BadInputIsCutAtTheLengthOrRefused) {
  ASSERT_TRUE(OpenEntry());
  for (int i = 0; i < 1000; ++i) Key(session, XK_9);
  Key(session, XK_BackSpace);
  session.Input().PressKey(XK_Control_L);
  Key(session, XK_a);
  Key(session, XK_bracketleft);  // Ctrl+[ is Escape's character, not the key
  session.Input().ReleaseKey(XK_Control_L);
  Key(session, XK_Tab);
  Display* host = session.HostWindow().Connection();
  int first = 0;
  int last = 0;
  XDisplayKeycodes(host, &first, &last);
  KeySym eacute = XK_eacute;
  XChangeKeyboardMapping(host, last, 1, &eacute, 1);
  XSync(host, False);
  session.Input().PressKey(XK_eacute);
  session.Input().ReleaseKey(XK_eacute);
  Key(session, XK_period);
  EXPECT_TRUE(session.IdleUntil([&] { return EntryText() == "999999."; })) << EntryText();
  KeySym none = NoSymbol;
  XChangeKeyboardMapping(host, last, 1, &none, 1);
  XSync(host, False);
  session.ForgetCalls();
  Key(session, XK_Return);
  ASSERT_TRUE(IdleUntilClosed());
  session.IdleFor(20);
  ExpectCalls(session.EditCalls(), {{audioMasterBeginEdit, kKnobParameter, 0.f},
                                    {audioMasterAutomate, kKnobParameter, 1.f},
                                    {audioMasterEndEdit, kKnobParameter, 0.f}});
}

TEST_F(X11EditorEntry, TheEditingKeysMoveTheCaretAndEdit) {
  ASSERT_TRUE(OpenEntry());  // "0.2"
  Key(session, XK_Home);  // the selection ends, the caret at the start
  Type(session, "1");
  Key(session, XK_End);
  Key(session, XK_Left);
  Key(session, XK_BackSpace);
  Key(session, XK_Right);
  Type(session, "5");
  EXPECT_TRUE(session.IdleUntil([&] { return EntryText() == "1025"; })) << EntryText();
  Key(session, XK_Escape);
  EXPECT_TRUE(IdleUntilClosed());
}

TEST_F(X11EditorEntry, ClosingTheEditorWithAnEntryOpenDiscardsIt) {
  ASSERT_TRUE(OpenEntry());
  Type(session, "0.35");
  EXPECT_TRUE(session.IdleUntil([&] { return EntryText() == "0.35"; }));
  session.ForgetCalls();
  session.Close();
  EXPECT_EQ(Editor().TextEntry(), nullptr);
  EXPECT_TRUE(session.EditCalls().empty());
  EXPECT_EQ(FocusWindow(session), session.HostWindow().Id());
  ASSERT_TRUE(session.Open());
  EXPECT_FALSE(KeysSelected(session));
}

// A host's scale replaces every control, the entry's among them: the entry ends with its control,
// its text not applied, and the keyboard is the host's again.
TEST_F(X11EditorEntry, AHostsScaleChangeEndsTheEntryWithoutApplyingIt) {
  const double before = session.ParameterValue(kKnobParameter);
  ASSERT_TRUE(OpenEntry());
  Type(session, "0.35");
  EXPECT_TRUE(session.IdleUntil([&] { return EntryText() == "0.35"; }));
  session.ForgetCalls();
  EXPECT_EQ(session.Editor()->SetContentScale(1.5), 1.5);
  EXPECT_EQ(Editor().TextEntry(), nullptr);
  Key(session, XK_Return);
  session.IdleFor(20);
  EXPECT_TRUE(session.EditCalls().empty());
  EXPECT_EQ(session.ParameterValue(kKnobParameter), before);
  ExpectKeyboardGivenBack();
}

// The program menu's rename item opens the same entry over the program's name, as free text.
TEST_F(X11EditorEntry, TheProgramMenuRenamesTheCurrentProgram) {
  X11MenuDriver driver(SharedServer().DisplayName());
  session.Dispatch(effSetProgram, 0, 1);
  session.PointAt(300, 20);  // the program's name in the header
  session.Input().Press(kLeftButton);
  ASSERT_TRUE(session.IdleUntil([&] { return driver.Shown(); }, 5000));
  driver.End(X11MenuDriver::Ending::Choose, 129);  // the 130th selectable item: the divider is no stop
  ASSERT_TRUE(session.IdleUntil([&] { return Editor().TextEntry() != nullptr; }, 5000));
  EXPECT_EQ(EntryText(), "Blue Skies");
  EXPECT_EQ(Editor().TextEntry()->Parameter(), nullptr);
  EXPECT_EQ(FocusWindow(session), EditorWindowOf(session));
  Type(session, "dub echo");
  Key(session, XK_Return);
  ASSERT_TRUE(IdleUntilClosed());
  char name[kVstMaxProgNameLen + 1] = {};
  session.Dispatch(effGetProgramName, 0, 0, name);
  EXPECT_STREQ(name, "dub echo");
  EXPECT_EQ(session.Dispatch(effGetProgram), 1);
  ExpectKeyboardGivenBack();
}

TEST(X11EditorEntryLife, TheServerGoingAwayWithAnEntryOpenClosesTheEditorQuietly) {
  XvfbServer server;
  ASSERT_TRUE(server.Start()) << server.Failure();
  DisplayEnvironment display(server.DisplayName());
  X11EditorSession session(server.DisplayName());
  ASSERT_TRUE(session.Open());
  session.IdleFor(20);
  session.PointAt(kKnobX, kKnobY);
  session.Input().Click(kRightButton);
  auto* editor = static_cast<IGraphicsX11*>(session.Editor());
  ASSERT_TRUE(session.IdleUntil([&] { return editor->TextEntry() != nullptr; }));
  session.ForgetCalls();
  StandardErrorCapture errors;
  server.Stop();
  EXPECT_TRUE(session.IdleUntil([&] { return editor->NativeWindow() == nullptr; }));
  EXPECT_EQ(editor->TextEntry(), nullptr);
  EXPECT_TRUE(session.EditCalls().empty());
  EXPECT_EQ(errors.Text(), "");
}

}  // namespace
}  // namespace x11test
