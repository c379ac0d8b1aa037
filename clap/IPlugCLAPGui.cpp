// The editor embedded in the host's window: a Windows window handle or an X11 window id, at the
// editor's size at its scale (the host's, or the user's choice asked of the host), served on the
// host's main thread by a host timer and, on X11, by the connection's descriptor whenever the X
// server has something for it. The window exists while the editor is shown: hiding closes it,
// showing opens it again in the same parent.
#include <cstring>

#include "clap/IClapTables.h"
#include "clap/IPlugCLAP.h"

namespace {

/// The period asked of the host's timer; the editor redraws at most 120 times a second anyway.
constexpr uint32_t kServePeriodMs = 16;

// The window a host hands over, whichever member of the union it wrote: the handle or the X11
// id fills the same pointer-sized bytes at the same offset.
void* WindowHandle(const clap_window& window) noexcept {
  void* handle = nullptr;
  std::memcpy(&handle, &window.ptr, sizeof handle);
  return handle;
}

IPlugCLAP* Gui(const clap_plugin* plugin) noexcept { return IPlugCLAP::FromPlugin(plugin); }

bool CLAP_CALL GuiIsApiSupported(const clap_plugin* plugin, const char* api, bool floating) {
  IPlugCLAP* plug = Gui(plugin);
  return plug && plug->IsWindowApiSupported(api, floating);
}

bool CLAP_CALL GuiGetPreferredApi(const clap_plugin* plugin, const char** api, bool* floating) {
  if (!Gui(plugin) || !api || !floating) return false;
  *api = kClapNativeWindowApi;
  *floating = false;
  return true;
}

bool CLAP_CALL GuiCreate(const clap_plugin* plugin, const char* api, bool floating) {
  IPlugCLAP* plug = Gui(plugin);
  return plug && plug->CreateGui(api, floating);
}

void CLAP_CALL GuiDestroy(const clap_plugin* plugin) {
  if (IPlugCLAP* plug = Gui(plugin)) plug->DestroyGui();
}

bool CLAP_CALL GuiSetScale(const clap_plugin* plugin, double scale) {
  IPlugCLAP* plug = Gui(plugin);
  return plug && plug->SetGuiScale(scale);
}

bool CLAP_CALL GuiGetSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height) {
  IPlugCLAP* plug = Gui(plugin);
  return plug && plug->GuiSize(width, height);
}

bool CLAP_CALL GuiCanResize(const clap_plugin*) { return false; }

bool CLAP_CALL GuiGetResizeHints(const clap_plugin*, clap_gui_resize_hints*) { return false; }

bool CLAP_CALL GuiAdjustSize(const clap_plugin*, uint32_t*, uint32_t*) { return false; }

bool CLAP_CALL GuiSetSize(const clap_plugin* plugin, uint32_t width, uint32_t height) {
  IPlugCLAP* plug = Gui(plugin);
  return plug && plug->SetGuiSize(width, height);
}

bool CLAP_CALL GuiSetParent(const clap_plugin* plugin, const clap_window* window) {
  IPlugCLAP* plug = Gui(plugin);
  return plug && plug->SetGuiParent(window);
}

// The editor is embedded only: there is no floating window to keep above another.
bool CLAP_CALL GuiSetTransient(const clap_plugin*, const clap_window*) { return false; }

void CLAP_CALL GuiSuggestTitle(const clap_plugin*, const char*) {}

bool CLAP_CALL GuiShow(const clap_plugin* plugin) {
  IPlugCLAP* plug = Gui(plugin);
  return plug && plug->ShowGui();
}

bool CLAP_CALL GuiHide(const clap_plugin* plugin) {
  IPlugCLAP* plug = Gui(plugin);
  return plug && plug->HideGui();
}

constexpr clap_plugin_gui kGui{GuiIsApiSupported, GuiGetPreferredApi, GuiCreate,      GuiDestroy,
                               GuiSetScale,       GuiGetSize,         GuiCanResize,   GuiGetResizeHints,
                               GuiAdjustSize,     GuiSetSize,         GuiSetParent,   GuiSetTransient,
                               GuiSuggestTitle,   GuiShow,            GuiHide};

void CLAP_CALL TimerFired(const clap_plugin* plugin, clap_id timer) {
  if (IPlugCLAP* plug = Gui(plugin)) plug->OnTimer(timer);
}

constexpr clap_plugin_timer_support kTimer{TimerFired};

void CLAP_CALL DescriptorReady(const clap_plugin* plugin, int descriptor, uint32_t flags) {
  if (IPlugCLAP* plug = Gui(plugin)) plug->OnDescriptor(descriptor, flags);
}

constexpr clap_plugin_posix_fd_support kDescriptor{DescriptorReady};

}  // namespace

const clap_plugin_gui& ClapGuiTable() noexcept { return kGui; }
const clap_plugin_timer_support& ClapTimerTable() noexcept { return kTimer; }
const clap_plugin_posix_fd_support& ClapDescriptorTable() noexcept { return kDescriptor; }

bool IPlugCLAP::IsWindowApiSupported(const char* api, bool floating) noexcept {
  CheckThread(ThreadRole::Main, "gui.is_api_supported");
  const IEditorLink* editor = Editor();
  return !floating && api && std::strcmp(api, kClapNativeWindowApi) == 0 && editor && editor->OpensWindows();
}

