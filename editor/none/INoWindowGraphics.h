#pragma once

#include "editor/IGraphics.h"

/// The editor of a build whose window layer opens no window (TAVRO_WINDOW_LAYER=none). The editor
/// itself is complete: its controls follow the parameters, the effect greys them, and they draw
/// into the back buffer. What needs a window answers honestly that there is none: no window opens,
/// nothing is presented, no prompt is shown. The adapter therefore announces no editor to the host.
class INoWindowGraphics final : public IGraphics {
public:
  using IGraphics::IGraphics;

  bool OpensWindows() const override { return false; }
  /// No window to copy to: nothing is presented.
  bool PresentRegion(const IRectangle& region) override;
  void CancelTextEntry() override;
  int ShowAlert(const char* text, const char* caption, int kind) override;
  /// No menu can be shown: nothing is chosen.
  IChoiceMenu* RunPopupMenu(IChoiceMenu& menu, const IRectangle& rectangle) override;
  void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rectangle,
                     const char* initialText, IParameter* parameter) override;
  void HostFolder(std::string& folder) override;
  void ModuleFolder(std::string& folder) override;
  void DesktopFolder(std::string& folder) override;
  void AppDataFolder(std::string& folder, bool shared) override;
  void PresetFolder(std::string& folder) override;
  void ChooseFile(std::string& fileName, int action, std::string& folder, const char* extensions) override;
  bool ChooseColour(IColour& colour, const char* prompt) override;
  bool OpenWebPage(const char* address, const char* caption, const char* confirmation,
                   const char* error) override;
  /// Null: this build opens no window.
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  void* NativeWindow() override;
  bool ReadClipboardText(std::string& text) override;
};
