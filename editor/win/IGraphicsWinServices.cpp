// The system services the editor object offers beside its window: folders, the file and colour
// dialogs, web pages and the clipboard. Nothing in this effect calls them.

#include <shlobj.h>
#include <wininet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "editor/win/IGraphicsWin.h"

namespace {

constexpr DWORD kModuleNameSize = 256;
constexpr size_t kFilterSize = 256;
constexpr size_t kDefaultExtensionSize = 16;
// The colour dialog reads and writes exactly this many custom colours through the array it is
// given.
constexpr int kCustomColourCount = 16;

// Everything up to and including the last backslash of a module's file name; empty when the name
// has no backslash or ends with one.
void FolderOfModule(HMODULE module, std::string& folder) {
  char name[kModuleNameSize] = {};
  const DWORD length = GetModuleFileNameA(module, name, kModuleNameSize);
  // A name that fills the buffer is reported with the full size, 256, so only the 255 characters
  // before the terminating zero are taken. A failed call gives length 0 and so an empty folder.
  const std::string path(name, length < kModuleNameSize ? length : kModuleNameSize - 1);
  const size_t slash = path.rfind('\\');
  folder = slash == std::string::npos || slash + 1 == path.size() ? std::string() : path.substr(0, slash + 1);
}

// "png jpg" becomes "*.png;*.jpg", twice (the filter's name and its pattern), each ended by a zero.
std::vector<char> FilterFor(const char* extensions, std::string& defaultExtension) {
  std::istringstream words(extensions ? extensions : "");
  std::string pattern;
  std::string word;
  while (words >> word) {
    // The first word doubles as the extension the dialog adds to a name typed without one, cut to
    // 15 characters.
    if (defaultExtension.empty()) defaultExtension = word.substr(0, kDefaultExtensionSize - 1);
    if (!pattern.empty()) pattern += ';';
    pattern += "*." + word;
  }
  std::vector<char> filter(kFilterSize, '\0');
  // Both copies, their zeros and the final zero that ends the list must fit, so a pattern may have
  // at most 126 characters. "*.png;*.jpg" has 11: the copies start at 0 and 12, and the zero at 24
  // ends the list.
  if (2 * (pattern.size() + 1) + 1 > kFilterSize) return filter;  // beyond the caller's limit: no filter
  std::copy(pattern.begin(), pattern.end(), filter.begin());
  std::copy(pattern.begin(), pattern.end(), filter.begin() + static_cast<std::ptrdiff_t>(pattern.size() + 1));
  return filter;
}

// Puts the caller's prompt in the dialog's title bar, which has no field of its own in
// CHOOSECOLORA; the text travels through lCustData. Returning 0 leaves each message to the
// dialog's own handling.
UINT_PTR CALLBACK ColourDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* choice = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    const auto* prompt = reinterpret_cast<const char*>(choice->lCustData);
    if (prompt && *prompt) SetWindowTextA(dialog, prompt);
  }
  return 0;
}

}  // namespace

// A null module handle means the executable of the running process, which is the host.
void IGraphicsWin::HostFolder(std::string& folder) { FolderOfModule(nullptr, folder); }

void IGraphicsWin::ModuleFolder(std::string& folder) { FolderOfModule(mModuleHandle, folder); }

void IGraphicsWin::DesktopFolder(std::string& folder) {
  char path[MAX_PATH] = {};
  folder = SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOP, FALSE) ? std::string(path, strnlen(path, 255)) : "";
}

