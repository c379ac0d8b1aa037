#include "RecordingGraphics.h"

bool RecordingGraphics::PresentRegion(const IRectangle& region) {
  presented.push_back(region);
  return true;
}

IChoiceMenu* RecordingGraphics::RunPopupMenu(IChoiceMenu& menu, const IRectangle& rectangle) {
  ShownMenu shown{{}, {}, rectangle};
  for (const IChoiceItem& item : menu.items) {
    shown.texts.push_back(item.text);
    shown.flags.push_back(item.flags);
  }
  menus.push_back(shown);
  if (menuChoice < 0) return nullptr;
  menu.chosenIndex = menuChoice;
  return &menu;
}

void RecordingGraphics::OpenTextEntry(IControl* control, const ITextStyle&, const IRectangle& rectangle,
                                      const char* initialText, IParameter* parameter) {
  entries.push_back({control, rectangle, initialText ? initialText : "", parameter});
}

void* RecordingGraphics::OpenEditorWindow(void*) {
  mOpen = true;
  for (int i = 0; i < ControlCount(); ++i) Control(i)->MarkChanged(false);
  return &mWindow;
}

void RecordingGraphics::CloseEditorWindow() {
  mOpen = false;
  FreeSurfaces();
}

std::unique_ptr<IRasterBitmap> RecordingGraphics::LoadPlatformBitmap(int resourceId, const char* path) {
  if (loader) return loader(resourceId);
  return IGraphics::LoadPlatformBitmap(resourceId, path);
}
