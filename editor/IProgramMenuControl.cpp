#include "editor/IProgramMenuControl.h"

#include <utility>

#include "core/IPlugBase.h"
#include "core/IPluginLock.h"
#include "core/IPresetSlot.h"
#include "editor/IBlendMode.h"
#include "editor/IGraphics.h"
#include "editor/ITextEntryRules.h"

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
  IChoiceItem rename;
  rename.text = "Rename this program";
  menu.items.push_back(std::move(rename));
  return menu;
}

// A name the slot can hold and every host can show: free text by the entry rules (printable
// ASCII), not empty, not only spaces.
bool UsableName(const char* name) {
  if (!name) return false;
  bool visible = false;
  for (const char* c = name; *c; ++c) {
    if (!ITextEntryRules::Takes(nullptr, static_cast<unsigned char>(*c))) return false;
    visible = visible || *c != ' ';
  }
  return visible;
}

}  // namespace

IProgramMenuControl::IProgramMenuControl(IPlugBase* plugin, const IRectangle& rectangle, const IRectangle& textBox)
    : IControl(plugin, rectangle, -1, IBlendMode::kAlphaCopy, 1.0f), mTextBox(textBox) {
  SetTextEntryLength(IPresetSlot::kNameSize - 1);
}

bool IProgramMenuControl::Render(IGraphics& editor) {
  if (!Plugin()) return false;
  {
    IPluginLockGuard hold(Plugin()->Lock());
    mDrawnIndex = Plugin()->CurrentPresetIndex();
    mDrawnName = Plugin()->PresetName(mDrawnIndex);
  }
  return editor.DrawText(mDrawnName, mTextBox, kPlateTextColour, ITextStyle::kLeft);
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
  const int programs = Plugin()->PresetCount();
  if (index == programs + kRenameItemOffset) {
    // The entry is the window layer's, opened without the lock: the host goes on meanwhile.
    if (Editor()) Editor()->OpenTextEntry(this, TextStyle(), mTextBox, CurrentName().c_str(), nullptr);
    return;
  }
  IPluginLockGuard hold(Plugin()->Lock());
  if (index < programs) {
    // Every value may change at once: the host is asked to read them all again.
    if (Plugin()->LoadPreset(index)) Plugin()->RequestDisplayUpdate();
  } else if (index == programs + kStoreItemOffset) {
    Plugin()->ModifyCurrentPreset("");
  }
  MarkChanged(false);
}

bool IProgramMenuControl::ApplyEnteredText(const char* text) {
  if (!Plugin() || !UsableName(text)) return false;
  {
    IPluginLockGuard hold(Plugin()->Lock());
    // Only the name changes: the settings the slot holds stay until the user stores others.
    if (!Plugin()->RenamePreset(Plugin()->CurrentPresetIndex(), text)) return false;
    Plugin()->PresetListChanged();
    // A VST 2 host reads the programs' names again when asked to update its display.
    Plugin()->RequestDisplayUpdate();
  }
  MarkChanged(false);
  return true;
}

std::string IProgramMenuControl::CurrentName() const {
  IPluginLockGuard hold(Plugin()->Lock());
  return Plugin()->PresetName(Plugin()->CurrentPresetIndex());
}

bool IProgramMenuControl::NeedsRedraw() {
  if (IControl::NeedsRedraw()) return true;
  if (!Plugin()) return false;
  IPluginLockGuard hold(Plugin()->Lock());
  const int index = Plugin()->CurrentPresetIndex();
  return index != mDrawnIndex || mDrawnName != Plugin()->PresetName(index);
}
