// The native popup menu built from a menu record: labels, numbering, flags, and the command
// identifiers numbered depth first, found again for the chosen item.

#include <gtest/gtest.h>

#include <string>

#include "editor/win/INativeMenu.h"

namespace {

IChoiceItem Item(const char* text, int32_t flags = 0) {
  IChoiceItem item;
  item.text = text;
  item.flags = flags;
  return item;
}

// The buffer starts zeroed, so an empty label or a failed call both come back as an empty string.
// Labels longer than 63 characters are cut.
std::string LabelAt(HMENU menu, int position) {
  char text[64] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
  return text;
}

class NativeMenuTest : public ::testing::Test {
 protected:
  // Runs even when a fatal assertion leaves a test early, so the last menu is still released.
  // DestroyMenu takes the submenus with it.
  void TearDown() override {
    if (native) DestroyMenu(native);
  }
  // The counter starts at 0 for each build, so the identifiers do too. The handle is kept in the
  // fixture for TearDown; a second call overwrites it, so the earlier menu must be destroyed
  // first.
  HMENU Build(const IChoiceMenu& menu) {
    int counter = 0;
    native = BuildNativeMenu(menu, counter);
    return native;
  }
  HMENU native = nullptr;
};

}  // namespace

TEST_F(NativeMenuTest, NumberingPutsThePositionBeforeEachText) {
  const struct {
    int32_t numbering;
    const char* first;
  } cases[] = {{0, "Static"}, {1, "1: Static"}, {2, "01: Static"}, {3, "001: Static"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numbering);
    IChoiceMenu menu;
    menu.numbering = c.numbering;
    menu.items.push_back(Item("Static"));
    menu.items.push_back(Item("Circular"));
    menu.items.push_back(Item("Ping pong"));
    ASSERT_TRUE(Build(menu));
    EXPECT_EQ(LabelAt(native, 0), c.first);
    // Positions are counted from one and padded to the width given by numbering: index 2 with
    // width 2 reads "03".
    if (c.numbering == 2) {
      EXPECT_EQ(LabelAt(native, 2), "03: Ping pong");
    }
    DestroyMenu(native);
    // Clearing the handle keeps TearDown from destroying the last case's menu a second time.
    native = nullptr;
  }
}

TEST_F(NativeMenuTest, FlagsBecomeGreyedDisabledAndTickedItems) {
  IChoiceMenu menu;
  menu.items.push_back(Item("greyed", IChoiceItem::kGreyed));
  menu.items.push_back(Item("heading", IChoiceItem::kHeading));
  menu.items.push_back(Item("ticked", IChoiceItem::kTicked));
  menu.items.push_back(Item("", 0));
  ASSERT_TRUE(Build(menu));
  EXPECT_TRUE(GetMenuState(native, 0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(native, 1, MF_BYPOSITION) & MF_DISABLED);
  EXPECT_TRUE(GetMenuState(native, 2, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_EQ(LabelAt(native, 3), "") << "an empty text shows as an empty label";
}

// Three items, the second with a submenu of two: the top menu's items take 0, 1 and 2, the
// submenu's 3 and 4.
TEST_F(NativeMenuTest, SubmenusAreNumberedAfterTheirParentAndFoundAgain) {
  IChoiceMenu menu;
  menu.items.push_back(Item("one"));
  menu.items.push_back(Item("more"));
  menu.items.back().submenu = std::make_unique<IChoiceMenu>();
  menu.items.back().submenu->items.push_back(Item("two"));
  menu.items.back().submenu->items.push_back(Item("three"));
  menu.items.push_back(Item("four"));
  ASSERT_TRUE(Build(menu));
  // Item 1 is not asked for its identifier, because GetMenuItemID answers -1 for an item that
  // opens a submenu.
  EXPECT_EQ(GetMenuItemID(native, 0), 0u);
  EXPECT_EQ(GetMenuItemID(native, 2), 2u);
  const HMENU submenu = GetSubMenu(native, 1);
  ASSERT_TRUE(submenu);
  EXPECT_EQ(LabelAt(native, 1), "more");
  EXPECT_EQ(GetMenuItemID(submenu, 0), 3u);
  EXPECT_EQ(GetMenuItemID(submenu, 1), 4u);

  int index = -1;
  // The search takes the counter by reference, so it is put back to 0 before each call to match
  // the numbering Build used. Identifier 4 is the submenu's second item, hence index 1 within that
  // submenu.
  int counter = 0;
  EXPECT_EQ(FindChosenMenu(4, &index, counter, menu), menu.items[1].submenu.get());
  EXPECT_EQ(index, 1);
  counter = 0;
  EXPECT_EQ(FindChosenMenu(2, &index, counter, menu), &menu);
  EXPECT_EQ(index, 2);
  counter = 0;
  // The five items use up 0 to 4, so 5 is the first identifier that belongs to no item.
  EXPECT_EQ(FindChosenMenu(5, &index, counter, menu), nullptr);
}

TEST_F(NativeMenuTest, ADividerTakesAnIdentifierAndAPosition) {
  IChoiceMenu menu;
  menu.items.push_back(Item("first"));
  // The divider flag is combined with a text and a tick to show that the item still becomes a
  // separator.
  menu.items.push_back(Item("ignored", IChoiceItem::kDivider | IChoiceItem::kTicked));
  menu.items.push_back(Item("after"));
  ASSERT_TRUE(Build(menu));
  EXPECT_TRUE(GetMenuState(native, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(GetMenuItemID(native, 2), 2u);
  int index = -1;
  int counter = 0;
  EXPECT_EQ(FindChosenMenu(2, &index, counter, menu), &menu);
  EXPECT_EQ(index, 2) << "the item after the divider keeps its own position";
}
