#pragma once
// A window layer for the editor's tests: no window, but every request a real layer answers is
// recorded, menus answer a choice set beforehand, and presenting succeeds. The tests' programs link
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
  };
  struct TextEntry {
    IControl* control;
    IRectangle rectangle;
    std::string initialText;
    IParameter* parameter;
  };

  /// The position RunPopupMenu chooses; -1 closes the menu without a choice.
  int menuChoice = -1;
  /// When set, LoadPlatformBitmap asks it instead of decoding the stored image.
  std::function<std::unique_ptr<IRasterBitmap>(int resourceId)> loader;

  std::vector<ShownMenu> menus;
  std::vector<TextEntry> entries;
  std::vector<IRectangle> presented;

  bool OpensWindows() const override { return true; }
  bool PresentRegion(const IRectangle& region) override;
  void CancelTextEntry() override {}
  int ShowAlert(const char*, const char*, int) override { return 0; }
  IChoiceMenu* RunPopupMenu(IChoiceMenu& menu, const IRectangle& rectangle) override;
  void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rectangle,
                     const char* initialText, IParameter* parameter) override;
  void HostFolder(std::string& folder) override { folder.clear(); }
  void ModuleFolder(std::string& folder) override { folder.clear(); }
  void DesktopFolder(std::string& folder) override { folder.clear(); }
  void AppDataFolder(std::string& folder, bool) override { folder.clear(); }
  void PresetFolder(std::string& folder) override { folder.clear(); }
  void ChooseFile(std::string& fileName, int, std::string&, const char*) override { fileName.clear(); }
  bool ChooseColour(IColour&, const char*) override { return false; }
  bool OpenWebPage(const char*, const char*, const char*, const char*) override { return false; }
  /// Marks every control changed, as a window layer does, and gives a window of its own.
  void* OpenEditorWindow(void* parentWindow) override;
  /// Frees the surfaces, as a window layer does when its window goes.
  void CloseEditorWindow() override;
  void* NativeWindow() override { return mOpen ? &mWindow : nullptr; }
  bool ReadClipboardText(std::string& text) override {
    text.clear();
    return false;
  }
  std::unique_ptr<IRasterBitmap> LoadPlatformBitmap(int resourceId, const char* path) override;

private:
  bool mOpen = false;
  int mWindow = 0;
};
