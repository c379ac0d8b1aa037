// The UI's scale with the adapter built directly and an editor that scales as agreed: ui:scaleFactor
// among the host's options at instantiation and through the options interface, the size given to
// ui:resize, and the user's choice of a scale asked of the host.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "LV2TestHost.h"
#include "ScalingEditor.h"
#include "core/IEffectFactory.h"
#include "lv2/IPlugLV2UI.h"

namespace lv2test {
namespace {

struct Size {
  int width, height;
  bool operator==(const Size&) const = default;
};

// Keeps each size in the order it was asked, so a test can check both how often the host was
// called and with what.
struct ResizeRecord {
  std::vector<Size> sizes;
  int answer = 0;  ///< what ui_resize answers: 0 resized
};

int RecordResize(LV2UI_Feature_Handle handle, int width, int height) {
  auto& record = *static_cast<ResizeRecord*>(handle);
  record.sizes.push_back({width, height});
  return record.answer;
}

void IgnoreWrite(LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}

class UiScaleTest : public ::testing::Test {
protected:
  void SetUp() override {
    // There is no host behind the controller, so it is null. Each SetUp call builds a fresh
    // adapter and editor.
    ui = std::make_unique<IPlugLV2UI>(EffectIdentity(), IgnoreWrite, nullptr, nullptr);
    // The fixture keeps a plain pointer to look at the editor and never deletes it. It is replaced
    // together with ui, so a pointer saved from before a second SetUp must not be used.
    editor = new testhost::ScalingEditor(*ui);
    ui->AttachEditor(editor);
  }
  // The options array of a host offering ui:scaleFactor as a float.
  std::vector<LV2_Options_Option> ScaleOption(const float* scale, LV2_URID type = 0, uint32_t size = sizeof(float)) {
    // Type 0 means the mapped float type; tests pass a type or size only to build an option that
    // should be refused. The option holds the caller's pointer, not a copy, so the scale must
    // outlive the returned array.
    const LV2_URID valueType = type ? type : map.Map(LV2_ATOM__Float);
    return {{LV2_OPTIONS_INSTANCE, 0, map.Map(LV2_UI__scaleFactor), size, valueType, scale},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  }
  // With null options the feature is left out of the list altogether, rather than offered with
  // null data. The list and its features live on this function's stack, so they are there only for
  // the duration of OpenWindow.
  void Open(const std::vector<LV2_Options_Option>* options) {
    void* optionsData = options ? const_cast<LV2_Options_Option*>(options->data()) : nullptr;
    LV2_Feature optionsFeature{LV2_OPTIONS__options, optionsData};
    std::vector<const LV2_Feature*> list{&resizeFeature, map.Feature()};
    if (options) list.push_back(&optionsFeature);
    Features features(list);
    // The tests hold the adapter's lock around their direct calls to OpenWindow, SetOptions and
    // GetOptions.
    IPluginLockGuard hold(ui->Lock());
    ASSERT_NE(ui->OpenWindow(&parent, features.Array()), nullptr);
  }
  uint32_t SetScale(float scale) {
    const std::vector<LV2_Options_Option> options = ScaleOption(&scale);
    IPluginLockGuard hold(ui->Lock());
    return ui->SetOptions(options.data());
  }
  Size EditorSize() const { return {editor->Width(), editor->Height()}; }

  UridMap map;
  std::unique_ptr<IPlugLV2UI> ui;
  testhost::ScalingEditor* editor = nullptr;
  ResizeRecord resized;
  LV2UI_Resize resize{&resized, RecordResize};
  LV2_Feature resizeFeature{LV2_UI__resize, &resize};
  // Only its address is used, as a non-null parent handle; no real window stands behind it.
  int parent = 0;
};

TEST_F(UiScaleTest, TheScaleAtInstantiationOpensTheWindowAtItsSize) {
  for (const testhost::HostScaleCase& c : testhost::kHostScaleCases) {
    SCOPED_TRACE(c.said);
    // The option carries the scale as a float.
    const float said = static_cast<float>(c.said);
    // A new adapter and editor for each case, so that requestedScales counts this case's request
    // alone. The resize record belongs to the fixture and survives SetUp, which is why it is
    // cleared by hand.
    SetUp();
    resized.sizes.clear();
    const std::vector<LV2_Options_Option> options = ScaleOption(&said);
    Open(&options);
    EXPECT_EQ(editor->requestedScales.size(), 1u);
    EXPECT_EQ(resized.sizes, (std::vector<Size>{{c.width, c.height}})) << "the host is told the size once, when the window is open";
  }
}

TEST_F(UiScaleTest, OptionsThatAreNotAFloatScaleAreRefusedAndChangeNothing) {
  const float scale = 2.f;
  const double wide = 2.0;
  // Each array is wrong in one way: the first names an integer type for a float's four bytes, the
  // second gives eight bytes as a float, and the third is a well-formed float under another key.
  // The first two are bad values, the last a bad key.
  const std::vector<LV2_Options_Option> notFloat = ScaleOption(&scale, map.Map(LV2_ATOM__Int));
  const std::vector<LV2_Options_Option> tooWide = ScaleOption(reinterpret_cast<const float*>(&wide), 0, sizeof wide);
  const std::vector<LV2_Options_Option> otherKey{
      {LV2_OPTIONS_INSTANCE, 0, map.Map(LV2_UI__updateRate), sizeof scale, map.Map(LV2_ATOM__Float), &scale},
      {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  // Opened without a scale, so requestedScales is still empty and any request seen below would
  // come from a refused option.
  Open(nullptr);
  IPluginLockGuard hold(ui->Lock());
  EXPECT_EQ(ui->SetOptions(notFloat.data()), uint32_t{LV2_OPTIONS_ERR_BAD_VALUE});
  EXPECT_EQ(ui->SetOptions(tooWide.data()), uint32_t{LV2_OPTIONS_ERR_BAD_VALUE});
  EXPECT_EQ(ui->SetOptions(otherKey.data()), uint32_t{LV2_OPTIONS_ERR_BAD_KEY});
  EXPECT_TRUE(editor->requestedScales.empty());
  EXPECT_EQ(EditorSize(), (Size{736, 512}));
}

TEST_F(UiScaleTest, ALaterScaleResizesTheHostsWindowAndIsAnswered) {
  Open(nullptr);
  EXPECT_EQ(SetScale(1.5f), uint32_t{LV2_OPTIONS_SUCCESS});
  // Setting the same scale again succeeds but asks for no resize: four sizes could have been
  // recorded, counting the opening one, and only three are expected. 736 by 512 times 1.5 is 1104
  // by 768, and times 2 is 1472 by 1024.
  EXPECT_EQ(SetScale(1.5f), uint32_t{LV2_OPTIONS_SUCCESS});
  EXPECT_EQ(SetScale(2.f), uint32_t{LV2_OPTIONS_SUCCESS});
  EXPECT_EQ(resized.sizes, (std::vector<Size>{{736, 512}, {1104, 768}, {1472, 1024}}));

  // A query carries only the key; size, type and value start at zero and are filled in by
  // GetOptions.
  std::vector<LV2_Options_Option> asked{{LV2_OPTIONS_INSTANCE, 0, map.Map(LV2_UI__scaleFactor), 0, 0, nullptr},
                                        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  IPluginLockGuard hold(ui->Lock());
  ASSERT_EQ(ui->GetOptions(asked.data()), uint32_t{LV2_OPTIONS_SUCCESS});
  // Size is asserted before the value pointer is read, so an unanswered query ends the test
  // instead of dereferencing null.
  ASSERT_EQ(asked[0].size, sizeof(float));
  EXPECT_EQ(asked[0].type, map.Map(LV2_ATOM__Float));
  EXPECT_EQ(*static_cast<const float*>(asked[0].value), 2.f);
}

TEST_F(UiScaleTest, TheUsersChoiceIsAskedOfTheHostAndTakenWhenItResizes) {
  Open(nullptr);
  EXPECT_TRUE(editor->Choose(1.5));
  EXPECT_EQ(EditorSize(), (Size{1104, 768}));
  EXPECT_EQ(resized.sizes, (std::vector<Size>{{736, 512}, {1104, 768}})) << "the host resized already: asked once";

  // Any further resize is now refused, so the scale must stay at the 1.5 accepted above.
  resized.answer = 1;
  EXPECT_FALSE(editor->Choose(2.0));
  EXPECT_EQ(editor->Scale(), 1.5) << "a refused resize leaves the editor at its size";
}

TEST_F(UiScaleTest, WithoutTheHostsResizeTheUsersChoiceIsRefused) {
  // The list has URID mapping but no ui:resize, which Open would always add, so the window is
  // opened by hand here.
  Features features({map.Feature()});
  {
    // The inner block releases the lock before Choose is called and before SetScale takes it for
    // itself.
    IPluginLockGuard hold(ui->Lock());
    ASSERT_NE(ui->OpenWindow(&parent, features.Array()), nullptr);
  }
  EXPECT_FALSE(editor->Choose(2.0));
  EXPECT_EQ(editor->Scale(), 1.0);
  EXPECT_EQ(SetScale(2.f), uint32_t{LV2_OPTIONS_SUCCESS}) << "the host's own scale is taken all the same";
  EXPECT_EQ(EditorSize(), (Size{1472, 1024}));
}

}  // namespace
}  // namespace lv2test
