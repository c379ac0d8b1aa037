// The X11 layer's prompts and places apart from the popup menu. Nothing in this editor calls them;
// they answer as a desktop without a toolkit can: folders by the freedesktop conventions; the
// dialogs, web pages and the clipboard are the core's, which has none.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "editor/x11/IGraphicsX11.h"

namespace {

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

void IGraphicsX11::CancelTextEntry() {}

void IGraphicsX11::OpenTextEntry(IControl*, const ITextStyle&, const IRectangle&, const char*, IParameter*) {}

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
