#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "editor/IGraphics.h"
#include "editor/x11/IDoubleClickDetector.h"
#include "editor/x11/IX11ChildWindow.h"
#include "editor/x11/IX11Connection.h"
#include "editor/x11/IX11PopupMenu.h"
#include "editor/x11/IX11TextEntry.h"

/// The editor on X11: a child window inside the window whose id the host hands over when it opens
/// the editor, on a display connection of the editor's own, destroyed when the host closes it.
/// Linux hosts have no window timer to offer a plug-in: they call effEditIdle from their
/// user-interface thread, and that call is the tick (ServeEditorWindow): it serves the window's
/// events and, at most at the editor's frame rate, the redraw that turns the controls' redraw marks
/// into one repaint of their union, painted into the back buffer and put into the window. The
/// pointer's buttons, its movement with a button held, and the wheel (buttons 4 and 5) become the
/// editor core's input by the core's rules; keys are taken only while a text entry is open, so the
/// host's shortcuts keep working otherwise. Selectors get a popup menu drawn with the raster layer from their caption strips.
///
/// Nothing here waits for the user: the editor's connection is not the host's, so a loop of the
/// editor's own would starve the host's windows. A menu opens on the tick that takes the press and
/// is served by the later ticks, like the window; its choice reaches the core on the tick that
/// takes the click or key that makes it.
///
/// One per plugin instance, for the plugin's whole life; the window, the connection, a menu and
/// the surfaces exist only between opening and closing. Everything here runs on the host's
/// user-interface thread; a tick that finds another thread inside one returns at once.
class IGraphicsX11 final : public IGraphics {
 public:
  IGraphicsX11(IPlugBase& plugin, int width, int height, int frameRate);
  /// Closes the window; an open menu ends without a word to the plugin, which is going.
  ~IGraphicsX11() override;

  // ---- IGraphics, in the order of its slots ----
  /// Puts the rectangle of the back buffer into the window; false without a window.
  bool PresentRegion(const IRectangle& region) override;
  /// Closes an open text entry at once without applying its text.
  void CancelTextEntry() override;
  /// An open menu ends without a choice, then the editor core's resizing (which ends an open text
  /// entry without applying it: its control goes), then the editor's window takes the new size.
  void ChangeSize(int width, int height) override;
  const char* RendererName() override { return "X11"; }
  /// Puts the whole editor into the window at once, and waits until the server has it.
  void RepaintWindow() override;
  /// Owner's popup menu below the rectangle, pictured with the owner's own caption frames (a
  /// bitmap control bound to the parameter whose display texts the items are). Returns once the
  /// menu is shown; it closes, and is reported, on a later tick. While it is open the editor keeps
  /// repainting (host automation still moves the knobs) and takes no other input. False without a
  /// window, for an empty menu, or while another menu is open.
  bool OpenPopupMenu(IControl& owner, IChoiceMenu& menu, const IRectangle& rectangle) override;
  /// An entry drawn with the glyph atlas over the rectangle (IX11TextEntry), which takes the
  /// keyboard while it is open and is served by the ticks, like a menu. Enter hands its text to
  /// the control (IControl::ApplyTypedText): taken, the entry closes; refused, it stays open with
  /// its text selected and a note below. Escape, the wheel, and the editor closing or losing its
  /// window discard it; a press in the editor outside it, or the focus leaving, applies its text
  /// and closes it, a text that is no value changing nothing. Such a press, and its release, reach
  /// no control. Nothing without a control or a window, while a menu or another entry is open.
  void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rectangle,
                     const char* initialText, IParameter* parameter) override;
  /// The folders by the freedesktop conventions; no dialogs, web pages or clipboard without a
  /// toolkit (the core's answers).
  void HostFolder(std::string& folder) override;
  void ModuleFolder(std::string& folder) override;
  void DesktopFolder(std::string& folder) override;
  void AppDataFolder(std::string& folder, bool shared) override;
  /// Creates the child window in `parentWindow` (an X11 window id in the pointer), on a new
  /// connection to the server DISPLAY names, and paints the whole editor at once (a host that never
  /// idles still shows it). Null, leaving nothing behind, for a parent of 0, one that does not
  /// exist, no DISPLAY, or a server without a 24-bit true-colour visual. Opening again without
  /// closing re-creates the window at the old one's place and size. A closed editor first takes
  /// the user's remembered scale (TakeRememberedScale).
  void* OpenEditorWindow(void* parentWindow) override;
  /// Closes an open menu, destroys the window, closes the connection and frees the surfaces; then
  /// the menu is reported closed without a choice. Nothing when closed.
  void CloseEditorWindow() override;
  /// The window id in a pointer, or null.
  void* NativeWindow() override;
  /// The open entry, drawn over the controls.
  void DrawOverControls() override;

  // ---- IEditorLink ----
  bool OpensWindows() const override { return true; }
  /// The tick: serves every event already come on the connection (the menu's first), an open
  /// menu's own work, and the redraw when a tick period has passed since the last one. Reads only
  /// what the server has sent: never waits for it or for the user. A broken connection (the server
  /// went away) or a destroyed window closes the editor quietly. Plugin lock not held.
  void ServeEditorWindow() override;
  /// The display connection's descriptor while the window is open, else -1.
  int EditorConnectionDescriptor() const override;

  // ---- Readers, for tests ----
  /// The open text entry, or null.
  const IX11TextEntry* TextEntry() const noexcept { return mEntry.get(); }

 private:
  /// What the editor's window takes while a press holds the pointer.
  static constexpr unsigned kPressGrabEvents = ButtonPressMask | ButtonReleaseMask | ButtonMotionMask;

  bool WindowUsable() const;
  void ServeEvents();
  void ServeEvent(const XEvent& event);
  void ServeEventDuringMenu(const XEvent& event);
  void PressButton(const XButtonEvent& press);
  void ReleaseButton(const XButtonEvent& release);
  void MovePointer(const XMotionEvent& motion);
  void NoteExposure(const XExposeEvent& exposure);
  void ServeRedraw(bool tick);
  bool TickDue();
  void WindowLost();
  void ServeMenu();
  void EndMenu();
  void ReportMenuClosed(int chosen);
  /// True when the event was the open entry's to take.
  bool ServeEventDuringEntry(const XEvent& event);
  /// Hands the text to the control; a refused text keeps the entry open only when keepRefused.
  void ConfirmTextEntry(bool keepRefused);
  void EndTextEntry();
  void ExposeTextEntry();
  bool RootOrigin(int* x, int* y) const;

  /// Set while a tick runs: a host calling from two threads at once, or again from inside a call
  /// the tick made to it, gets the second call back at once.
  std::atomic_flag mServing = ATOMIC_FLAG_INIT;
  std::unique_ptr<IX11Connection> mConnection;
  std::unique_ptr<IX11ChildWindow> mWindow;
  /// The menu on the screen, and the core's record of it, until the menu is reported closed.
  std::unique_ptr<IX11PopupMenu> mMenu;
  IChoiceMenu* mMenuChoices = nullptr;
  std::unique_ptr<IX11TextEntry> mEntry;
  /// A press went to the entry: its release reaches no control either.
  bool mPressTakenByEntry = false;
  IDoubleClickDetector mClicks;
  /// The exposed part of the window not yet repainted.
  IRectangle mExposed;
  std::chrono::steady_clock::time_point mLastTick;
  /// A press holds the pointer until its release, as the Windows layer's capture does.
  bool mCaptured = false;
};
