// The scale menu in the editor's header: what it lists, the host's answer to the size a choice
// asks for, the choice remembered by the plugin and in the state blob, and the host's scale
// holding over it.

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "HostedEditor.h"
#include "core/IChunkBuffer.h"
#include "core/IEffectFactory.h"
#include "core/IPlugBase.h"
#include "core/IStateBlob.h"
#include "editor/IContentScale.h"
#include "editor/IScaleMenuControl.h"

namespace editortest {
namespace {

constexpr int kScaleMenu = 24;
constexpr IRectangle kScalePlate{560, 8, 632, 32};

// A plugin base whose host answers the editor's size requests as the test says, recording them;
// it carries the delay's editor side, as a format does.
class ResizingPlug final : public IPlugBase {
public:
  ResizingPlug() : IPlugBase(EffectIdentity()) { AttachEffect(CreateEffectModel(*this)); }

  bool RequestEditorResize(int width, int height) override {
    requests.emplace_back(width, height);
    return agrees;
  }

  RecordingGraphics& Ui() { return *static_cast<RecordingGraphics*>(Editor()); }
  /// Presses and releases the left button on the scale menu at the editor's scale, the menu
  /// answering choice (-1: closed without one).
  void Choose(int choice) {
    Ui().menuChoice = choice;
    const IRectangle plate = ScaledRectangle(kScalePlate, Ui().ContentScale());
    const int x = plate.left + 10;
    const int y = plate.top + 10;
    Ui().PointerPressed(x, y, kLeft);
    Ui().PointerReleased(x, y, kLeft);
  }

