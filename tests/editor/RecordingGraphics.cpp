/*
 * Plays the window's part by appending each request to a public vector the test reads back. A
 * menu's answer comes from menuChoice: OpenPopupMenu keeps the menu in mShownMenu, and CloseMenu
 * passes the result to PopupMenuClosed, within the same call unless menusStayOpen is set.
 */
#include "RecordingGraphics.h"

#include <utility>

bool RecordingGraphics::PresentRegion(const IRectangle& region) {
  presented.push_back(region);
  return true;
}

bool RecordingGraphics::OpenPopupMenu(IControl& owner, IChoiceMenu& menu, const IRectangle& rectangle) {
  ShownMenu shown{{}, {}, rectangle, &owner};
  for (const IChoiceItem& item : menu.items) {
    shown.texts.push_back(item.text);
    shown.flags.push_back(item.flags);
  }
  menus.push_back(shown);
  mShownMenu = &menu;
  if (!menusStayOpen) CloseMenu();
  return true;
}

void RecordingGraphics::CloseMenu() {
  // Cleared before the callback runs, so closing again from inside it, or a second time later,
  // does nothing.
  IChoiceMenu* menu = std::exchange(mShownMenu, nullptr);
  if (!menu) return;
  if (menuChoice < 0) {
    PopupMenuClosed(nullptr);
    return;
  }
  menu->chosenIndex = menuChoice;
  PopupMenuClosed(menu);
}

void RecordingGraphics::OpenTextEntry(IControl* control, const ITextStyle&, const IRectangle& rectangle,
                                      const char* initialText, IParameter* parameter) {
  entries.push_back({control, rectangle, initialText ? initialText : "", parameter});
}

bool RecordingGraphics::ConfirmEntry(const char* text) {
  if (entries.empty()) return false;
  const TextEntry& entry = entries.back();
  return entry.control->ApplyTypedText(entry.parameter, text);
}

void RecordingGraphics::CloseEditorWindow() {
  mOpen = false;
  FreeSurfaces();
  if (!mShownMenu) return;
  // The choice is set aside so that CloseMenu takes its no-choice path, then put back for the next
  // menu.
  const int choice = std::exchange(menuChoice, -1);
  CloseMenu();
  menuChoice = choice;
}

void* RecordingGraphics::OpenEditorWindow(void*) {
  // Taken before the marking below, so the marks land on the controls as laid out at that scale.
  TakeRememberedScale();
  mOpen = true;
  for (int i = 0; i < ControlCount(); ++i) Control(i)->MarkChanged(false);
  return &mWindow;
}

std::unique_ptr<IRasterBitmap> RecordingGraphics::LoadPlatformBitmap(int resourceId, const char* path) {
  if (loader) return loader(resourceId);
  return IGraphics::LoadPlatformBitmap(resourceId, path);
}
