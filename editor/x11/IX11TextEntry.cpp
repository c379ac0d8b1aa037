/*
 * Runs one editing session on a line of text inside an X11 window. Open builds the entry, notes
 * who holds the focus and takes the keyboard; HandleKey then translates each key press, and Edit
 * applies it to mLine or reports Enter and Escape for the caller to act on. Refuse marks the text
 * as rejected until a later key is edited in. GiveBackKeyboard uses the event mask and focus saved
 * at the opening to undo what Open changed.
 */
#include "editor/x11/IX11TextEntry.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <new>
#include <string_view>

#include "editor/IControl.h"
#include "editor/ITextEntryRules.h"

namespace {

// Bytes XLookupString may give for one key: a printable character is one.
constexpr int kTypedBytes = 16;

}  // namespace

std::unique_ptr<IX11TextEntry> IX11TextEntry::Open(IX11Connection& connection, Window window, long eventMask,
                                                   IControl& control, IParameter* parameter,
                                                   const IRectangle& rectangle, const char* initialText) noexcept {
  std::unique_ptr<IX11TextEntry> entry(
      new (std::nothrow) IX11TextEntry(connection, window, eventMask, control, parameter, rectangle, initialText));
  if (!entry) return nullptr;
  Display* display = connection.Handle();
  // Must come before XSetInputFocus: read afterwards, it would name this window, and
  // GiveBackKeyboard would have nowhere to return the focus.
  XGetInputFocus(display, &entry->mPreviousFocus, &entry->mPreviousRevert);
  // XSelectInput replaces this client's whole mask for the window, so the window's own events are
  // included again.
  XSelectInput(display, window, eventMask | KeyPressMask | FocusChangeMask);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  return entry;
}

IX11TextEntry::IX11TextEntry(IX11Connection& connection, Window window, long eventMask, IControl& control,
                             IParameter* parameter, const IRectangle& rectangle, const char* initialText) noexcept
    : mConnection(connection),
      mWindow(window),
      mEventMask(eventMask),
      mOwner(control),
      mParameter(parameter),
      mRectangle(rectangle),
      mLine(parameter, initialText ? initialText : "", control.TextEntryLength()) {}

void IX11TextEntry::GiveBackKeyboard() noexcept {
  Display* display = mConnection.Handle();
  XSelectInput(display, mWindow, mEventMask);
  Window focus = None;
  int revert = RevertToParent;
  XGetInputFocus(display, &focus, &revert);
  // The second test covers a window that already had the focus at the opening: nothing to give
  // back.
  if (focus == mWindow && mPreviousFocus != mWindow) {
    XSetInputFocus(display, mPreviousFocus, mPreviousRevert, CurrentTime);
  }
}

IX11TextEntry::KeyResult IX11TextEntry::HandleKey(XKeyEvent key) noexcept {
  char typed[kTypedBytes] = {};
  KeySym symbol = NoSymbol;
  const int count = XLookupString(&key, typed, sizeof typed, &symbol, nullptr);
  // Edit turns the count into a size_t, where a negative one would become a huge length.
  return Edit(symbol, typed, count < 0 ? 0 : count);
}

IX11TextEntry::KeyResult IX11TextEntry::Edit(KeySym symbol, const char* typed, int count) noexcept {
  switch (symbol) {
    case XK_Return:
    case XK_KP_Enter: return KeyResult::Confirmed;
    case XK_Escape: return KeyResult::Cancelled;
    case XK_BackSpace: mLine.Backspace(); break;
    case XK_Left:
    case XK_KP_Left: mLine.MoveLeft(); break;
    case XK_Right:
    case XK_KP_Right: mLine.MoveRight(); break;
    case XK_Home:
    case XK_KP_Home: mLine.MoveHome(); break;
    case XK_End:
    case XK_KP_End: mLine.MoveEnd(); break;
    default:
      // Modifiers alone, function keys and the like type nothing; a refused character types
      // nothing either, and the entry stays as it was.
      if (count == 0) return KeyResult::Ignored;
      // XLookupString does not terminate its bytes, so the count sets the length.
      mLine.Type(std::string_view(typed, static_cast<std::size_t>(count)));
      break;
  }
  // Reached by cursor moves too: after Refuse, Left clears the note, while Shift alone (count 0)
  // returned above and leaves it.
  mRefused = false;
  return KeyResult::Edited;
}

void IX11TextEntry::Refuse() noexcept {
  mLine.SelectAll();
  mRefused = true;
}

// Includes the note's box whether or not the note shows, so the area stays the same when mRefused
// changes.
IRectangle IX11TextEntry::Area() const noexcept { return Union(mRectangle, ITextEntryRules::NoteBox(mRectangle)); }
