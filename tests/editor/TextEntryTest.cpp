// Typing a value: the gesture that opens a text entry on a knob, the one gesture a confirmed text
// makes (or none), and the line an entry of the editor's own drawing edits.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HostedEditor.h"
#include "core/IParameter.h"
#include "editor/IContentScale.h"
#include "editor/ITextEntryLine.h"
#include "editor/ITextEntryPicture.h"
#include "editor/ITextEntryRules.h"

namespace editortest {
namespace {

constexpr IMouseKeys kRight{false, true, false, false, false};
constexpr IMouseKeys kNone{};
constexpr int kKnobX = 186;  // the "Delay time" knob's centre
constexpr int kKnobY = 120;

std::vector<HostCall> EditCalls(HostedEditor& editor) {
  return editor.CallsOf({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit});
}

TEST(TextEntryGesture, ARightClickWithoutMovingOpensAnEntryOverTheKnobWithItsValue) {
  HostedEditor editor;
  editor.SetPlain(kDelayTime, 0.35);
  editor.fx.Host().ForgetCalls();
  editor.Ui().PointerPressed(kKnobX, kKnobY, kRight);
  editor.Ui().PointerReleased(kKnobX, kKnobY, kNone);
  ASSERT_EQ(editor.Ui().entries.size(), 1u);
  const RecordingGraphics::TextEntry& entry = editor.Ui().entries[0];
  EXPECT_EQ(entry.initialText, "0.35") << "as the host shows it, in seconds";
  EXPECT_EQ(entry.parameter, editor.fx.Plug().Parameter(kDelayTime));
  EXPECT_EQ(entry.control, &editor.Control(kDelayTimeKnob));
  const IRectangle knob = editor.Control(kDelayTimeKnob).Rectangle();
  EXPECT_EQ(entry.rectangle.left, knob.left);
  EXPECT_EQ(entry.rectangle.right, knob.right);
  EXPECT_EQ(entry.rectangle.Height(), 2 * IGlyphAtlas::kLineHeight - IGlyphAtlas::kCapHeight);
  EXPECT_EQ(entry.rectangle.top + entry.rectangle.bottom, knob.top + knob.bottom) << "across its middle";
  const std::vector<HostCall> calls = EditCalls(editor);
  ASSERT_EQ(calls.size(), 2u) << "the click's own begin and end, and no value";
  EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(calls[1].opcode, audioMasterEndEdit);
}

// At every scale the entry is a line of that scale's atlas, and the entry of the editor's own
// drawing writes its text whole and centred in it.
TEST(TextEntryGesture, TheEntryAndItsTextFollowTheEditorsScale) {
  for (int k = 0; k < kContentScaleCount; ++k) {
    const double scale = kContentScales[k];
    SCOPED_TRACE(scale);
    const IGlyphMetrics& metrics = IGlyphAtlas::kScaleMetrics[k];
    HostedEditor editor;
    RecordingGraphics& ui = editor.Ui();
    ui.SetContentScale(scale);
    editor.SetPlain(kDelayTime, 0.35);
    const int x = ScaledCoordinate(kKnobX, scale);
    const int y = ScaledCoordinate(kKnobY, scale);
    ui.PointerPressed(x, y, kRight);
    ui.PointerReleased(x, y, kNone);
    ASSERT_EQ(ui.entries.size(), 1u);
    const RecordingGraphics::TextEntry& opened = ui.entries[0];
    EXPECT_EQ(opened.rectangle.Height(), 2 * metrics.lineHeight - metrics.capHeight);

    ui.RepaintRegion(IRectangle{0, 0, ui.Width(), ui.Height()});
    ITextEntryLine line(opened.parameter, opened.initialText, 7);
    line.MoveHome();  // no highlight: the text and the caret are the only ink
    ITextEntryPicture::DrawLine(ui, opened.rectangle, line);
    const IRectangle& entry = opened.rectangle;
    const IRectangle inside{entry.left + 1, entry.top + 1, entry.right - 1, entry.bottom - 1};
    const IPixel plate = PixelOf(ITextEntryRules::kPlateColour);
    int inkTop = inside.bottom;
    int inkBottom = inside.top;
    for (int row = inside.top; row < inside.bottom; ++row) {
      const IPixel* pixels = ui.BackBuffer()->Row(row);
      if (std::any_of(pixels + inside.left, pixels + inside.right, [&](IPixel p) { return p != plate; })) {
        inkTop = std::min(inkTop, row);
        inkBottom = std::max(inkBottom, row + 1);
      }
    }
    EXPECT_GT(inkTop, inside.top) << "nothing cut at the top";
    EXPECT_LT(inkBottom, inside.bottom) << "nor at the bottom";
    EXPECT_GE(inkBottom - inkTop, metrics.capHeight);
    EXPECT_NEAR((inkTop + inkBottom) / 2.0, (inside.top + inside.bottom) / 2.0, 2.0);
  }
}

TEST(TextEntryGesture, TheKnobsOtherGesturesOpenNone) {
  struct Case {
    const char* name;
    IMouseKeys press;
    int moveY;  ///< a drag of this many pixels before the release; 0: none
    bool doubleClick;
  };
  const Case cases[] = {{"a left click", kLeft, 0, false},
                        {"a right drag", kRight, -4, false},
                        {"both buttons", {true, true, false, false, false}, 0, false},
                        {"a left double click", kLeft, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostedEditor editor;
    editor.Ui().PointerPressed(kKnobX, kKnobY, c.press);
    if (c.moveY != 0) editor.Ui().PointerDragged(kKnobX, kKnobY + c.moveY, c.press);
    editor.Ui().PointerReleased(kKnobX, kKnobY + c.moveY, kNone);
    if (c.doubleClick) {
      editor.Ui().PointerDoubleClicked(kKnobX, kKnobY, c.press);
      editor.Ui().PointerReleased(kKnobX, kKnobY, kNone);
    }
    EXPECT_TRUE(editor.Ui().entries.empty());
  }
}

TEST(TextEntryGesture, SelectorsKeepTheirMenus) {
  HostedEditor editor;
  editor.Ui().PointerPressed(400, 296, kRight);  // the pan mode's selector
  editor.Ui().PointerReleased(400, 296, kNone);
  EXPECT_EQ(editor.Ui().menus.size(), 1u);
  EXPECT_TRUE(editor.Ui().entries.empty());
}

// A confirmed text reaches the host as a gesture of its own, the value limited to the range; a
// text that is no value sends nothing and changes nothing.
TEST(TypedValue, IsOneGestureOfItsParameterOrNoneAtAll) {
  struct Case {
    const char* text;
    bool taken;
    double plain;  ///< "Delay time" afterwards, in seconds
  };
  const Case cases[] = {{"0.35", true, 0.35},     {"1.5 s", true, 1.5},   {"5", true, 2.0},
                        {"-3", true, 0.001},      {"", false, 0.2},       {"abc", false, 0.2},
                        {"nan", false, 0.2},      {"inf", false, 0.2},    {"1e999", false, 0.2},
                        {"-", false, 0.2},        {".", false, 0.2},      {"\xc3\x28", false, 0.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HostedEditor editor;
    editor.Ui().PointerPressed(kKnobX, kKnobY, kRight);
    editor.Ui().PointerReleased(kKnobX, kKnobY, kNone);
    editor.fx.Host().ForgetCalls();
    EXPECT_EQ(editor.Ui().ConfirmEntry(c.text), c.taken);
    const IParameter& delay = *editor.fx.Plug().Parameter(kDelayTime);
    const std::vector<HostCall> calls = EditCalls(editor);
    if (!c.taken) {
      EXPECT_TRUE(calls.empty());
      EXPECT_DOUBLE_EQ(delay.Value(), 0.2);
      continue;
    }
    const float normalised = static_cast<float>(delay.Normalise(c.plain));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[1].opt, normalised);
    EXPECT_EQ(calls[2].opcode, audioMasterEndEdit);
    for (const HostCall& call : calls) EXPECT_EQ(call.index, kDelayTime);
    EXPECT_NEAR(delay.Value(), c.plain, 1e-6);
    EXPECT_EQ(static_cast<float>(editor.Control(kDelayTimeKnob).Value()), normalised) << "the knob shows it";
  }
}

// The same value once more is still the user's change: the host records it.
TEST(TypedValue, TheValueShownIsSentAgain) {
  HostedEditor editor;
  IControl& knob = editor.Control(kDelayTimeKnob);
  EXPECT_TRUE(knob.ApplyTypedText(editor.fx.Plug().Parameter(kDelayTime), "0.20"));
  EXPECT_EQ(EditCalls(editor).size(), 3u);
}

// An entry opens with the shortest text that reads back as the value, or the closest one of the
// entry's length; Enter on it as it opened leaves the value exactly as it was and sends nothing,
// even where the text only comes close (values set as a host sets them, through a float).
TEST(EntryInitialText, HoldsTheValueAndIsNoEditConfirmedUnchanged) {
  constexpr double kHalfPi = 1.5707963267948966;
  constexpr double kDefault = -1.0;  ///< the parameter left at its default
  struct Case {
    const char* name;
    int parameter;
    int knob;
    double plain;
    const char* text;
  };
  const Case cases[] = {{"a drift of 0.001", kDriftAmount, kDriftAmountKnob, 0.001, "0.001"},
                        {"a delay time of 0.375", kDelayTime, kDelayTimeKnob, 0.375, "0.375"},
                        {"the delay time's default", kDelayTime, kDelayTimeKnob, kDefault, "0.2"},
                        {"panning at 1.5707963", kPanning, kPanningKnob, 1.5707963, "1.5708"},
                        {"panning at its low end", kPanning, kPanningKnob, -kHalfPi, "-1.5708"},
                        {"panning at its high end", kPanning, kPanningKnob, kHalfPi, "1.5708"},
                        {"the delay time's low end", kDelayTime, kDelayTimeKnob, 0.001, "0.001"},
                        {"the delay time's high end", kDelayTime, kDelayTimeKnob, 2.0, "2"},
                        {"a drift no text of 7 holds", kDriftAmount, kDriftAmountKnob, 0.0123456789, "0.01235"},
                        {"an integer parameter", kDriveIterations, kDriveIterationsKnob, 16.0, "16"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostedEditor editor;
    if (c.plain != kDefault) editor.SetPlain(c.parameter, c.plain);
    const IParameter& parameter = *editor.fx.Plug().Parameter(c.parameter);
    const double before = parameter.Value();
    IControl& knob = editor.Control(c.knob);
    const double shown = knob.Value();
    editor.fx.Host().ForgetCalls();
    knob.RequestValueEntry();
    ASSERT_EQ(editor.Ui().entries.size(), 1u);
    EXPECT_EQ(editor.Ui().entries[0].initialText, c.text);
    EXPECT_TRUE(editor.Ui().ConfirmEntry(c.text)) << "taken: the entry closes";
    EXPECT_TRUE(EditCalls(editor).empty());
    EXPECT_EQ(parameter.Value(), before) << "exactly";
    EXPECT_EQ(knob.Value(), shown);
  }
}

// The rule at other lengths: fewer characters give a coarser text, and a whole part longer than the
// entry is given whole, since no shorter text comes near it.
TEST(EntryInitialText, FollowsTheEntrysLength) {
  IParameter panning;
  panning.Define("Panning", "", 0.0, -1.5707963267948966, 1.5707963267948966, 0.01, 1.0);
  panning.Assign(1.5707963);
  IParameter count;
  count.SetKind(IParameterKind::Integer);
  count.Define("Count", "", 0.0, 0.0, 1.0e6, 1.0, 1.0);
  count.Assign(123456.0);
  struct Case {
    const IParameter* parameter;
    int length;
    const char* text;
  };
  const Case cases[] = {{&panning, 9, "1.5707963"}, {&panning, 4, "1.57"}, {&panning, 2, "2"},
                        {&panning, 1, "2"},         {&count, 7, "123456"}, {&count, 3, "123456"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.parameter->Name() << " at " << c.length);
    EXPECT_EQ(ITextEntryRules::InitialText(*c.parameter, c.length), c.text);
  }
}

// A parameter named by display texts takes exactly one of them; nothing else is a value of it.
TEST(TypedValue, ANamedParameterTakesOnlyItsOwnTexts) {
  struct Case {
    const char* text;
    bool taken;
  };
  for (const Case c : {Case{"Ping pong", true}, Case{"ping pong", false}, Case{"1", false}, Case{"", false}}) {
    SCOPED_TRACE(c.text);
    HostedEditor editor;
    IControl& selector = editor.Control(kPanModeSelector);
    EXPECT_EQ(selector.ApplyTypedText(editor.fx.Plug().Parameter(kPanMode), c.text), c.taken);
    EXPECT_DOUBLE_EQ(editor.fx.Plug().Parameter(kPanMode)->Value(), c.taken ? 1.0 : 0.0);
  }
}

TEST(TypedValue, FreeTextGoesToTheControlWhichMayRefuseIt) {
  HostedEditor editor;
  EXPECT_FALSE(editor.Control(kDelayTimeKnob).ApplyTypedText(nullptr, "anything")) << "a knob takes no free text";
  EXPECT_TRUE(EditCalls(editor).empty());
}

TEST(TextEntryRules, OnlyPrintableAsciiAndTheKindsOwnCharacters) {
  HostedEditor editor;
  const IParameter* continuous = editor.fx.Plug().Parameter(kDelayTime);
  const IParameter* named = editor.fx.Plug().Parameter(kPanMode);
  struct Case {
    int character;
    bool continuousTakes;
    bool namedTakes;
    bool freeTakes;
  };
  const Case cases[] = {{'7', true, true, true},    {'-', true, true, true},      {'.', true, false, true},
                        {'e', false, false, true},  {' ', false, false, true},    {'~', false, false, true},
                        {'\b', false, false, false}, {'\x01', false, false, false}, {0x7f, false, false, false},
                        {0xc3, false, false, false}, {0xff, false, false, false},  {0x131, false, false, false},
                        {-61, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    EXPECT_EQ(ITextEntryRules::Takes(continuous, c.character), c.continuousTakes);
    EXPECT_EQ(ITextEntryRules::Takes(named, c.character), c.namedTakes);
    EXPECT_EQ(ITextEntryRules::Takes(nullptr, c.character), c.freeTakes);
  }
  EXPECT_STREQ(ITextEntryRules::RefusalNote(continuous), "Not a value");
  const IRectangle entry{10, 20, 110, 40};
  EXPECT_EQ(ITextEntryRules::NoteBox(entry), (IRectangle{10, 40, 110, 60}));
}

TEST(TextEntryLine, OpensWithItsTextSelectedSoThatTypingReplacesIt) {
  ITextEntryLine line(nullptr, "Blue Skies", 255);
  EXPECT_TRUE(line.Selected());
  EXPECT_EQ(line.Caret(), 10);
  EXPECT_TRUE(line.Type("Dub"));
  EXPECT_EQ(line.Text(), "Dub");
  line.SelectAll();
  line.Backspace();
  EXPECT_EQ(line.Text(), "");
  line.SelectAll();
  EXPECT_FALSE(line.Selected()) << "nothing to select";
}

TEST(TextEntryLine, EditsLikeAOneLineBox) {
  ITextEntryLine line(nullptr, "abcd", 10);
  line.MoveLeft();  // the selection ends at its start
  EXPECT_FALSE(line.Selected());
  EXPECT_EQ(line.Caret(), 0);
  line.MoveRight();
  line.MoveRight();
  line.Type("X");
  EXPECT_EQ(line.Text(), "abXcd");
  line.Backspace();
  line.Backspace();
  EXPECT_EQ(line.Text(), "acd");
  line.MoveHome();
  line.Backspace();  // nothing before the caret
  line.Type("<");
  line.MoveEnd();
  line.Type(">");
  EXPECT_EQ(line.Text(), "<acd>");
  line.SelectAll();
  line.MoveRight();
  EXPECT_EQ(line.Caret(), 5);
}

// Bad input never gets in and never breaks the line: what is taken stays, the rest is refused.
TEST(TextEntryLine, RefusesWhatIsNoPrintableCharacterAndWhatDoesNotFit) {
  struct Case {
    const char* name;
    bool numeric;
    std::string typed;
    int length;
    std::string text;
  };
  const Case cases[] = {
      {"a thousand characters", false, std::string(1000, 'x'), 255, std::string(255, 'x')},
      {"a thousand digits in a value", true, std::string(1000, '9'), 7, "9999999"},
      {"control characters", false, std::string("a\x01\t\n\r\x1b\x7f" "b"), 255, "ab"},
      {"invalid UTF-8", false, "\xc3\x28\xff\xfe\x80z", 255, "(z"},
      {"UTF-8 of a letter beyond ASCII", false, "\xc3\xa9t\xc3\xa9", 255, "t"},
      {"a zero byte", false, std::string("1\0" "2", 3), 255, "12"},
      {"letters in a value", true, "1.5e3", 7, "1.53"},
  };
  HostedEditor editor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ITextEntryLine line(c.numeric ? editor.fx.Plug().Parameter(kDelayTime) : nullptr, "", c.length);
    EXPECT_FALSE(line.Type(c.typed));
    EXPECT_EQ(line.Text(), c.text);
    EXPECT_EQ(line.Caret(), static_cast<int>(c.text.size()));
  }
  const ITextEntryLine cut(nullptr, std::string(300, 'n'), 255);
  EXPECT_EQ(cut.Text().size(), 255u) << "an initial text is cut at the length too";
}

}  // namespace
}  // namespace editortest
