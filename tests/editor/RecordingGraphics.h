#pragma once
// A window layer for the editor's tests: no window, but every request a real layer answers is
// recorded, menus answer a choice set beforehand (at once, as a modal menu does, or when the test
// closes them, as a menu that stays open does), and presenting succeeds. The tests' programs link
// it in place of the build's window layer (RecordingWindowLayer.cpp), so the effect builds its
// editor with it.

#include <functional>
#include <string>
#include <vector>

#include "editor/IGraphics.h"

class RecordingGraphics final : public IGraphics {
public:
  using IGraphics::IGraphics;

  struct ShownMenu {
    std::vector<std::string> texts;
    std::vector<int32_t> flags;
    IRectangle rectangle;
    IControl* owner;
  };
  struct TextEntry {
    IControl* control;
    IRectangle rectangle;
    std::string initialText;
    IParameter* parameter;
  };

  /// The position a menu chooses; -1 closes the menu without a choice.
  int menuChoice = -1;
  /// Menus stay open when they open, until CloseMenu.
  bool menusStayOpen = false;
  /// When set, LoadPlatformBitmap asks it instead of decoding the stored image.
  std::function<std::unique_ptr<IRasterBitmap>(int resourceId)> loader;

  std::vector<ShownMenu> menus;
  std::vector<TextEntry> entries;
  std::vector<IRectangle> presented;

  bool OpensWindows() const override { return true; }
  bool PresentRegion(const IRectangle& region) override;
  void CancelTextEntry() override {}
  bool OpenPopupMenu(IControl& owner, IChoiceMenu& menu, const IRectangle& rectangle) override;
  void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rectangle,
                     const char* initialText, IParameter* parameter) override;
  /// Marks every control changed, as a window layer does, and gives a window of its own.
  void* OpenEditorWindow(void* parentWindow) override;
  /// An open menu closes without a choice, and the surfaces are freed, as a real layer does when
  /// its window goes.
  void CloseEditorWindow() override;
  void* NativeWindow() override { return mOpen ? &mWindow : nullptr; }
  std::unique_ptr<IRasterBitmap> LoadPlatformBitmap(int resourceId, const char* path) override;

  /// Closes the menu that stayed open with menuChoice, as a later tick of a real layer does.
  void CloseMenu();
  /// Confirms the last entry opened with `text`, as a layer does on Enter: what the entry's control
  /// answers (false: the text was refused and the entry would stay open).
  bool ConfirmEntry(const char* text);

private:
  bool mOpen = false;
  int mWindow = 0;
  IChoiceMenu* mShownMenu = nullptr;
};