bool IPlugCLAP::CreateGui(const char* api, bool floating) noexcept {
  CheckThread(ThreadRole::Main, "gui.create");
  if (mGuiCreated || !IsWindowApiSupported(api, floating)) return false;
  mGuiCreated = true;
  return true;
}

void IPlugCLAP::DestroyGui() noexcept {
  if (!mGuiCreated) return;
  CheckThread(ThreadRole::Main, "gui.destroy");
  CloseGuiWindow();
  mGuiCreated = false;
  mParentWindow = nullptr;
}

bool IPlugCLAP::SetGuiScale(double scale) noexcept {
  CheckThread(ThreadRole::Main, "gui.set_scale");
  if (!mGuiCreated) return false;
  IPluginLockGuard hold(Lock());
  Editor()->SetContentScale(scale);
  return true;
}

bool IPlugCLAP::GuiSize(uint32_t* width, uint32_t* height) noexcept {
  CheckThread(ThreadRole::Main, "gui.get_size");
  if (!mGuiCreated || !width || !height) return false;
  *width = static_cast<uint32_t>(Editor()->Width());
  *height = static_cast<uint32_t>(Editor()->Height());
  // The host sizes its window from this answer.
  mHostWindow.Take(Editor()->Width(), Editor()->Height());
  return true;
}

bool IPlugCLAP::RequestEditorResize(int width, int height) {
  if (!mHostGui || !mHostGui->request_resize || width <= 0 || height <= 0) return false;
  if (!mHostGui->request_resize(mHost, static_cast<uint32_t>(width), static_cast<uint32_t>(height))) return false;
  mHostWindow.Take(width, height);
  return true;
}

void IPlugCLAP::AdoptEditorSize(int width, int height) {
  // A host that has not asked the size yet will ask it (get_size) before it sizes its window.
  if (mWindowOpen && mHostWindow.Known() && mHostWindow.Differs(width, height)) RequestEditorResize(width, height);
}

bool IPlugCLAP::SetGuiSize(uint32_t width, uint32_t height) noexcept {
  uint32_t ownWidth, ownHeight;
  return GuiSize(&ownWidth, &ownHeight) && width == ownWidth && height == ownHeight;
}

bool IPlugCLAP::SetGuiParent(const clap_window* window) noexcept {
  CheckThread(ThreadRole::Main, "gui.set_parent");
  if (!mGuiCreated || !window || (window->api && std::strcmp(window->api, kClapNativeWindowApi) != 0)) return false;
  void* parent = WindowHandle(*window);
  if (!parent) return false;
  CloseGuiWindow();
  mParentWindow = parent;
  return OpenGuiWindow();
}

bool IPlugCLAP::ShowGui() noexcept {
  CheckThread(ThreadRole::Main, "gui.show");
  if (!mGuiCreated || !mParentWindow) return false;
  return mWindowOpen || OpenGuiWindow();
}

bool IPlugCLAP::HideGui() noexcept {
  CheckThread(ThreadRole::Main, "gui.hide");
  if (!mGuiCreated) return false;
  CloseGuiWindow();
  return true;
}

bool IPlugCLAP::OpenGuiWindow() noexcept {
  {
    IPluginLockGuard hold(Lock());
    if (!Editor()->OpenEditorWindow(mParentWindow)) return false;
  }
  mWindowOpen = true;
  StartServingWindow();
  // A size the editor took while its window opened (the monitor's scale) is asked of the host.
  IPluginLockGuard hold(Lock());
  AdoptEditorSize(Editor()->Width(), Editor()->Height());
  return true;
}

void IPlugCLAP::CloseGuiWindow() noexcept {
  if (!mWindowOpen) return;
  StopServingWindow();
  IPluginLockGuard hold(Lock());
  Editor()->CloseEditorWindow();
  mWindowOpen = false;
}

void IPlugCLAP::StartServingWindow() noexcept {
  clap_id timer = CLAP_INVALID_ID;
  if (mHostTimers && mHostTimers->register_timer && mHostTimers->register_timer(mHost, kServePeriodMs, &timer)) {
    mTimer = timer;
  }
  const int descriptor = Editor()->EditorConnectionDescriptor();
  if (descriptor >= 0 && mHostDescriptors && mHostDescriptors->register_fd &&
      mHostDescriptors->register_fd(mHost, descriptor, CLAP_POSIX_FD_READ)) {
    mRegisteredDescriptor = descriptor;
  }
}

void IPlugCLAP::StopServingWindow() noexcept {
  if (mTimer != CLAP_INVALID_ID && mHostTimers && mHostTimers->unregister_timer) {
    mHostTimers->unregister_timer(mHost, mTimer);
  }
  mTimer = CLAP_INVALID_ID;
  if (mRegisteredDescriptor >= 0 && mHostDescriptors && mHostDescriptors->unregister_fd) {
    mHostDescriptors->unregister_fd(mHost, mRegisteredDescriptor);
  }
  mRegisteredDescriptor = -1;
}

// Without the plugin lock, as the editor's tick asks (see IEditorLink::ServeEditorWindow).
void IPlugCLAP::OnTimer(clap_id timer) noexcept {
  CheckThread(ThreadRole::Main, "timer_support.on_timer");
  if (mWindowOpen && timer == mTimer) Editor()->ServeEditorWindow();
}

void IPlugCLAP::OnDescriptor(int descriptor, uint32_t) noexcept {
  CheckThread(ThreadRole::Main, "posix_fd_support.on_fd");
  if (mWindowOpen && descriptor == mRegisteredDescriptor) Editor()->ServeEditorWindow();
}
