// The program menu in the editor's header: what it lists, what its choices do, and that it follows
// the host's program changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HostedEditor.h"
#include "ScaledPreview.h"
#include "editor/IContentScale.h"
#include "editor/IProgramMenuControl.h"
#include "raster/IBlit.h"

namespace editortest {
namespace {

constexpr int kProgramMenu = 23;
constexpr int kPlateX = 300;
constexpr int kPlateY = 20;

struct ProgramMenuCase {
  const char* name;
  int choice;
  int currentAfter;
};

// A left press on the plate opens the menu: 128 numbered programs, the current one ticked, a
// divider, the store item and the rename item; a program chosen becomes current, the store item
// keeps the slot.
TEST(ProgramMenu, ListsEveryProgramAndLoadsTheOneChosen) {
  const ProgramMenuCase cases[] = {
      {"a factory program", 1, 1},
      {"the seventh factory program", 6, 6},
      {"closed without a choice", -1, 0},
      {"the divider", 128, 0},
  };
  for (const ProgramMenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostedEditor editor;
    editor.Ui().menuChoice = c.choice;
    editor.Ui().PointerPressed(kPlateX, kPlateY, kLeft);
    editor.Ui().PointerReleased(kPlateX, kPlateY, kLeft);
    ASSERT_EQ(editor.Ui().menus.size(), 1u);
    const RecordingGraphics::ShownMenu& menu = editor.Ui().menus[0];
    ASSERT_EQ(menu.texts.size(), 131u);
    EXPECT_EQ(menu.texts[1], editor.fx.Plug().PresetName(1));
    EXPECT_EQ(menu.flags[0], IChoiceItem::kTicked);
    EXPECT_EQ(menu.flags[128], IChoiceItem::kDivider);
    EXPECT_EQ(menu.texts[129], "Store the settings in this program");
    EXPECT_EQ(menu.texts[130], "Rename this program");
    EXPECT_EQ(editor.fx.Plug().CurrentPresetIndex(), c.currentAfter);
    const bool loaded = c.choice >= 0 && c.choice < 128;
    EXPECT_EQ(editor.CallsOf({audioMasterUpdateDisplay}).size(), loaded ? 1u : 0u)
        << "a program loaded tells the host to read every value again";
  }
}

TEST(ProgramMenu, StoresTheCurrentSettingsInTheCurrentSlot) {
  HostedEditor editor;
  editor.SetPlain(kDelayTime, 0.5);
  editor.Ui().menuChoice = 129;
  editor.Ui().PointerPressed(kPlateX, kPlateY, kLeft);
  editor.SetPlain(kDelayTime, 1.0);
  editor.Ui().menuChoice = 0;
  editor.Ui().PointerPressed(kPlateX, kPlateY, kLeft);  // loads program 0 again: the stored value
  EXPECT_NEAR(editor.fx.Plug().Parameter(kDelayTime)->Value(), 0.5, 1e-6);  // through the host's float
  EXPECT_STREQ(editor.fx.Plug().PresetName(0), "Init");
}

// The rename item opens a free-text entry over the name, holding it; a name taken renames the
// current slot and tells the host the list changed, a refused one changes nothing.
TEST(ProgramMenu, RenamesTheCurrentProgramThroughAnEntry) {
  struct Case {
    const char* name;
    std::string typed;
    bool taken;
    std::string nameAfter;
  };
  const Case cases[] = {
      {"a name", "Dub echo", true, "Dub echo"},
      {"a name longer than the slot's", std::string(300, 'n'), true, std::string(255, 'n')},
      {"empty", "", false, "Blue Skies"},
      {"spaces only", "   ", false, "Blue Skies"},
      {"a control character", "Dub\techo", false, "Blue Skies"},
      {"UTF-8 beyond ASCII", "Caf\xc3\xa9", false, "Blue Skies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostedEditor editor;
    editor.Effect()->dispatcher(editor.Effect(), effSetProgram, 0, 1, nullptr, 0.f);
    ASSERT_STREQ(editor.fx.Plug().PresetName(1), "Blue Skies");
    editor.Ui().menuChoice = 130;
    editor.Ui().PointerPressed(kPlateX, kPlateY, kLeft);
    editor.Ui().PointerReleased(kPlateX, kPlateY, kLeft);
    ASSERT_EQ(editor.Ui().entries.size(), 1u);
    const RecordingGraphics::TextEntry& entry = editor.Ui().entries[0];
    EXPECT_EQ(entry.parameter, nullptr) << "free text";
    EXPECT_EQ(entry.initialText, "Blue Skies");
    EXPECT_EQ(entry.rectangle, (IRectangle{210, 8, 420, 32})) << "over the name's box";
    EXPECT_EQ(entry.control->TextEntryLength(), 255);
    // A value changed since the program was loaded is not stored by the rename.
    const IChunkBuffer& stored = editor.fx.Plug().Preset(1)->chunk;
    const std::vector<uint8_t> before(stored.Data(), stored.Data() + stored.Size());
    editor.SetPlain(kDelayTime, 1.0);
    editor.fx.Host().ForgetCalls();
    EXPECT_EQ(editor.Ui().ConfirmEntry(c.typed.c_str()), c.taken);
    EXPECT_EQ(std::vector<uint8_t>(stored.Data(), stored.Data() + stored.Size()), before)
        << "the program's settings stay";
    EXPECT_EQ(editor.fx.Plug().PresetName(1), c.nameAfter);
    EXPECT_EQ(editor.fx.Plug().CurrentPresetIndex(), 1);
    EXPECT_EQ(editor.CallsOf({audioMasterUpdateDisplay}).empty(), !c.taken) << "the host rereads the list";
    EXPECT_TRUE(editor.CallsOf({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}).empty());
  }
}

// The host's program change reaches the plate at the next tick.
TEST(ProgramMenu, RedrawsWhenTheHostChangesTheProgram) {
  HostedEditor editor;
  editor.RepaintAll();
  IControl& menu = editor.Control(kProgramMenu);
  EXPECT_FALSE(menu.NeedsRedraw());
  editor.Effect()->dispatcher(editor.Effect(), effSetProgram, 0, 2, nullptr, 0.f);
  EXPECT_TRUE(menu.NeedsRedraw());
  editor.TicksUntilClean();
  EXPECT_FALSE(menu.NeedsRedraw());
}

// At every scale the plate shows the current program's name, written from the plate's text box
// times the scale with that scale's atlas: the preview's "Init" first, then a factory program's name
// over the plate the background prints there.
TEST(ProgramMenu, WritesTheProgramsNameOnThePlateAtEveryScale) {
  for (double scale : kContentScales) {
    SCOPED_TRACE(scale);
    HostedEditor editor(false);
    ChooseRestoredScale(editor.fx.Plug(), scale);
    IGraphics& ui = editor.Ui();
    const IRectangle whole{0, 0, ui.Width(), ui.Height()};
    const IRectangle plate = ScaledRectangle(IRectangle{200, 8, 440, 32}, scale);
    ASSERT_EQ(editor.Control(kProgramMenu).Rectangle(), plate);
    ui.RepaintRegion(whole);
    std::unique_ptr<IMemoryBitmap> expected = ExpectedPicture(DefaultsPreviewPath(scale));
    ASSERT_NE(expected, nullptr);
    EXPECT_LE(LargestChannelDifference(*ui.BackBuffer(), *expected, plate), 1);

    editor.Effect()->dispatcher(editor.Effect(), effSetProgram, 0, 2, nullptr, 0.f);
    ui.RepaintRegion(whole);
    const IBitmapStrip background = ui.LoadBitmapStrip(ScaledResourceId(101, scale), "bg.png", 1);
    ASSERT_NE(background.image, nullptr);
    Blit(*expected, *background.image, plate.left, plate.top,
         IPixelRect{plate.left, plate.top, plate.right, plate.bottom}, 1.0f, kBlitCopy);
    WriteLine(ui, *expected, editor.fx.Plug().PresetName(2), ScaledRectangle(IRectangle{210, 8, 420, 32}, scale),
              kPlateTextColour, false);
    EXPECT_LE(LargestChannelDifference(*ui.BackBuffer(), *expected, plate), 1) << editor.fx.Plug().PresetName(2);
  }
}

}  // namespace
}  // namespace editortest
