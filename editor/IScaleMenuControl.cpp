/*
 * Shows the editor's content scale as text and offers the supported scales in a menu on a left
 * press. HandlePress hands the editor a menu built in kContentScales order, and HandleMenuChoice
 * uses the chosen index in that same table. Render and NeedsRedraw both go through
 * FollowHostScale, so the greyed state matches the host's hold before either goes on.
 */
#include "editor/IScaleMenuControl.h"

#include <utility>

#include "editor/IBlendMode.h"
#include "editor/IContentScale.h"
#include "editor/IGraphics.h"

namespace {

// Parallel to kContentScales: entry k names scale k, so the two tables must keep the same order.
constexpr const char* kScaleTexts[kContentScaleCount] = {"100%", "150%", "200%"};

IChoiceMenu ScaleMenu(double current) {
  IChoiceMenu menu;
  for (int k = 0; k < kContentScaleCount; ++k) {
    IChoiceItem item;
    item.text = kScaleTexts[k];
    // An exact comparison: a current scale equal to no table entry leaves every item unticked.
    if (kContentScales[k] == current) item.flags = IChoiceItem::kTicked;
    menu.items.push_back(std::move(item));
  }
  return menu;
}

}  // namespace

const char* ScaleMenuText(double scale) noexcept { return kScaleTexts[ContentScaleIndex(scale)]; }

IScaleMenuControl::IScaleMenuControl(IPlugBase* plugin, const IRectangle& rectangle, const IRectangle& textBox)
    : IControl(plugin, rectangle, -1, IBlendMode::kAlphaCopy, 1.0f), mTextBox(textBox) {}

bool IScaleMenuControl::Render(IGraphics& editor) {
  // A host's scale that came since the last tick greys the menu in this very drawing.
  FollowHostScale(editor);
  // Greyed, the text fades as a greyed control's bitmap does.
  IColour colour = kPlateTextColour;
  if (Greyed()) colour.alpha = static_cast<int32_t>(colour.alpha * Blend().opacity);
  return editor.DrawText(ScaleMenuText(editor.ContentScale()), mTextBox, colour, ITextStyle::kLeft);
}

void IScaleMenuControl::HandlePress(int, int, const IMouseKeys& keys) {
  IGraphics* editor = Editor();
  // Asks the editor directly, since the greyed state is only as fresh as the last FollowHostScale.
  if (!keys.left || !editor || editor->HostScaleHolds()) return;
  editor->AskForChoice(*this, ScaleMenu(editor->ContentScale()), Rectangle());
}

void IScaleMenuControl::HandleMenuChoice(int index) {
  // An index outside the table requests nothing.
  if (Editor() && index >= 0 && index < kContentScaleCount) Editor()->RequestContentScale(kContentScales[index]);
  MarkChanged(false);
}

bool IScaleMenuControl::NeedsRedraw() {
  if (Editor()) FollowHostScale(*Editor());
  return IControl::NeedsRedraw();
}

void IScaleMenuControl::FollowHostScale(const IGraphics& editor) {
  if (Greyed() != editor.HostScaleHolds()) SetGreyed(editor.HostScaleHolds());
}