void IGraphicsWin::AppDataFolder(std::string& folder, bool shared) {
  char path[MAX_PATH] = {};
  const int which = shared ? CSIDL_COMMON_APPDATA : CSIDL_LOCAL_APPDATA;
  folder = SUCCEEDED(SHGetFolderPathA(nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : "";
}

// The name goes in as the dialog's suggestion and comes out as the full path chosen. An empty name
// tells the caller that nothing was chosen, and the folder then keeps its value.
void IGraphicsWin::ChooseFile(std::string& fileName, int action, std::string& folder, const char* extensions) {
  if (!mEditorWindow) {
    fileName.clear();
    return;
  }
  char chosen[MAX_PATH] = {};
  // The dialog writes its answer into this same buffer, so the suggestion is copied in, cut to 255
  // characters, rather than passed directly.
  std::snprintf(chosen, sizeof(chosen), "%.255s", fileName.c_str());
  std::string startFolder = folder;
  if (startFolder.empty()) DesktopFolder(startFolder);
  std::string defaultExtension;
  const std::vector<char> filter = FilterFor(extensions, defaultExtension);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = mEditorWindow;
  dialog.lpstrFilter = filter.data();
  dialog.lpstrFile = chosen;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrInitialDir = startFolder.c_str();
  dialog.lpstrDefExt = defaultExtension.c_str();
  // Action 1 saves and asks before overwriting; every other value opens a file that must exist.
  const bool save = action == 1;
  dialog.Flags = save ? OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT : OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (!(save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog))) {
    fileName.clear();
    return;
  }
  fileName = chosen;
  char drive[_MAX_DRIVE] = {};
  char directory[_MAX_DIR] = {};
  // The directory part keeps its last backslash: "C:\Sounds\a.wav" gives "C:" and "\Sounds\", so
  // the folder becomes "C:\Sounds\".
  _splitpath(chosen, drive, directory, nullptr, nullptr);
  folder = std::string(drive) + directory;
}

bool IGraphicsWin::ChooseColour(IColour& colour, const char* prompt) {
  if (!mEditorWindow) return false;
  // Made at the first use, all black, and kept with the editor object, so the user's custom
  // colours are still there when the dialog opens again.
  if (!mCustomColours) mCustomColours = std::make_unique<COLORREF[]>(kCustomColourCount);
  CHOOSECOLORA dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = mEditorWindow;
  dialog.rgbResult = RGB(colour.red & 0xff, colour.green & 0xff, colour.blue & 0xff);
  dialog.lpCustColors = mCustomColours.get();
  dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
  dialog.lCustData = reinterpret_cast<LPARAM>(prompt);
  dialog.lpfnHook = ColourDialogHook;
  // The colour is written only after this succeeds; cancelling leaves the caller's value as it
  // was.
  if (!ChooseColorA(&dialog)) return false;
  colour.red = GetRValue(dialog.rgbResult);
  colour.green = GetGValue(dialog.rgbResult);
  colour.blue = GetBValue(dialog.rgbResult);
  return true;
}

bool IGraphicsWin::OpenWebPage(const char* address, const char* caption, const char* confirmation, const char* error) {
  // A null confirmation skips the question. Answering no returns false without the error message,
  // which is kept for a failed opening.
  if (confirmation && MessageBoxA(mEditorWindow, confirmation, caption, MB_YESNO) != IDYES) return false;
  DWORD connection = 0;
  // ShellExecuteA reports success with a value above 32; smaller ones are error codes.
  if (InternetGetConnectedState(&connection, 0) &&
      reinterpret_cast<INT_PTR>(ShellExecuteA(mEditorWindow, "open", address, nullptr, nullptr, SW_SHOWNORMAL)) > 32) {
    return true;
  }
  if (error) MessageBoxA(mEditorWindow, error, caption, MB_OK);
  return false;
}

bool IGraphicsWin::ReadClipboardText(std::string& text) {
  text.clear();
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(mEditorWindow)) return false;
  bool read = false;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The length -1 makes the count include the terminating zero: "é" needs 2 bytes and gives 3,
      // and the last resize drops the zero again. Empty text gives 1, so it counts as read.
      const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
      if (size > 0) {
        text.resize(static_cast<size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
        text.resize(static_cast<size_t>(size - 1));
        read = true;
      }
      // The handle stays the clipboard's property, so it is unlocked but not freed.
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return read;
}
