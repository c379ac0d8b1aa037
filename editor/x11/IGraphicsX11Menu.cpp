// The X11 layer's popup menu: the choices written with the editor's glyph atlas, open across the
// ticks that serve the editor's window.

#include <utility>
#include <vector>

#include "editor/x11/IGraphicsX11.h"

namespace {

IMenuItemPicture LineOf(const IChoiceMenu& menu, size_t position) {
  const IChoiceItem& item = menu.items[position];
  return {ChoiceLabel(menu, position), (item.flags & IChoiceItem::kTicked) != 0,
          !(item.flags & (IChoiceItem::kGreyed | IChoiceItem::kHeading)) && !item.submenu,
          (item.flags & IChoiceItem::kDivider) != 0};
}

}  // namespace

bool IGraphicsX11::OpenPopupMenu(IControl&, IChoiceMenu& menu, const IRectangle& rectangle) {
  if (!WindowUsable() || mMenu || menu.items.empty()) return false;
  std::vector<IMenuItemPicture> items;
  for (size_t i = 0; i < menu.items.size(); ++i) items.push_back(LineOf(menu, i));

  IX11Connection::Trap trap(*mConnection);
  int originX = 0;
  int originY = 0;
  if (!RootOrigin(&originX, &originY)) return false;
  // The menu opens below the rectangle, its top-left corner at the rectangle's bottom-left one,
  // drawn at the editor's scale so that its text is the size of the editor's.
  mMenu = IX11PopupMenu::Open(*mConnection, IMenuPicture(std::move(items), Glyphs(), ContentScale()),
                              originX + rectangle.left, originY + rectangle.bottom, mWindow->PictureVisual(),
                              mWindow->ColourMap());
  if (!mMenu) return false;
  mMenuChoices = &menu;
  return true;
}

// The menu takes its own events. Of the editor's, exposures are noted for the repaint after it, a
// release is that of the press that opened the menu (which the core drops), and the window's end
// closes the menu with it; presses and moves are the menu's to have, as if it held the pointer.
void IGraphicsX11::ServeEventDuringMenu(const XEvent& event) {
  if (mMenu->HandleEvent(event)) {
    if (mMenu->Closed()) EndMenu();
    return;
  }
  if (event.xany.window != mWindow->Id()) return;
  switch (event.type) {
    case Expose: NoteExposure(event.xexpose); break;
    case ButtonRelease: ReleaseButton(event.xbutton); break;
    case DestroyNotify: mWindow->MarkDestroyed(); break;
    default: break;
  }
}

void IGraphicsX11::ServeMenu() {
  mMenu->Serve();
  if (mMenu->Closed()) EndMenu();
}

// The menu closed by itself: a choice, Escape, a click outside, or no pointer to be had.
void IGraphicsX11::EndMenu() {
  const int chosen = mMenu->Chosen();
  mMenu.reset();
  // The clicks in the menu were not the editor's: the next press starts a new series.
  mClicks.Forget();
  // The area under the menu, and everything else, is painted again.
  mExposed = IRectangle{0, 0, Width(), Height()};
  ReportMenuClosed(chosen);
}

void IGraphicsX11::ReportMenuClosed(int chosen) {
  IChoiceMenu* choices = std::exchange(mMenuChoices, nullptr);
  // The core may have dropped its record (the plugin is going): nothing is written into it then.
  if (!choices || !PopupMenuOpen()) return;
  if (chosen < 0) {
    PopupMenuClosed(nullptr);
    return;
  }
  choices->chosenIndex = chosen;
  PopupMenuClosed(choices);
}
