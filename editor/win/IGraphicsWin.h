#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "editor/IGraphics.h"
#include "editor/win/TextEntryState.h"

/// The editor on Windows: a borderless child window inside the window the host hands over when it
/// opens the editor, destroyed when the host closes it. A window timer at the editor's frame rate
/// turns the controls' redraw marks into one repaint of their union, painted into the back buffer
/// (a DIB section) and copied to the window with one BitBlt; mouse and key messages become the
/// editor core's input; selectors get native popup menus, other parameters an edit box.
///
/// One per plugin instance, for the plugin's whole life; the window and the surfaces exist only
/// between opening and closing. Everything here runs on the host's user-interface thread and takes
/// no lock.
class IGraphicsWin final : public IGraphics {
 public:
  /// The redraw timer's identifier.
  static constexpr UINT_PTR kRedrawTimer = 2;
  /// The edit box's control identifier.
  static constexpr int kEntryBoxId = 99;

  IGraphicsWin(IPlugBase& plugin, int width, int height, int frameRate);
  ~IGraphicsWin() override;

  // ---- IGraphics, in the order of its slots ----
  /// Copies the rectangle of the back buffer to the same place of the window (one BitBlt inside
  /// BeginPaint/EndPaint, which validates the window). Called by RepaintRegion during WM_PAINT.
  bool PresentRegion(const IRectangle& region) override;
  /// Discards a pending text entry at the next tick.
  void CancelTextEntry() override;
  /// Ends a pending text entry without applying it (its control goes), then the editor core's
  /// resizing, then the editor window and the host's frame windows grow by the same amount.
  void ChangeSize(int width, int height) override;
  const char* RendererName() override { return "Windows GDI"; }
  /// Invalidates the whole window and has it painted at once (WM_PAINT, where presenting happens).
  void RepaintWindow() override;
  /// A message box owned by the host's top-level window.
  int ShowAlert(const char* text, const char* caption, int kind) override;
  /// A native popup menu below the rectangle; modal: reports the closing and returns when the menu
  /// has closed. The system's modal loop goes on dispatching every window's messages of the
  /// thread meanwhile, so the host's own windows stay alive. False without a window.
  bool OpenPopupMenu(IControl& owner, IChoiceMenu& menu, const IRectangle& rectangle) override;
  /// An edit box over the rectangle; nothing without a control or window, or while one is pending.
  void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rectangle,
                     const char* initialText, IParameter* parameter) override;
  void HostFolder(std::string& folder) override;
  void ModuleFolder(std::string& folder) override;
  void DesktopFolder(std::string& folder) override;
  void AppDataFolder(std::string& folder, bool shared) override;
  void ChooseFile(std::string& fileName, int action, std::string& folder, const char* extensions) override;
  bool ChooseColour(IColour& colour, const char* prompt) override;
  bool OpenWebPage(const char* address, const char* caption, const char* confirmation, const char* error) override;
  /// Creates the child window in `parentWindow` (an HWND); the window, or null when it cannot be
  /// made (an invalid parent among the causes). Opening again without closing re-creates the window
  /// at the old one's place and size. First the editor takes the user's remembered scale
  /// (TakeRememberedScale), then the DPI of the parent's monitor, when it is not 96, as the host's
  /// scale (SetContentScale with DPI / 96).
  void* OpenEditorWindow(void* parentWindow) override;
  /// Ends a pending text entry without applying it, then destroys the window and frees the
  /// surfaces (the DIB section and its device context). Nothing when closed.
  void CloseEditorWindow() override;
  void* NativeWindow() override { return mEditorWindow; }
  bool ReadClipboardText(std::string& text) override;
  void HidePointer() override;
  void RestorePointer() override;
  /// A DIB section, so the screen copy needs no conversion.
  std::unique_ptr<IRasterBitmap> CreateBackBuffer(int width, int height) override;
  /// The note below an edit box whose text was refused.
  void DrawOverControls() override;

  // ---- IEditorLink ----
  bool OpensWindows() const override { return true; }

  // ---- Readers, for the window layer's own procedures and for tests ----
  HWND EntryWindow() const noexcept { return mEntryWindow; }
  TextEntryState EntryState() const noexcept { return mEntryState; }
  /// True while the open box holds a text refused on Enter, and shows the note.
  bool EntryRefused() const noexcept { return mEntryRefused; }
  /// Where the open box lies, in the editor's pixels.
  const IRectangle& EntryRectangle() const noexcept { return mEntryRectangle; }

 private:
  static LRESULT CALLBACK EditorWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EntryBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT Created(HWND window, LPARAM lParam);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleEntryBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void PressButton(LPARAM lParam, WPARAM keyFlags);
  void ReleaseButton(LPARAM lParam, WPARAM keyFlags);
  void MovePointer(LPARAM lParam, WPARAM keyFlags);
  void TurnWheel(LPARAM lParam, WPARAM wParam);
  LRESULT PressKey(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT ForwardKey(UINT message, WPARAM wParam, LPARAM lParam);
  void ServeRedrawTick();
  /// Invalidates the union of the controls that need redrawing, less `spared`, and paints it at
  /// once; false when nothing needs redrawing.
  bool RepaintDirtyArea(const IRectangle* spared);
  /// A discarded entry stays discarded until the tick ends it (its control may be gone already,
  /// the editor having been resized): no later event applies it.
  void SetEntryState(TextEntryState state);
  void ServeTextEntry();
  /// Hands the box's text to its control; false when it was refused.
  bool ApplyTextEntry();
  void RefuseTextEntry();
  void InvalidateEntryNote();
  void RepaintEntryNote();
  void EndTextEntry();
  void ForgetTextEntry();
  LRESULT ColourEntryBox(HDC context);
  void WindowLost();

  HINSTANCE mModuleHandle = nullptr;
  HWND mEditorWindow = nullptr;
  HWND mEntryWindow = nullptr;
  IControl* mEntryControl = nullptr;
  IParameter* mEntryParameter = nullptr;
  IRectangle mEntryRectangle;
  /// The box's colours, copied at the opening: the box paints after its control may have gone.
  ITextStyle mEntryStyle;
  WNDPROC mEntryBaseProcedure = nullptr;
  TextEntryState mEntryState = TextEntryState::Idle;
  bool mEntryRefused = false;
  /// The press went to the entry (it applies or discards it): its release goes nowhere either.
  bool mPressTakenByEntry = false;
  std::unique_ptr<COLORREF[]> mCustomColours;
  HWND mHostParentWindow = nullptr;
  HWND mHostTopWindow = nullptr;
  HFONT mEntryFont = nullptr;
};
