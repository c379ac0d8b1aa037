#include "editor/IProgramMenuControl.h"

#include <utility>

#include "core/IPlugBase.h"
#include "core/IPluginLock.h"
#include "editor/IBlendMode.h"
#include "editor/IGraphics.h"

namespace {

IChoiceMenu ProgramMenu(const IPlugBase& plugin) {
  IChoiceMenu menu;
  menu.numbering = 3;
  for (int i = 0; i < plugin.PresetCount(); ++i) {
    IChoiceItem item;
    item.text = plugin.PresetName(i);
    if (i == plugin.CurrentPresetIndex()) item.flags = IChoiceItem::kTicked;
    menu.items.push_back(std::move(item));
  }
  IChoiceItem divider;
  divider.flags = IChoiceItem::kDivider;
  menu.items.push_back(std::move(divider));
  IChoiceItem store;
  store.text = "Store the settings in this program";
  menu.items.push_back(std::move(store));
  return menu;
}

}  // namespace

IProgramMenuControl::IProgramMenuControl(IPlugBase* plugin, const IRectangle& rectangle, const IRectangle& textBox)
    : IControl(plugin, rectangle, -1, IBlendMode::kAlphaCopy, 1.0f), mTextBox(textBox) {}

bool IProgramMenuControl::Render(IGraphics& editor) {
  if (!Plugin()) return false;
  {
    IPluginLockGuard hold(Plugin()->Lock());
    mDrawnIndex = Plugin()->CurrentPresetIndex();
    mDrawnName = Plugin()->PresetName(mDrawnIndex);
  }
  return editor.DrawText(mDrawnName, mTextBox, kTextColour, ITextStyle::kLeft);
}

void IProgramMenuControl::HandlePress(int, int, const IMouseKeys& keys) {
  if (!keys.left || !Plugin() || !Editor()) return;
  IChoiceMenu menu;
  {
    IPluginLockGuard hold(Plugin()->Lock());
    menu = ProgramMenu(*Plugin());
  }
  Editor()->AskForChoice(*this, std::move(menu), Rectangle());
}

void IProgramMenuControl::HandleMenuChoice(int index) {
  if (!Plugin()) return;
  IPluginLockGuard hold(Plugin()->Lock());
  const int programs = Plugin()->PresetCount();
  if (index < programs) {
    // Every value may change at once: the host is asked to read them all again.
    if (Plugin()->LoadPreset(index)) Plugin()->RequestDisplayUpdate();
  } else if (index == programs + kStoreItemOffset) {
    Plugin()->ModifyCurrentPreset("");
  }
  MarkChanged(false);
}

bool IProgramMenuControl::NeedsRedraw() {
  if (IControl::NeedsRedraw()) return true;
  if (!Plugin()) return false;
  IPluginLockGuard hold(Plugin()->Lock());
  const int index = Plugin()->CurrentPresetIndex();
  return index != mDrawnIndex || mDrawnName != Plugin()->PresetName(index);
}
