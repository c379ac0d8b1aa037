// The program menu in the editor's header: what it lists, what its choices do, and that it follows
// the host's program changes.

#include <gtest/gtest.h>

#include "HostedEditor.h"
#include "editor/IProgramMenuControl.h"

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
// divider and the store item; a program chosen becomes current, the store item keeps the slot.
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
    ASSERT_EQ(menu.texts.size(), 130u);
    EXPECT_EQ(menu.texts[1], editor.fx.Plug().PresetName(1));
    EXPECT_EQ(menu.flags[0], IChoiceItem::kTicked);
    EXPECT_EQ(menu.flags[128], IChoiceItem::kDivider);
    EXPECT_EQ(menu.texts[129], "Store the settings in this program");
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

}  // namespace
}  // namespace editortest
