/*
 * Implements the window-dependent operations of IGraphics as immediate answers that nothing
 * happened: null, false, 0 or an emptied text. These are the results a caller already handles when
 * a user cancels or a window is closed, so no special case is needed.
 */
#include "editor/none/INoWindowGraphics.h"

#include "editor/IPlatformEditor.h"

std::unique_ptr<IGraphics> CreatePlatformEditor(IPlugBase& plugin, int width, int height, int frameRate) {
  return std::make_unique<INoWindowGraphics>(plugin, width, height, frameRate);
}

bool INoWindowGraphics::PresentRegion(const IRectangle&) { return false; }

void INoWindowGraphics::CancelTextEntry() {}

int INoWindowGraphics::ShowAlert(const char*, const char*, int) { return 0; }

// Null is also the answer for a menu closed without a choice.
IChoiceMenu* INoWindowGraphics::RunPopupMenu(IChoiceMenu&, const IRectangle&) { return nullptr; }

void INoWindowGraphics::OpenTextEntry(IControl*, const ITextStyle&, const IRectangle&, const char*, IParameter*) {}

// Without a window layer there is no folder, file or colour chooser: every answer is empty.
void INoWindowGraphics::HostFolder(std::string& folder) { folder.clear(); }

void INoWindowGraphics::ModuleFolder(std::string& folder) { folder.clear(); }

void INoWindowGraphics::DesktopFolder(std::string& folder) { folder.clear(); }

void INoWindowGraphics::AppDataFolder(std::string& folder, bool) { folder.clear(); }

void INoWindowGraphics::PresetFolder(std::string& folder) { folder.clear(); }

// Only the file name is emptied, as on a cancel; the folder keeps its text.
void INoWindowGraphics::ChooseFile(std::string& fileName, int, std::string&, const char*) { fileName.clear(); }

bool INoWindowGraphics::ChooseColour(IColour&, const char*) { return false; }

bool INoWindowGraphics::OpenWebPage(const char*, const char*, const char*, const char*) { return false; }

void* INoWindowGraphics::OpenEditorWindow(void*) { return nullptr; }

void INoWindowGraphics::CloseEditorWindow() {}

// Always null, which is what makes HasWindow report no window.
void* INoWindowGraphics::NativeWindow() { return nullptr; }

bool INoWindowGraphics::ReadClipboardText(std::string& text) {
  // Clearing keeps the caller's earlier text from passing as clipboard content.
  text.clear();
  return false;
}