  bool agrees = true;
  std::vector<std::pair<int, int>> requests;
};

TEST(ScaleMenu, SitsOnTheHeadersPlateAndListsTheScalesTheCurrentOneTicked) {
  ResizingPlug plug;
  RecordingGraphics& ui = plug.Ui();
  ASSERT_EQ(ui.ControlCount(), 25);
  IControl& menuControl = *ui.Control(kScaleMenu);
  ASSERT_NE(dynamic_cast<IScaleMenuControl*>(&menuControl), nullptr);
  EXPECT_EQ(menuControl.Rectangle(), kScalePlate);
  EXPECT_EQ(menuControl.ParameterIndex(), -1);
  for (double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    plug.Choose(ContentScaleIndex(scale));
    ASSERT_EQ(ui.ContentScale(), scale);
    ui.menus.clear();
    plug.Choose(-1);
    ASSERT_EQ(ui.menus.size(), 1u);
    const RecordingGraphics::ShownMenu& menu = ui.menus[0];
    EXPECT_EQ(menu.texts, (std::vector<std::string>{"100%", "150%", "200%"}));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(menu.flags[static_cast<std::size_t>(k)] == IChoiceItem::kTicked, kContentScales[k] == scale);
    EXPECT_EQ(menu.rectangle, ScaledRectangle(kScalePlate, scale)) << "below the plate";
    EXPECT_EQ(ui.Control(kScaleMenu)->Rectangle(), ScaledRectangle(kScalePlate, scale));
    EXPECT_STREQ(ScaleMenuText(scale), menu.texts[static_cast<std::size_t>(ContentScaleIndex(scale))].c_str());
  }
}

// The host asked for each choice's size first; agreeing, the editor takes the scale and the
// plugin remembers it, whether the menu closed within the press or on a later tick.
TEST(ScaleMenu, AChoiceTheHostAgreesToIsTakenAndRemembered) {
  for (bool staysOpen : {false, true}) {
    SCOPED_TRACE(staysOpen ? "a menu that stays open" : "a modal menu");
    ResizingPlug plug;
    RecordingGraphics& ui = plug.Ui();
    ui.menusStayOpen = staysOpen;
    ui.OpenEditorWindow(nullptr);
    plug.Choose(2);
    if (staysOpen) {
      EXPECT_TRUE(plug.requests.empty()) << "nothing before the menu closes";
      ui.CloseMenu();
    }
    EXPECT_EQ(plug.requests, (std::vector<std::pair<int, int>>{{1472, 1024}}));
    EXPECT_EQ(ui.ContentScale(), 2.0);
    EXPECT_EQ(ui.Width(), 1472);
    EXPECT_EQ(ui.Height(), 1024);
    EXPECT_EQ(plug.EditorScaleChoice(), 2.0);
    EXPECT_TRUE(plug.EditorScaleChosen());
    EXPECT_FALSE(ui.HostScaleHolds());
    ASSERT_FALSE(ui.presented.empty());
    EXPECT_EQ(ui.presented.back(), (IRectangle{0, 0, 1472, 1024})) << "painted whole";
    ui.menusStayOpen = false;
    plug.Choose(2);
    EXPECT_EQ(plug.requests.size(), 1u) << "the current scale asks for nothing";
    ui.CloseEditorWindow();
  }
}

// Refused, the choice leaves the editor at its scale and size, with its controls, drawing the
// picture it drew before; nothing is remembered.
TEST(ScaleMenu, AChoiceTheHostRefusesLeavesTheEditorAsItWas) {
  ResizingPlug plug;
  plug.agrees = false;
  RecordingGraphics& ui = plug.Ui();
  ui.OpenEditorWindow(nullptr);
  ui.RepaintRegion(IRectangle{0, 0, 736, 512});
  const IRasterBitmap& back = *ui.BackBuffer();
  std::vector<IPixel> before;
  for (int y = 0; y < back.Height(); ++y) before.insert(before.end(), back.Row(y), back.Row(y) + back.Width());
  plug.Choose(1);
  EXPECT_EQ(plug.requests, (std::vector<std::pair<int, int>>{{1104, 768}}));
  EXPECT_EQ(ui.ContentScale(), 1.0);
  EXPECT_EQ(ui.Width(), 736);
  EXPECT_EQ(ui.ControlCount(), 25);
  EXPECT_FALSE(plug.EditorScaleChosen());
  ui.RepaintRegion(IRectangle{0, 0, 736, 512});
  ASSERT_EQ(ui.BackBuffer()->Width(), 736);
  std::vector<IPixel> after;
  for (int y = 0; y < back.Height(); ++y) {
    after.insert(after.end(), ui.BackBuffer()->Row(y), ui.BackBuffer()->Row(y) + ui.BackBuffer()->Width());
  }
  EXPECT_TRUE(after == before);
  ui.CloseEditorWindow();
}

// A host's scale, even the one the editor is at, greys the menu and decides from then on: the
// menu opens no more, and a remembered choice is no longer taken.
TEST(ScaleMenu, IsGreyedAndUnusedWhileAHostScaleHolds) {
  ResizingPlug plug;
  RecordingGraphics& ui = plug.Ui();
  EXPECT_FALSE(ui.Control(kScaleMenu)->Greyed());
  ui.SetContentScale(1.0);
  IRectangle dirty;
  ASSERT_TRUE(ui.GatherDirtyArea(dirty));
  EXPECT_TRUE(ui.Control(kScaleMenu)->Greyed());
  ui.menus.clear();
  plug.Choose(1);
  EXPECT_TRUE(ui.menus.empty());
  EXPECT_TRUE(plug.requests.empty());
  {
    IPluginLockGuard hold(plug.Lock());
    plug.RestoreEditorScale(2.0);
  }
  EXPECT_EQ(ui.ContentScale(), 1.0);
  ui.SetContentScale(1.5);
  EXPECT_TRUE(ui.Control(kScaleMenu)->Greyed()) << "laid out again, still greyed";

  ResizingPlug opened;
  opened.Ui().OpenEditorWindow(nullptr);
  opened.Ui().SetContentScale(2.0);
  EXPECT_TRUE(opened.Ui().Control(kScaleMenu)->Greyed()) << "already in the repaint of the new size";
  opened.Ui().CloseEditorWindow();
}

// The choice travels in the state blob: a new instance that reads it is at that scale before its
// editor opens; a blob of an instance without a choice carries none.
TEST(ScaleMenu, TheChoiceIsKeptInTheStateBlob) {
  ResizingPlug chooser;
  IChunkBuffer unchosen;
  ASSERT_TRUE(IStateBlob().Write(chooser, unchosen));
  IStateBlob read;
  ResizingPlug reader;
  ASSERT_TRUE(read.Read(reader, unchosen));
  double extra = 0.0;
  EXPECT_FALSE(read.Extra(IStateBlob::kEditorScaleExtra, &extra));
  EXPECT_FALSE(reader.EditorScaleChosen());

  chooser.Choose(1);
  ASSERT_EQ(chooser.Ui().ContentScale(), 1.5);
  IChunkBuffer chosen;
  ASSERT_TRUE(IStateBlob().Write(chooser, chosen));
  ASSERT_TRUE(read.Read(reader, chosen));
  EXPECT_TRUE(read.Extra(IStateBlob::kEditorScaleExtra, &extra));
  EXPECT_EQ(extra, 1.5);
  EXPECT_EQ(reader.EditorScaleChoice(), 1.5);
  EXPECT_EQ(reader.Ui().ContentScale(), 1.5);
  EXPECT_EQ(reader.Ui().Width(), 1104);
  EXPECT_TRUE(reader.requests.empty()) << "the host asks for the size when it opens the editor";
}

// A saved choice that is no scale is passed by; one above the largest gives the nearest. With the
// editor open, the choice waits for the next opening.
TEST(ScaleMenu, ARestoredChoiceIsTakenAtTheNearestScaleWhileTheEditorIsClosed) {
  const struct {
    double saved;
    double taken;
  } cases[] = {{0.0, 1.0}, {-2.0, 1.0}, {std::numeric_limits<double>::quiet_NaN(), 1.0}, {7.0, 2.0}, {1.5, 1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    ResizingPlug plug;
    IPluginLockGuard hold(plug.Lock());
    plug.RestoreEditorScale(c.saved);
    EXPECT_EQ(plug.Ui().ContentScale(), c.taken);
  }
  ResizingPlug plug;
  RecordingGraphics& ui = plug.Ui();
  ui.OpenEditorWindow(nullptr);
  {
    IPluginLockGuard hold(plug.Lock());
    plug.RestoreEditorScale(2.0);
  }
  EXPECT_EQ(ui.ContentScale(), 1.0);
  ui.CloseEditorWindow();
  ui.OpenEditorWindow(nullptr);
  EXPECT_EQ(ui.ContentScale(), 2.0);
  EXPECT_EQ(ui.Width(), 1472);
  ui.CloseEditorWindow();
}

}  // namespace
}  // namespace editortest
