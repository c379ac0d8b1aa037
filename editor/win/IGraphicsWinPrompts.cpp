// The native prompts: the popup menu in which the user picks a value, and the edit box in which the
// user types one, with its states served on the redraw tick.

#include <cmath>
#include <utility>
#include <vector>

#include "core/IParameter.h"
#include "editor/ITextEntryPicture.h"
#include "editor/ITextEntryRules.h"
#include "editor/win/IGraphicsWin.h"
#include "editor/win/INativeMenu.h"

namespace {

constexpr int kCommandFromAccelerator = 1;  // a WM_COMMAND notification the box treats as Enter

DWORD AlignmentStyle(int32_t alignment) {
  if (alignment == ITextStyle::kLeft) return 0;
  if (alignment == ITextStyle::kRight) return ES_RIGHT;
  return ES_CENTER;
}

// Whether a typed character reaches the box: backspace edits, the rest follows the entry rules
// every layer shares.
bool EntryTakes(const IParameter* parameter, WPARAM typed) {
  return typed == '\b' || ITextEntryRules::Takes(parameter, static_cast<int>(typed));
}

COLORREF NativeColour(const IColour& colour) {
  return RGB(colour.red & 0xff, colour.green & 0xff, colour.blue & 0xff);
}

}  // namespace

bool IGraphicsWin::OpenPopupMenu(IControl&, IChoiceMenu& menu, const IRectangle& rectangle) {
  if (!mEditorWindow) return false;
  int counter = 0;
  HMENU native = BuildNativeMenu(menu, counter);
  if (!native) return false;
  POINT corner{rectangle.left, rectangle.bottom};  // the menu opens below the rectangle
  const HWND owner = mEditorWindow;
  ClientToScreen(owner, &corner);
  IChoiceMenu* chosen = nullptr;
  // The host may close the editor while the menu runs: then no command is taken, not even one
  // another window of the thread has waiting.
  if (TrackPopupMenu(native, 0, corner.x, corner.y, 0, owner, nullptr) && mEditorWindow == owner) {
    MSG command;
    if (PeekMessageA(&command, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(command.wParam) == 0) {
      int index = -1;
      counter = 0;
      chosen = FindChosenMenu(LOWORD(command.wParam), &index, counter, menu);
      if (chosen) chosen->chosenIndex = index;
    }
  }
  DestroyMenu(native);
  if (mEditorWindow) {
    const RECT whole{0, 0, Width(), Height()};
    InvalidateRect(mEditorWindow, &whole, FALSE);
  }
  PopupMenuClosed(chosen);
  return true;
}

void IGraphicsWin::OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rectangle,
                                 const char* initialText, IParameter* parameter) {
  if (!control || mEntryWindow || !mEditorWindow) return;
  const DWORD boxStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | AlignmentStyle(style.alignment);
  mEntryWindow = CreateWindowExA(0, "EDIT", initialText ? initialText : "", boxStyle, rectangle.left, rectangle.top,
                                 rectangle.Width() + 1, rectangle.Height() + 1, mEditorWindow,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEntryBoxId)), mModuleHandle, nullptr);
  if (!mEntryWindow) return;
  // The text is as much larger as the editor's own at its scale.
  const int fontHeight = static_cast<int>(std::lround(style.size * ContentScale()));
  mEntryFont = CreateFontA(fontHeight, 0, 0, 0, style.style == ITextStyle::kBold ? FW_BOLD : FW_DONTCARE,
                           style.style == ITextStyle::kItalic, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, style.fontName);
  SendMessageA(mEntryWindow, EM_LIMITTEXT, static_cast<WPARAM>(control->TextEntryLength()), 0);
  SendMessageA(mEntryWindow, WM_SETFONT, reinterpret_cast<WPARAM>(mEntryFont), 0);
  SendMessageA(mEntryWindow, EM_SETSEL, 0, -1);
  SetFocus(mEntryWindow);
  // Only now, so that the box's first focus message does not count as regaining it.
  mEntryBaseProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(mEntryWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EntryBoxProcedure)));
  mEntryControl = control;
  mEntryParameter = parameter;
  mEntryRectangle = rectangle;
  mEntryStyle = style;
}

void IGraphicsWin::CancelTextEntry() {
  if (mEntryWindow) mEntryState = TextEntryState::Discard;
}

LRESULT CALLBACK IGraphicsWin::EntryBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* editor = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(GetParent(box), GWLP_USERDATA));
  if (!editor || editor->mEntryWindow != box) return DefWindowProcA(box, message, wParam, lParam);
  return editor->HandleEntryBoxMessage(box, message, wParam, lParam);
}

