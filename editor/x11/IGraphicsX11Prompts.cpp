// The X11 layer's prompts and places apart from the popup menu: the text entry it draws itself,
// served by the ticks that serve the window; and, answered as a desktop without a toolkit can,
// the folders by the freedesktop conventions (the dialogs, web pages and the clipboard are the
// core's, which has none).

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "editor/IControl.h"
#include "editor/ITextEntryPicture.h"
#include "editor/ITextEntryRules.h"
#include "editor/x11/IGraphicsX11.h"
#include "editor/x11/IX11Buttons.h"

namespace {

// The focus moved away from the editor's window for good: not for a grab's while, nor to a window
// inside it, nor only from the window under the pointer (which the server tells when the focus
// moves while the pointer is in the editor).
bool FocusLeft(const XFocusChangeEvent& change) {
  return change.mode != NotifyGrab && change.mode != NotifyUngrab && change.detail != NotifyInferior &&
         change.detail != NotifyPointer;
}

// Everything up to and including the last '/'; empty when there is none.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The environment's folder, or the one under the home folder, or empty without either.
std::string FolderFromEnvironment(const char* variable, const char* underHome) {
  if (const char* set = std::getenv(variable); set && *set == '/') return WithSlash(set);
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return std::string();
  return WithSlash(std::string(home) + underHome);
}

}  // namespace

void IGraphicsX11::CancelTextEntry() {
  if (!mEntry) return;
  IX11Connection::Trap trap(*mConnection);
  EndTextEntry();
}

void IGraphicsX11::OpenTextEntry(IControl* control, const ITextStyle&, const IRectangle& rectangle,
                                 const char* initialText, IParameter* parameter) {
  if (!control || mEntry || mMenu || !WindowUsable()) return;
  IX11Connection::Trap trap(*mConnection);
  mEntry = IX11TextEntry::Open(*mConnection, mWindow->Id(), IX11ChildWindow::kEventMask, *control, parameter, rectangle,
                               initialText);
  ExposeTextEntry();
}

void IGraphicsX11::DrawOverControls() {
  if (!mEntry) return;
  ITextEntryPicture::DrawLine(*this, mEntry->Rectangle(), mEntry->Line());
  if (mEntry->Refused()) ITextEntryPicture::DrawNote(*this, mEntry->Rectangle(), ITextEntryRules::RefusalNote(mEntry->Parameter()));
}

// Keys and the focus are the entry's; a press outside it applies it, the wheel discards it, and
// neither reaches a control; the pointer's moves are passed by, as while the Windows box is open.
bool IGraphicsX11::ServeEventDuringEntry(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
      switch (mEntry->HandleKey(event.xkey)) {
        case IX11TextEntry::KeyResult::Confirmed: ConfirmTextEntry(true); break;
        case IX11TextEntry::KeyResult::Cancelled: EndTextEntry(); break;
        case IX11TextEntry::KeyResult::Edited: ExposeTextEntry(); break;
        case IX11TextEntry::KeyResult::Ignored: break;
      }
      return true;
    case FocusOut:
      if (FocusLeft(event.xfocus)) ConfirmTextEntry(false);
      return true;
    case ButtonPress: {
      const XButtonEvent& press = event.xbutton;
      if (x11buttons::IsWheel(press.button)) {
        EndTextEntry();
        return true;
      }
      if (!x11buttons::IsPointerButton(press.button)) return true;
      mPressTakenByEntry = true;
      if (!mEntry->Rectangle().Contains(press.x, press.y)) ConfirmTextEntry(false);
      return true;
    }
    case MotionNotify:
    case FocusIn:
      return true;
    default:
      return false;
  }
}

void IGraphicsX11::ConfirmTextEntry(bool keepRefused) {
  // Out of reach while the plugin and the host hear of the value: the host may close the editor,
  // connection and all, from inside those calls.
  std::unique_ptr<IX11TextEntry> entry = std::move(mEntry);
  mExposed = Union(mExposed, entry->Area());
  // The clicks before the entry and those after it are no series.
  mClicks.Forget();
  const std::string text = entry->Line().Text();
  if (!keepRefused) entry->GiveBackKeyboard();
  const bool taken = entry->Owner().ApplyTypedText(entry->Parameter(), text.c_str());
  if (!keepRefused || !WindowUsable()) return;
  if (taken) {
    entry->GiveBackKeyboard();
    return;
  }
  entry->Refuse();
  mEntry = std::move(entry);
  ExposeTextEntry();
}

void IGraphicsX11::EndTextEntry() {
  if (!mEntry) return;
  mEntry->GiveBackKeyboard();
  ExposeTextEntry();
  mEntry.reset();
  mClicks.Forget();
}

void IGraphicsX11::ExposeTextEntry() {
  if (mEntry) mExposed = Union(mExposed, mEntry->Area());
}

void IGraphicsX11::HostFolder(std::string& folder) {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  folder = length > 0 ? FolderOf(std::string(path, static_cast<std::size_t>(length))) : std::string();
}

void IGraphicsX11::ModuleFolder(std::string& folder) {
  Dl_info module{};
  // Any function of this library tells which file the library was loaded from.
  const bool found = dladdr(reinterpret_cast<void*>(&FolderOf), &module) && module.dli_fname;
  folder = found ? FolderOf(module.dli_fname) : std::string();
}

void IGraphicsX11::DesktopFolder(std::string& folder) { folder = FolderFromEnvironment("XDG_DESKTOP_DIR", "/Desktop"); }

void IGraphicsX11::AppDataFolder(std::string& folder, bool shared) {
  folder = shared ? std::string("/usr/local/share/") : FolderFromEnvironment("XDG_DATA_HOME", "/.local/share");
}
