// The view's scale with the adapter built directly and an editor that scales as agreed: the host's
// content scale reaching the editor, getSize following it, the frame asked to resize the attached
// view, and the user's choice of a scale asked of the frame.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ScalingEditor.h"
#include "Vst3TestHost.h"
#include "core/IEffectFactory.h"
#include "vst3/IPlugVST3.h"
#include "vst3/Vst3Platform.h"

namespace vst3test {
namespace {

// The defaulted comparison lets the tests compare single sizes and whole vectors of them.
struct Size {
  int width, height;
  bool operator==(const Size&) const = default;
};

Size SizeOf(const Vst3::ViewRect& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }

// No module is loaded here: the adapter is made directly, gets its editor, and only then creates
// the view. view and scale are two interfaces obtained from the same view, each with a reference
// of its own, so TearDown releases both.
class ViewScaleTest : public ::testing::Test {
protected:
  void SetUp() override {
    plug = new IPlugVST3(EffectIdentity());
    editor = new testhost::ScalingEditor(*plug);
    plug->AttachEditor(editor);
    view = plug->createView(Vst3::kEditorViewName);
    ASSERT_NE(view, nullptr);
    void* found = nullptr;
    ASSERT_EQ(view->queryInterface(Vst3::kIPlugViewContentScaleSupportIid.bytes, &found), Vst3::kResultOk);
    scale = static_cast<Vst3::IPlugViewContentScaleSupport*>(found);
    ASSERT_EQ(view->setFrame(&frame), Vst3::kResultOk);
  }
  void TearDown() override {
    if (!view) return;
    // The view is detached from its parent and its frame before the references go, because both
    // are members of this fixture.
    view->removed();
    view->setFrame(nullptr);
    scale->release();
    view->release();
    plug->release();
  }
  // The address of an int stands in for the native window handle.
  void Attach() { ASSERT_EQ(view->attached(&parent, NativeViewType()), Vst3::kResultOk); }
  Size ViewSize() {
    Vst3::ViewRect rect{};
    EXPECT_EQ(view->getSize(&rect), Vst3::kResultOk);
    return SizeOf(rect);
  }
  // Frame records a request before it answers, so refused resizes appear here too, in the order
  // asked.
  std::vector<Size> Resizes() {
    std::vector<Size> sizes;
    for (const Vst3::ViewRect& rect : frame.resizes) sizes.push_back(SizeOf(rect));
    return sizes;
  }

  IPlugVST3* plug = nullptr;
  testhost::ScalingEditor* editor = nullptr;
  Vst3::IPlugView* view = nullptr;
  Vst3::IPlugViewContentScaleSupport* scale = nullptr;
  Frame frame;
  int parent = 0;
};

TEST_F(ViewScaleTest, TheHostsScaleReachesTheEditorAndGetSizeFollows) {
  for (const testhost::HostScaleCase& c : testhost::kHostScaleCases) {
    SCOPED_TRACE(c.said);
    // The format carries the factor as a float.
    const float said = static_cast<float>(c.said);
    const Size size{c.width, c.height};
    EXPECT_EQ(scale->setContentScaleFactor(said), Vst3::kResultTrue);
    // NaN compares unequal to itself, so that case needs isnan on both sides.
    EXPECT_TRUE(std::isnan(said) ? std::isnan(editor->requestedScales.back())
                               : editor->requestedScales.back() == said);
    EXPECT_EQ(ViewSize(), size);
    // The proposed 10 by 10 must be replaced by the one size that the current scale allows.
    Vst3::ViewRect asked{0, 0, 10, 10};
    EXPECT_EQ(view->checkSizeConstraint(&asked), Vst3::kResultOk);
    EXPECT_EQ(SizeOf(asked), size);
  }
  EXPECT_TRUE(frame.resizes.empty()) << "before attached the host reads getSize";
}

TEST_F(ViewScaleTest, WhileAttachedTheFrameIsAskedForEachNewSize) {
  // The base size is 736 by 512, so the view opens at 1104 by 768.
  scale->setContentScaleFactor(1.5f);
  Attach();
  EXPECT_TRUE(frame.resizes.empty()) << "the host's window was made at the scaled size";
  // Repeating 1.5 changes no size and asks nothing; 2 and then 1 give the two requests expected
  // below.
  scale->setContentScaleFactor(1.5f);
  scale->setContentScaleFactor(2.f);
  scale->setContentScaleFactor(1.f);
  EXPECT_EQ(Resizes(), (std::vector<Size>{{1472, 1024}, {736, 512}}));

  ASSERT_EQ(view->removed(), Vst3::kResultOk);
  // The scale still reaches the editor after removal, as the size below shows, but the count of
  // requests stays at two.
  scale->setContentScaleFactor(2.f);
  EXPECT_EQ(Resizes().size(), 2u) << "a removed view is not resized";
  EXPECT_EQ(ViewSize(), (Size{1472, 1024}));
}

TEST_F(ViewScaleTest, ASizeTakenAsTheWindowOpensIsAskedOfTheFrame) {
  // The editor changes its size while attached() is still running, and the frame must hear of it
  // exactly once.
  editor->scaleOnOpening = 2.0;
  Attach();
  EXPECT_EQ(Resizes(), (std::vector<Size>{{1472, 1024}}));
  EXPECT_EQ(ViewSize(), (Size{1472, 1024}));
}

TEST_F(ViewScaleTest, TheUsersChoiceIsAskedOfTheFrameAndTakenWhenItResizes) {
  EXPECT_FALSE(editor->Choose(2.0)) << "no window to resize before attached";
  EXPECT_EQ(editor->Scale(), 1.0);

  Attach();
  EXPECT_TRUE(editor->Choose(1.5));
  EXPECT_EQ(ViewSize(), (Size{1104, 768}));
  EXPECT_EQ(Resizes(), (std::vector<Size>{{1104, 768}})) << "the frame resized already: asked once";

  // From here the frame records the request but does not call onSize, so the choice must fail and
  // 1.5 must remain.
  frame.resizeAnswer = Vst3::kResultFalse;
  EXPECT_FALSE(editor->Choose(2.0));
  EXPECT_EQ(editor->Scale(), 1.5) << "a refused resize leaves the editor at its size";
  EXPECT_EQ(ViewSize(), (Size{1104, 768}));
}

TEST_F(ViewScaleTest, AFrameThatRefusedIsAskedAgainAtTheNextChange) {
  Attach();
  frame.resizeAnswer = Vst3::kResultFalse;
  // The window still has 736 by 512 after this refusal. Scale 1 matches that and needs no request,
  // while 1.5 differs and is asked for: three changes, two requests.
  scale->setContentScaleFactor(2.f);
  EXPECT_EQ(ViewSize(), (Size{1472, 1024})) << "the host said the scale: the editor takes it";
  frame.resizeAnswer = Vst3::kResultTrue;
  scale->setContentScaleFactor(1.f);
  scale->setContentScaleFactor(1.5f);
  EXPECT_EQ(Resizes(), (std::vector<Size>{{1472, 1024}, {1104, 768}}))
      << "the host's window kept the first size, so going back to it asks nothing";
}

}  // namespace
}  // namespace vst3test