void IGraphicsWin::SetEntryState(TextEntryState state) {
  if (mEntryState != TextEntryState::Discard) mEntryState = state;
}

LRESULT IGraphicsWin::HandleEntryBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      SetEntryState(TextEntryState::Typing);
      break;
    case WM_KILLFOCUS:
      SetEntryState(TextEntryState::Close);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        SetEntryState(TextEntryState::Accept);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        mEntryState = TextEntryState::Discard;
        return 0;
      }
      break;
    case WM_CHAR:
      if (!EntryTakes(mEntryParameter, wParam)) return 0;
      // The text changes: the note about the refused one goes.
      if (std::exchange(mEntryRefused, false)) RepaintEntryNote();
      break;
    case WM_GETDLGCODE:
      if (!mEntryParameter) {
        // A dialog host leaves the Enter key to the box.
        LRESULT code = CallWindowProcA(mEntryBaseProcedure, box, message, wParam, lParam);
        const auto* asked = reinterpret_cast<const MSG*>(lParam);
        if (asked && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN) code |= DLGC_WANTALLKEYS;
        return code;
      }
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == kCommandFromAccelerator) {
        SetEntryState(TextEntryState::Accept);
        return 0;
      }
      break;
  }
  return CallWindowProcA(mEntryBaseProcedure, box, message, wParam, lParam);
}

void IGraphicsWin::ServeTextEntry() {
  switch (mEntryState) {
    case TextEntryState::Accept:
      if (ApplyTextEntry()) {
        EndTextEntry();
      } else {
        RefuseTextEntry();
      }
      break;
    case TextEntryState::Close:
      // A text that is no value changes nothing here either; the box closes all the same, since
      // the user has gone elsewhere.
      ApplyTextEntry();
      EndTextEntry();
      break;
    case TextEntryState::Discard:
      EndTextEntry();
      break;
    case TextEntryState::Repainted:
      mEntryState = TextEntryState::Idle;
      break;
    case TextEntryState::Idle:
      // The area under the edit box is not painted over; consecutive ticks repaint at most every
      // other tick.
      if (RepaintDirtyArea(&mEntryControl->Rectangle())) mEntryState = TextEntryState::Repainted;
      break;
    case TextEntryState::Typing:
      break;  // the window procedure keeps the tick away while typing
  }
}

bool IGraphicsWin::ApplyTextEntry() {
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(mEntryWindow)) + 1, '\0');
  GetWindowTextA(mEntryWindow, text.data(), static_cast<int>(text.size()));
  return mEntryControl->ApplyTypedText(mEntryParameter, text.data());
}

// The box stays open with its text selected, so that typing replaces it, and the note shows below.
void IGraphicsWin::RefuseTextEntry() {
  SendMessageA(mEntryWindow, EM_SETSEL, 0, -1);
  mEntryRefused = true;
  mEntryState = TextEntryState::Idle;
  RepaintEntryNote();
}

void IGraphicsWin::InvalidateEntryNote() {
  const IRectangle note = ITextEntryRules::NoteBox(mEntryRectangle);
  const RECT area{note.left, note.top, note.right, note.bottom};
  InvalidateRect(mEditorWindow, &area, FALSE);
}

void IGraphicsWin::RepaintEntryNote() {
  InvalidateEntryNote();
  UpdateWindow(mEditorWindow);
}

void IGraphicsWin::DrawOverControls() {
  if (mEntryWindow && mEntryRefused) {
    ITextEntryPicture::DrawNote(*this, mEntryRectangle, ITextEntryRules::RefusalNote(mEntryParameter));
  }
}

void IGraphicsWin::EndTextEntry() {
  SetWindowLongPtrA(mEntryWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mEntryBaseProcedure));
  DestroyWindow(mEntryWindow);
  // The note's place is painted again, without it.
  if (mEntryRefused) InvalidateEntryNote();
  ForgetTextEntry();
}

void IGraphicsWin::ForgetTextEntry() {
  if (mEntryFont) DeleteObject(mEntryFont);
  mEntryFont = nullptr;
  mEntryWindow = nullptr;
  mEntryParameter = nullptr;
  mEntryControl = nullptr;
  mEntryBaseProcedure = nullptr;
  mEntryState = TextEntryState::Idle;
  mEntryRefused = false;
}

LRESULT IGraphicsWin::ColourEntryBox(HDC context) {
  if (!mEntryWindow) return 0;
  SetBkColor(context, NativeColour(mEntryStyle.entryBackground));
  SetTextColor(context, NativeColour(mEntryStyle.entryForeground));
  SetBkMode(context, OPAQUE);
  return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}
