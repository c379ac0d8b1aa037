// The host's scale as the editor takes it: always one it draws at, whatever the host sends.

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

#include "HostedEditor.h"
#include "editor/IContentScale.h"

namespace editortest {
namespace {

constexpr double kSmallest = kContentScales[0];
constexpr double kLargest = kContentScales[std::size(kContentScales) - 1];

TEST(ContentScale, EveryRequestGivesTheNearestSupportedScale) {
  const struct {
    const char* name;
    double requested;
    double taken;
  } cases[] = {
      {"zero", 0.0, kSmallest},
      {"negative", -2.0, kSmallest},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), kSmallest},
      {"below the smallest", 0.5, kSmallest},
      {"absurd", 4.5, kLargest},
      {"between 1 and 1.5, nearer 1.5", 1.3, 1.5},
      {"halfway: the smaller", 1.25, 1.0},
      {"above the largest, below 4", 3.0, kLargest},
      {"infinite", std::numeric_limits<double>::infinity(), kLargest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestContentScale(c.requested), c.taken);
  }
  for (double scale : kContentScales) EXPECT_EQ(NearestContentScale(scale), scale);
}

// A host's scale, bad ones included, lays the editor out again at the nearest scale: its size, the
// host's rectangle and every place follow, each control keeps its value, its default and its
// greying, and no bitmap is scaled (the controls' sizes are their strips' frames).
TEST(ContentScale, AHostScaleLaysTheEditorOutAgainAtTheNearestScale) {
  HostedEditor editor;
  RecordingGraphics& ui = editor.Ui();
  editor.SetPlain(kFeedbackAmount, 0.8);
  editor.SetPlain(kLfoAmount, 0.0);
  const int controls = ui.ControlCount();
  const double feedback = editor.Control(kFeedbackKnob).Value();
  const double feedbackDefault = editor.Control(kFeedbackKnob).DefaultValue();
  const IRectangle programMenu = ui.Control(controls - 1)->Rectangle();
  ASSERT_TRUE(editor.Control(kLfoFrequencyKnob).Greyed());
  const struct {
    double requested;
    double taken;
  } cases[] = {
      {2.0, 2.0}, {1.5, 1.5}, {1.0, 1.0}, {1.3, 1.5}, {1.25, 1.0}, {3.0, 2.0}, {4.0, 2.0},
      {0.0, 1.0}, {-1.0, 1.0}, {std::numeric_limits<double>::quiet_NaN(), 1.0}, {4.5, 2.0}, {1.75, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    EXPECT_EQ(ui.SetContentScale(c.requested), c.taken);
    EXPECT_EQ(ui.ContentScale(), c.taken);
    EXPECT_EQ(ui.Width(), static_cast<int>(736 * c.taken));
    EXPECT_EQ(ui.Height(), static_cast<int>(512 * c.taken));
    ERect* rect = nullptr;
    ASSERT_EQ(editor.fx.Dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, ui.Width());
    EXPECT_EQ(rect->bottom, ui.Height());
    ASSERT_EQ(ui.ControlCount(), controls);
    EXPECT_EQ(editor.Control(kDelayTimeKnob).Rectangle().left, static_cast<int>(138 * c.taken));
    EXPECT_EQ(editor.Control(kDelayTimeKnob).Rectangle().top, static_cast<int>(72 * c.taken));
    EXPECT_EQ(ui.Control(controls - 1)->Rectangle(), ScaledRectangle(programMenu, c.taken));
    EXPECT_EQ(editor.Control(kFeedbackKnob).Value(), feedback);
    EXPECT_EQ(editor.Control(kFeedbackKnob).DefaultValue(), feedbackDefault);
    EXPECT_TRUE(editor.Control(kLfoFrequencyKnob).Greyed());
    EXPECT_FALSE(editor.Control(kLfoAmountKnob).Greyed());
  }
  EXPECT_TRUE(ui.HostScaleHolds());
}

// With the window open the new size is painted whole at once, into surfaces of that size; a
// closed editor holds no pixels until it opens again.
TEST(ContentScale, AnOpenWindowIsRepaintedWholeAtTheNewSize) {
  HostedEditor editor;
  RecordingGraphics& ui = editor.Ui();
  ui.SetContentScale(2.0);
  EXPECT_EQ(ui.BackBuffer(), nullptr);
  ui.OpenEditorWindow(nullptr);
  editor.TicksUntilClean();
  for (double scale : {1.5, 1.0, 2.0}) {
    SCOPED_TRACE(scale);
    ui.presented.clear();
    ui.SetContentScale(scale);
    ASSERT_NE(ui.BackBuffer(), nullptr);
    EXPECT_EQ(ui.BackBuffer()->Width(), ui.Width());
    EXPECT_EQ(ui.BackBuffer()->Height(), ui.Height());
    ASSERT_EQ(ui.presented.size(), 1u);
    EXPECT_EQ(ui.presented[0], (IRectangle{0, 0, ui.Width(), ui.Height()}));
    EXPECT_EQ(editor.TicksUntilClean(), 0) << "everything was drawn";
  }
  ui.presented.clear();
  ui.SetContentScale(2.0);
  EXPECT_TRUE(ui.presented.empty()) << "the same scale changes nothing";
  ui.CloseEditorWindow();
}

}  // namespace
}  // namespace editortest
