// The editor's scale through the dispatcher: the host's content scale (the vendor-specific 'PreS'
// 'AeCs' request) reaching the editor, the edit rectangle following its size, the host's window
// resized while it is open, and the user's choice of a scale asked of the host.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "EditorScaleHost.h"
#include "ScalingEditor.h"
#include "TestPlugVST.h"

namespace vsttest {
namespace {

// Puts a plug with a ScalingEditor attached behind the dispatcher and checks how a scale becomes
// an editor size. A scale comes in by the host's vendor request, by the editor's own choice, or
// while the window opens. The tests read the result from the edit rectangle and from the host's
// recorded resize requests. The host grants resizes from SetUp on, and a test that needs a refusal
// sets the answer to 0 before the change it checks.
class EditorScaleTest : public HostedPlugTest {
protected:
  void SetUp() override {
    HostedPlugTest::SetUp();
    Host().sizeWindowAnswer = 1;  // a host that resizes its window
    editor = new testhost::ScalingEditor(*plug);
    plug->AttachEditor(editor);
  }
  VstIntPtr SayScale(float scale) { return Dispatch(effVendorSpecific, kScaleIndex, kScaleValue, nullptr, scale); }
  Size EditRect() { return EditRectOf(effect); }
  void Open() {
    // The parent's address is valid only during this call, so nothing may use it after Open
    // returns.
    int parent = 0;
    ASSERT_EQ(Dispatch(effEditOpen, 0, 0, &parent), 1);
  }
  std::vector<Size> SizeWindowCalls() { return vsttest::SizeWindowCalls(Host()); }

  testhost::ScalingEditor* editor = nullptr;
};

TEST_F(EditorScaleTest, TheHostsScaleReachesTheEditorAndTheEditRectFollows) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float said;
    Size size;
  };
  // Scales land on 1, 1.5 or 2, whichever is nearest: 1.2 lies below the midpoint 1.25 and gives
  // 736 x 512, 1.3 lies above it and gives 1104 x 768. The 0 follows 1.3, so it shows a return to
  // scale 1, not the last size kept.
  const Case cases[] = {{1.5f, {1104, 768}}, {2.f, {1472, 1024}}, {1.f, {736, 512}}, {1.2f, {736, 512}},
                        {1.3f, {1104, 768}}, {0.f, {736, 512}},   {-2.f, {736, 512}}, {nan, {736, 512}},
                        {4.5f, {1472, 1024}}, {inf, {1472, 1024}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    EXPECT_EQ(SayScale(c.said), 1);
    // NaN is unequal even to itself, so it needs its own check. The editor is handed the scale as
    // said; the rounding shows only in its size.
    EXPECT_TRUE(std::isnan(c.said) ? std::isnan(editor->requestedScales.back())
                                   : editor->requestedScales.back() == c.said);
    EXPECT_EQ(EditRect(), c.size);
  }
  EXPECT_TRUE(SizeWindowCalls().empty()) << "the window is not open: the host reads the rectangle";
}

TEST_F(EditorScaleTest, OtherVendorRequestsAndAPlugWithoutAnEditorLeaveTheScale) {
  EXPECT_EQ(Dispatch(effVendorSpecific, kScaleIndex, 0, nullptr, 2.f), 0);
  EXPECT_EQ(Dispatch(effVendorSpecific, 0, kScaleValue, nullptr, 2.f), 0);
  EXPECT_TRUE(editor->requestedScales.empty());
  EXPECT_EQ(EditRect(), (Size{736, 512}));

  // The closed instance's record must not be used again, so effect moves to the new plug before
  // the next request.
  Dispatch(effClose);
  Host().Reset();
  destroyed = false;
  plug = new TestPlugVST("2-2", &destroyed);
  effect = plug->Effect();
  EXPECT_EQ(SayScale(2.f), 0) << "without an editor the request is not understood";
}

TEST_F(EditorScaleTest, WithTheWindowOpenTheHostIsAskedForTheNewSizeOnce) {
  Open();
  SayScale(1.5f);
  SayScale(1.5f);
  SayScale(2.f);
  SayScale(1.f);
  // Four requests make three calls, as the second 1.5 changes no size.
  EXPECT_EQ(SizeWindowCalls(), (std::vector<Size>{{1104, 768}, {1472, 1024}, {736, 512}}));
  EXPECT_EQ(EditRect(), (Size{736, 512}));

  Dispatch(effEditClose);
  SayScale(2.f);
  EXPECT_EQ(SizeWindowCalls().size(), 3u) << "a closed window is not resized";
  EXPECT_EQ(EditRect(), (Size{1472, 1024}));
}

TEST_F(EditorScaleTest, ASizeTakenAsTheWindowOpensIsAskedOfTheHost) {
  editor->scaleOnOpening = 2.0;
  Open();
  EXPECT_EQ(SizeWindowCalls(), (std::vector<Size>{{1472, 1024}}));
  EXPECT_EQ(EditRect(), (Size{1472, 1024}));
}

TEST_F(EditorScaleTest, TheUsersChoiceIsAskedOfTheHostAndTakenWhenItResizes) {
  Open();
  EXPECT_TRUE(editor->Choose(1.5));
  EXPECT_EQ(editor->Scale(), 1.5);
  EXPECT_EQ(EditRect(), (Size{1104, 768}));
  EXPECT_EQ(SizeWindowCalls(), (std::vector<Size>{{1104, 768}})) << "the host resized already: asked once";

  Host().sizeWindowAnswer = 0;
  EXPECT_FALSE(editor->Choose(2.0));
  EXPECT_EQ(editor->Scale(), 1.5) << "a refused resize leaves the editor at its size";
  EXPECT_EQ(EditRect(), (Size{1104, 768}));
  EXPECT_EQ(SizeWindowCalls(), (std::vector<Size>{{1104, 768}, {1472, 1024}}));
}

TEST_F(EditorScaleTest, AHostThatRefusesTheResizeIsAskedAgainAtTheNextChange) {
  Open();
  // The refusal leaves the host's window at 736 x 512 while the editor grows to 1472 x 1024. Scale
  // 1 then matches the window and asks nothing, and 1.5 asks for 1104 x 768.
  Host().sizeWindowAnswer = 0;
  SayScale(2.f);
  EXPECT_EQ(EditRect(), (Size{1472, 1024})) << "the host said the scale: the editor takes it";
  Host().sizeWindowAnswer = 1;
  SayScale(1.f);
  SayScale(1.5f);
  EXPECT_EQ(SizeWindowCalls(), (std::vector<Size>{{1472, 1024}, {1104, 768}}))
      << "the host's window kept the first size, so going back to it asks nothing";
}

}  // namespace
}  // namespace vsttest
