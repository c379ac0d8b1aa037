// The X11 layer's popup menu: the selectors' choices shown as their own caption frames.

#include <poll.h>

#include <vector>

#include "core/IParameter.h"
#include "editor/IBitmapControl.h"
#include "editor/x11/IGraphicsX11.h"

namespace {

using Clock = std::chrono::steady_clock;

// The selector whose choices a menu lists: the bitmap control that prompts with its own rectangle
// (a control asks with its rectangle for a parameter that has display texts), the topmost if several.
const IBitmapControl* PromptingSelector(const IGraphics& editor, const IRectangle& rectangle) {
  for (int i = editor.ControlCount() - 1; i >= 0; --i) {
    const auto* selector = dynamic_cast<const IBitmapControl*>(editor.Control(i));
    if (selector && selector->Rectangle() == rectangle && selector->BoundParameter()) return selector;
  }
  return nullptr;
}

// The frame the selector shows for the display text at `position` of its parameter: the caption of
// that choice. None when the item is not that text (a menu of another making).
IMenuItemPicture CaptionOf(const IBitmapControl* selector, int position, const IChoiceItem& item) {
  IMenuItemPicture picture{nullptr, {0, 0, 0, 0}, (item.flags & IChoiceItem::kTicked) != 0,
                           !(item.flags & (IChoiceItem::kGreyed | IChoiceItem::kHeading)) && !item.submenu,
                           (item.flags & IChoiceItem::kDivider) != 0};
  if (!selector || picture.divider) return picture;
  const IBitmapStrip& strip = selector->Strip();
  const IParameter* parameter = selector->BoundParameter();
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

IChoiceMenu* IGraphicsX11::RunPopupMenu(IChoiceMenu& menu, const IRectangle& rectangle) {
  ForgetCapture();
  if (!mWindow || menu.items.empty()) return nullptr;
  const IBitmapControl* selector = PromptingSelector(*this, rectangle);
  std::vector<IMenuItemPicture> items;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    items.push_back(CaptionOf(selector, static_cast<int>(i), menu.items[i]));
  }
  const IMenuPicture picture(std::move(items));

  IX11Connection::Trap trap(*mConnection);
  int originX = 0;
  int originY = 0;
  if (!RootOrigin(&originX, &originY)) return nullptr;
  // The menu opens below the rectangle, its top-left corner at the rectangle's bottom-left one.
  std::unique_ptr<IX11PopupMenu> shown =
      IX11PopupMenu::Open(*mConnection, picture, originX + rectangle.left, originY + rectangle.bottom,
                          mWindow->PictureVisual(), mWindow->ColourMap());
  if (!shown) return nullptr;
  mMenuRan = true;
  const int chosen = RunMenuLoop(*shown);
  if (mReleaseDuringMenu.button == 0) mReleaseDuringMenu = shown->LastRelease();
  // No release yet: the press's button is still down, and the editor takes the pointer back so
  // that the release comes here, wherever the pointer is then.
  if (mReleaseDuringMenu.button == 0 && !mWindow->Destroyed() && !mConnection->Broken()) {
    shown->HandPointerTo(mWindow->Id(), kPressGrabEvents);
    mReleaseDuringMenu = shown->LastRelease();
    if (mReleaseDuringMenu.button != 0) XUngrabPointer(mConnection->Handle(), CurrentTime);
  }
  shown.reset();
  // The clicks in the menu were not the editor's: the next press starts a new series.
  mClicks.Forget();
  // The area under the menu, and everything else, is painted again.
  mExposed = IRectangle{0, 0, Width(), Height()};
  if (chosen < 0) return nullptr;
  menu.chosenIndex = chosen;
  return &menu;
}

// Modal: the menu's events until it closes, the editor's exposures and redraw ticks meanwhile.
int IGraphicsX11::RunMenuLoop(IX11PopupMenu& menu) {
  Display* display = mConnection->Handle();
  const auto period = std::chrono::milliseconds(1000 / (FrameRate() > 0 ? FrameRate() : 1));
  XEvent event;
  while (!menu.Closed()) {
    while (!menu.Closed() && XPending(display)) {
      XNextEvent(display, &event);
      if (!menu.HandleEvent(event)) ServeEventDuringMenu(menu, event);
    }
    if (mConnection->Broken() || mWindow->Destroyed()) menu.Cancel();
    if (menu.Closed()) break;
    ServeRedraw(TickDue());
    XFlush(display);
    pollfd readable{ConnectionNumber(display), POLLIN, 0};
    poll(&readable, 1, static_cast<int>(period.count()));
  }
  return menu.Chosen();
}

void IGraphicsX11::ServeEventDuringMenu(IX11PopupMenu& menu, const XEvent& event) {
  if (event.xany.window != mWindow->Id()) return;
  if (event.type == Expose) NoteExposure(event.xexpose);
  // A quick click's release can reach the editor before the menu holds the pointer.
  if (event.type == ButtonRelease && event.xbutton.button <= Button3) {
    mReleaseDuringMenu = IX11PopupMenu::Release{event.xbutton.button, event.xbutton.x_root, event.xbutton.y_root,
                                                event.xbutton.state};
  }
  if (event.type == DestroyNotify) {
    mWindow->MarkDestroyed();
    menu.Cancel();
  }
}
