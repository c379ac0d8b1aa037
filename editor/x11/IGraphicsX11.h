#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "editor/IGraphics.h"
#include "editor/x11/IDoubleClickDetector.h"
#include "editor/x11/IX11ChildWindow.h"
#include "editor/x11/IX11Connection.h"
#include "editor/x11/IX11PopupMenu.h"

/// The editor on X11: a child window inside the window whose id the host hands over when it opens
/// the editor, on a display connection of the editor's own, destroyed when the host closes it.
/// Linux hosts have no window timer to offer a plug-in: they call effEditIdle from their
/// user-interface thread, and that call serves the window's events and, at most at the editor's
/// frame rate, the redraw tick that turns the controls' redraw marks into one repaint of their
/// union, painted into the back buffer and put into the window. The pointer's buttons, its
/// movement with a button held, and the wheel (buttons 4 and 5) become the editor core's input by
/// the Windows layer's rules; keys are never taken, so the host's shortcuts keep working.
/// Selectors get a popup menu drawn with the raster layer from their caption strips.
///
/// One per plugin instance, for the plugin's whole life; the window, the connection and the
/// surfaces exist only between opening and closing. Everything here runs on the host's
/// user-interface thread.
class IGraphicsX11 final : public IGraphics {
 public:
  IGraphicsX11(IPlugBase& plugin, int width, int height, int frameRate);
  ~IGraphicsX11() override;

  // ---- IGraphics, in the order of its slots ----
  /// Puts the rectangle of the back buffer into the window; false without a window.
  bool PresentRegion(const IRectangle& region) override;
  /// No text entry is ever pending on X11 (see OpenTextEntry): nothing to cancel.
  void CancelTextEntry() override;
  /// The editor core's resizing, then the editor's window takes the new size.
  void ChangeSize(int width, int height) override;
  const char* RendererName() override { return "X11"; }
  /// No message box: X11 has none without a toolkit. The answer is 0, as for a box that could
  /// not be shown.
  int ShowAlert(const char* text, const char* caption, int kind) override;
  /// The popup menu below the rectangle, modal: returns when it has closed. While it is open the
  /// editor keeps repainting (host automation still moves the knobs) and takes no other input.
  IChoiceMenu* RunPopupMenu(IChoiceMenu& menu, const IRectangle& rectangle) override;
  /// Typing a value needs fonts and a keyboard focus that this layer does not take; every control
  /// of this editor that prompts has a menu instead. Nothing opens.
  void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rectangle,
                     const char* initialText, IParameter* parameter) override;
  void HostFolder(std::string& folder) override;
  void ModuleFolder(std::string& folder) override;
  void DesktopFolder(std::string& folder) override;
  void AppDataFolder(std::string& folder, bool shared) override;
  void PresetFolder(std::string& folder) override;
  /// No file, colour or web dialogs without a toolkit: nothing chosen, nothing opened.
  void ChooseFile(std::string& fileName, int action, std::string& folder, const char* extensions) override;
  bool ChooseColour(IColour& colour, const char* prompt) override;
  bool OpenWebPage(const char* address, const char* caption, const char* confirmation, const char* error) override;
  /// Creates the child window in `parentWindow` (an X11 window id in the pointer), on a new
  /// connection to the server DISPLAY names, and paints the whole editor at once (a host that never
  /// idles still shows it). Null, leaving nothing behind, for a parent of 0, one that does not
  /// exist, no DISPLAY, or a server without a 24-bit true-colour visual. Opening again without
  /// closing re-creates the window at the old one's place and size.
  void* OpenEditorWindow(void* parentWindow) override;
  /// Destroys the window, closes the connection and frees the surfaces. Nothing when closed.
  void CloseEditorWindow() override;
  /// The window id in a pointer, or null.
  void* NativeWindow() override;
  /// The clipboard would need the selection protocol with its waiting; nothing calls it here.
  bool ReadClipboardText(std::string& text) override;

  // ---- IEditorLink ----
  bool OpensWindows() const override { return true; }
  /// The host's idle call: serves every event waiting on the connection, and the redraw tick when
  /// a tick period (1000 / frame rate milliseconds) has passed since the last one. A broken
  /// connection (the server went away) closes the editor quietly. Plugin lock not held.
  void ServeEditorWindow() override;

 private:
  /// What the editor's window takes while a press holds the pointer.
  static constexpr unsigned kPressGrabEvents = ButtonPressMask | ButtonReleaseMask | ButtonMotionMask;

  void ServeEvents();
  void ServeEvent(const XEvent& event);
  void PressButton(const XButtonEvent& press);
  void ReleaseButton(const XButtonEvent& release);
  void MovePointer(const XMotionEvent& motion);
  void NoteExposure(const XExposeEvent& exposure);
  void ServeRedraw(bool tick);
  bool TickDue();
  void EndPressAfterMenu(const XButtonEvent& press);
  void WindowLost();
  int RunMenuLoop(IX11PopupMenu& menu);
  void ServeEventDuringMenu(IX11PopupMenu& menu, const XEvent& event);
  bool RootOrigin(int* x, int* y) const;

  std::unique_ptr<IX11Connection> mConnection;
  std::unique_ptr<IX11ChildWindow> mWindow;
  IDoubleClickDetector mClicks;
  /// The exposed part of the window not yet repainted.
  IRectangle mExposed;
  std::chrono::steady_clock::time_point mLastTick;
  /// A press holds the pointer until its release, as the Windows layer's capture does.
  bool mCaptured = false;
  /// Whether the press being served opened a menu, and the release the menu took from it.
  bool mMenuRan = false;
  IX11PopupMenu::Release mReleaseDuringMenu;
  /// A press whose menu closed with its button still held: its release is the editor's again, and
  /// is delivered where the press was.
  bool mReleaseAtPress = false;
  int mPressX = 0;
  int mPressY = 0;
};
