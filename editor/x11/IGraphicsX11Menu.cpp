// The X11 layer's popup menu: the selectors' choices shown as their own caption frames, open across
// the ticks that serve the editor's window.

#include <utility>
#include <vector>

#include "core/IParameter.h"
#include "editor/IBitmapControl.h"
#include "editor/x11/IGraphicsX11.h"

namespace {

// The frame the selector shows for the display text at `position` of its parameter: the caption of
// that choice. None when the owner is no bound bitmap control, or the item is not that text (a
// menu of another making).
IMenuItemPicture CaptionOf(const IBitmapControl* selector, int position, const IChoiceItem& item) {
  IMenuItemPicture picture{nullptr, {0, 0, 0, 0}, (item.flags & IChoiceItem::kTicked) != 0,
                           !(item.flags & (IChoiceItem::kGreyed | IChoiceItem::kHeading)) && !item.submenu,
                           (item.flags & IChoiceItem::kDivider) != 0};
  const IParameter* parameter = selector ? selector->BoundParameter() : nullptr;
  if (!parameter || picture.divider) return picture;
  const IBitmapStrip& strip = selector->Strip();
  const IDisplayText* text = position < parameter->ValueTextCount() ? parameter->ValueText(position) : nullptr;
  if (!text || item.text != text->text) return picture;
  const int offset = FrameOffset(strip, NearestFrame(strip.frameCount, parameter->Normalise(text->value)));
  picture.image = strip.image;
  picture.source = strip.framesSideBySide
                       ? IPixelRect{offset, 0, offset + strip.FrameWidth(), strip.FrameHeight()}
                       : IPixelRect{0, offset, strip.FrameWidth(), offset + strip.FrameHeight()};
  return picture;
}

}  // namespace

bool IGraphicsX11::OpenPopupMenu(IControl& owner, IChoiceMenu& menu, const IRectangle& rectangle) {
  if (!WindowUsable() || mMenu || menu.items.empty()) return false;
  const auto* selector = dynamic_cast<const IBitmapControl*>(&owner);
  std::vector<IMenuItemPicture> items;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    items.push_back(CaptionOf(selector, static_cast<int>(i), menu.items[i]));
  }

  IX11Connection::Trap trap(*mConnection);
  int originX = 0;
  int originY = 0;
  if (!RootOrigin(&originX, &originY)) return false;
  // The menu opens below the rectangle, its top-left corner at the rectangle's bottom-left one.
  mMenu = IX11PopupMenu::Open(*mConnection, IMenuPicture(std::move(items)), originX + rectangle.left,
                              originY + rectangle.bottom, mWindow->PictureVisual(), mWindow->ColourMap());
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
