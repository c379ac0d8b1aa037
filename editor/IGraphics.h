#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/IEditorLink.h"
#include "editor/IBitmapStrip.h"
#include "editor/IBlendMode.h"
#include "editor/IChoiceMenu.h"
#include "editor/IColour.h"
#include "editor/IControl.h"
#include "editor/IGlyphAtlas.h"
#include "editor/IKeyCode.h"
#include "editor/IMouseKeys.h"
#include "editor/IRectangle.h"
#include "editor/ITextStyle.h"
#include "raster/IRasterBitmap.h"

class IParameter;
class IPlugBase;

/// The editor, apart from any window: it owns the ordered list of controls (drawing order; the
/// first is the background), knows its plugin, holds the back buffer the controls draw into,
/// carries values between controls and parameters both ways, keeps track of what must be redrawn
/// and decides which control receives each pointer or key event, with the rules every window layer
/// shares (which buttons drag, the redraw tick's period, the press a popup menu takes over). A
/// window layer derives from it and supplies the window, the prompts and the presenting of the back
/// buffer, and the system services its platform has (the rest answer as having nothing).
///
/// The editor exists from the plugin's construction to its destruction, window open or not, and
/// its controls follow the parameters all along. Its surfaces (the back buffer and the scratch
/// bitmap) hold pixels only while the editor is shown: the first repaint after the window opens
/// makes them, and the window layer frees them when its window goes, so that the instances a host
/// keeps with their editors closed, or makes only to scan them, hold none.
/// It draws at one of the scales of kContentScales (IContentScale.h): the layout it was given runs
/// again at each change of scale, with every coordinate of scale 1 times the scale and the images
/// composed at that scale, and its size is the size at scale 1 times the scale.
/// Threads: everything runs on the user-interface thread, except ShowParameterValue, which the
/// plugin also calls from the host's thread that sets parameters (plugin lock held); it only writes
/// control values and redraw marks, which are safe to read here without a lock (see IControl).
class IGraphics : public IEditorLink {
public:
  /// The plugin is not owned and must outlive the editor (it owns the editor). width, height: the
  /// size at scale 1; frameRate: redraw ticks per second.
  IGraphics(IPlugBase& plugin, int width, int height, int frameRate);
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- Virtual operations, in the order of their slots ----
  /// Copies that part of the back buffer to the window; false when nothing was presented.
  virtual bool PresentRegion(const IRectangle& region) = 0;
  /// Fits the rectangle to the text in the style's font. The editor has no fonts of a style (it
  /// writes only with its glyph atlas): nothing is measured, the rectangle is left as it is and the
  /// answer is false.
  virtual bool MeasureTextBox(const ITextStyle& style, const char* text, IRectangle& rectangle);
  /// Ends a pending text entry without applying it.
  virtual void CancelTextEntry() = 0;
  /// Ends an open menu as closed without a choice (its owner goes), stores the size, forgets the
  /// capture and the last pointer, deletes every control, remakes the surfaces at the new size (an
  /// editor resizes itself while shown) and tells the plugin the new size (AdoptEditorSize); a
  /// change of scale then lays the editor out again. The same size changes nothing. Takes the
  /// plugin lock, since the plugin may be showing values on the controls. The window layer also
  /// resizes its windows.
  virtual void ChangeSize(int width, int height);
  /// True while NativeWindow gives a window.
  virtual bool HasWindow();
  virtual const char* RendererName();
  /// A message box; the box's answer. The base shows none and answers 0, as for a box that could
  /// not be shown.
  virtual int ShowAlert(const char* text, const char* caption, int kind);
  /// Shows owner's menu below the rectangle (the layer copies the rectangle; the menu stays the
  /// editor's, and the layer may keep a reference to it until it reports). The layer reports the
  /// closing exactly once through PopupMenuClosed: before returning for a modal menu, or from a
  /// later tick for a menu that stays open while the host goes on (the editor's window and the
  /// menu then served by the same ticks). False when no menu could be shown: nothing is reported.
  virtual bool OpenPopupMenu(IControl& owner, IChoiceMenu& menu, const IRectangle& rectangle) = 0;
  /// Opens a text entry box over the rectangle; the window layer applies the typed text later
  /// through the control's ApplyUserValue (or ApplyEnteredText without a parameter).
  virtual void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rectangle,
                             const char* initialText, IParameter* parameter) = 0;
  // The system services (folders, dialogs, web pages, the clipboard): nothing in this effect calls
  // them. The base answers each as a platform without it: no folder, nothing chosen, nothing opened.
  /// Folders with a trailing separator, or an empty text when there is none.
  virtual void HostFolder(std::string& folder);
  virtual void ModuleFolder(std::string& folder);
  virtual void DesktopFolder(std::string& folder);
  virtual void AppDataFolder(std::string& folder, bool shared);
  /// The user's own application data folder (AppDataFolder, not shared) on every platform.
  virtual void PresetFolder(std::string& folder);
  /// action 1 saves, any other opens; extensions: words separated by spaces ("png jpg"). The file
  /// name becomes the chosen path, or empty when the user cancels.
  virtual void ChooseFile(std::string& fileName, int action, std::string& folder, const char* extensions);
  /// True when the user chose a colour; its red, green and blue replace the given ones.
  virtual bool ChooseColour(IColour& colour, const char* prompt);
  /// True when the address was opened. confirmation and error texts may be null.
  virtual bool OpenWebPage(const char* address, const char* caption, const char* confirmation,
                           const char* error);
  /// Opens the editor's window inside parentWindow; the window, or null. Every control is then
  /// marked changed, so that the first tick repaints the whole editor.
  void* OpenEditorWindow(void* parentWindow) override = 0;
  void CloseEditorWindow() override = 0;
  /// The open window, or null.
  virtual void* NativeWindow() = 0;
  /// True with the clipboard's text, or false with an empty text.
  virtual bool ReadClipboardText(std::string& text);
  /// Deletes the controls from the last to the first, then the surfaces. Cached bitmaps stay. A
  /// menu still open is forgotten without a word to the plugin (see DropPopupMenu).
  ~IGraphics() override;
  virtual void HidePointer();
  virtual void RestorePointer();
  /// Decodes the bitmap stored under resourceId ("png" path, see LoadPlatformBitmap in
  /// IPlatformBitmap.h); null when it is missing or does not decode. Called on a cache miss, outside
  /// the cache's lock.
  virtual std::unique_ptr<IRasterBitmap> LoadPlatformBitmap(int resourceId, const char* path);
  /// The back buffer at width x height, rows padded to kBackBufferRowAlignment pixels: ordinary
  /// memory here; a window layer that presents with a surface of its own makes that instead. Null
  /// when it cannot be had (the editor then keeps an empty 0 x 0 bitmap that takes no pixels).
  virtual std::unique_ptr<IRasterBitmap> CreateBackBuffer(int width, int height);
  /// Draws what the window layer shows over the controls (a text entry of its own drawing, the
  /// note of a refused text) into the back buffer, clipped to the draw region: RepaintRegion calls
  /// it after the controls, before presenting. The base draws nothing.
  virtual void DrawOverControls();

  // ---- The plugin's side (IEditorLink) ----
  /// Normalises a value in the parameter's own units (limited to its range, then through the shape)
  /// and shows it on every control bound to index, which marks them for redrawing. A value that is
  /// not a number changes nothing (the parameter keeps its value too); one outside 0..1 is limited.
  /// An index outside the parameter table changes nothing. Any thread, plugin lock held.
  void ShowParameterValue(int index, double value, bool normalised) override;
  /// The host's scale: takes the nearest supported one (NearestContentScale), which holds from
  /// then on over the user's choice, and answers it. A scale other than the current one lays the
  /// editor out again at it, resizes it (ChangeSize, which tells the plugin) and repaints an open
  /// window whole. Never asks the host for the size: the host said the scale. User-interface
  /// thread, plugin lock held.
  double SetContentScale(double scale) override;
  /// Takes the user's choice the plugin remembers (IPlugBase::EditorScaleChoice) while the editor
  /// is closed and no host's scale holds, without asking the host: it asks for the size when it
  /// opens the editor. The window layers also call it as they open their window. User-interface
  /// thread.
  void TakeRememberedScale() override;
  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }

  // ---- Building the editor ----
  /// Appends every control of the editor at editor.ContentScale(), the background first.
  using ILayout = std::function<void(IGraphics& editor)>;
  /// Keeps the layout and runs it on this editor, which has no controls yet; the plugin then shows
  /// its values (AttachEditor). Every change of scale runs it again. Construction.
  void LayOut(ILayout layout);
  /// Adds the control at the end of the list and takes ownership; its list position.
  int AppendControl(std::unique_ptr<IControl> control);
  /// Puts a plain-copied bitmap control without parameter at (0, 0) in front of every other control.
  void SetBackground(const IBitmapStrip& strip);
  /// The strip of the bitmap stored under resourceId, decoded once per process and identifier and
  /// shared by every editor; a failed load is tried again on the next request. frameCount is limited
  /// to 1 .. the pixels along the stacking direction, so every frame has at least one pixel. A
  /// missing bitmap gives a strip without image of size 0 x 0.
  IBitmapStrip LoadBitmapStrip(int resourceId, const char* path, int frameCount);
  /// The strip of an image the generator composes at every scale, at the editor's current one:
  /// stored under resourceId at scale 1 (ScaledResourceId gives the others), and named `file` in
  /// the generator's folder of that scale (ScaledImageFolder). As LoadBitmapStrip otherwise.
  IBitmapStrip LoadScaledBitmapStrip(int resourceId, const char* file, int frameCount);

  // ---- Drawing (user-interface thread) ----
  /// The one drawing primitive of the controls: copies (sourceX, sourceY) and the destination's size
  /// of the strip's image to the destination, clipped to the draw region; blend null: alpha-blended
  /// at opacity 1. True, also when clipping leaves nothing; false for a strip without image.
  bool DrawStripFrame(const IBitmapStrip& strip, const IRectangle& destination, int sourceX, int sourceY,
                      const IBlendMode* blend);
  /// Writes one line with the glyph atlas into the back buffer, clipped to the box and to the draw
  /// region: its capitals centred vertically in the box, placed across it by alignment
  /// (ITextStyle::Alignment; left and right keep the pen at the box's edges). False without atlas
  /// or back buffer.
  bool DrawText(std::string_view text, const IRectangle& box, IColour colour, int32_t alignment);
  /// Draws every visible control that meets the region, in list order, into the back buffer (made
  /// first when the editor has none, as at the first repaint after its window opened), marks every
  /// control drawn and presents the region. True at once, drawing nothing, without controls.
  bool RepaintRegion(const IRectangle& region);
  /// The union of the rectangles of the controls that need redrawing; false when none does.
  bool GatherDirtyArea(IRectangle& area) const;
  /// The control that receives a pointer event at (x, y): the captured one if any, else the last
  /// in the list that is neither hidden nor greyed and is hit; -1 for none.
  int ControlIndexAt(int x, int y) const;

  // ---- Input from the window layer (client coordinates) ----
  void PointerPressed(int x, int y, const IMouseKeys& keys);
  void PointerReleased(int x, int y, const IMouseKeys& keys);
  /// A movement while a control holds the capture; it drags only with the left or the right button
  /// held (the middle button alone counts as none, as on every platform).
  void PointerDragged(int x, int y, const IMouseKeys& keys);
  void PointerDoubleClicked(int x, int y, const IMouseKeys& keys);
  void WheelTurned(int x, int y, const IMouseKeys& keys, int notches);
  /// A movement while no control holds the capture: the control that would take a press there
  /// becomes the one under the pointer (HoveredControl); the one it replaces and the new one are
  /// marked for redrawing.
  void PointerMoved(int x, int y);
  /// The pointer left the window: no control is under it.
  void PointerLeft();
  /// True when a control other than the background used the key; false lets the host have it.
  bool KeyPressed(int x, int y, IKeyCode key);

  /// Lets the user pick (a menu of the display texts, for enumerated parameters and switches that
  /// have texts) or type (a text entry, opening with ITextEntryRules::InitialText at the control's
  /// TextEntryLength, which the control keeps) a value for the control. Missing arguments do
  /// nothing, and so does a second menu while one is open. The menu takes the pointer: the capture
  /// is dropped before it opens. When it closes, the chosen value reaches the control
  /// (ApplyUserValue) and the control hears that its prompt ended (HandlePromptEnded); a text entry
  /// box counts as ended once it is open, its text comes later. A menu that stays open after the
  /// press that opened it takes that press over: the press's edit ends when the menu closes, and its
  /// release reaches no control.
  void AskForParameterValue(IControl* control, IParameter* parameter, const IRectangle* rectangle);
  /// Shows a menu of the owner's own making below the rectangle, by the rules of a parameter's
  /// menu; when it closes with an item of its top level chosen, the owner hears it through
  /// HandleMenuChoice, then HandlePromptEnded. False when a menu is open already or none could be
  /// shown.
  bool AskForChoice(IControl& owner, IChoiceMenu choices, const IRectangle& rectangle);

  // ---- Readers ----
  IPlugBase& Plugin() const noexcept { return mPlugin; }
  int FrameRate() const noexcept { return mFrameRate; }
  /// The redraw tick's period: 1000 / FrameRate() milliseconds, truncated, at least 1; a second
  /// when the frame rate is not positive.
  int TickPeriodMilliseconds() const noexcept;
  /// True while a menu opened by OpenPopupMenu has not been reported closed.
  bool PopupMenuOpen() const noexcept { return mOpenMenu != nullptr; }
  int ControlCount() const noexcept { return static_cast<int>(mControls.size()); }
  /// The control at a list position, or null outside the list.
  IControl* Control(int position) const noexcept;
  /// The back buffer; null before the first repaint and after the window layer freed it.
  IRasterBitmap* BackBuffer() const noexcept { return mBackBuffer.get(); }
  const IRasterBitmap* ScratchBitmap() const noexcept { return mScratchBitmap.get(); }
  const IRectangle& DrawRegion() const noexcept { return mDrawRegion; }
  int CaptureIndex() const noexcept { return mCaptureIndex; }
  /// The user's choice of scale (the scale menu's): once the input that made it has been served
  /// (the controls go with the layout), the editor asks the host for that scale's size through
  /// IPlugBase::RequestEditorResize and, when the host agrees, takes the scale and the plugin
  /// remembers it (IPlugBase::RememberEditorScale). Refused, the editor stays as it is. Nothing
  /// while a host's scale holds. User-interface thread, plugin lock not held.
  void RequestContentScale(double scale);
  /// The scale the editor draws at: one of kContentScales, 1 until another is taken.
  double ContentScale() const noexcept { return mContentScale; }
  /// True once the host said a scale (SetContentScale): it holds over the user's choice.
  bool HostScaleHolds() const noexcept { return mHostScaleHolds; }
  /// The control holding the capture, or null.
  IControl* CapturedControl() const noexcept { return Control(mCaptureIndex); }
  /// The control under the pointer since the last movement without capture, or null.
  IControl* HoveredControl() const noexcept { return Control(mHoverIndex); }
  /// The glyph atlas of the current scale, read from the bitmap cache at the first use after a
  /// change of scale; one that cannot be loaded is tried again at the next. User-interface thread.
  const IGlyphAtlas& Glyphs();
  /// Rows of the portable back buffer are padded to this many pixels.
  static constexpr int kBackBufferRowAlignment = 4;

protected:
  /// For the window layer's pointer hiding.
  bool mPointerHidden = false;
  int mHiddenPointerX = -1;
  int mHiddenPointerY = -1;

  /// The window layer's report that the menu it showed has closed: chosen is the menu or submenu
  /// in which an item was chosen (its chosenIndex set), or null for none (Escape, a click outside,
  /// the window closing). Applies the choice, tells the owner its prompt ended and ends the edit of
  /// a press the menu took over: the plugin and through it the host hear of it, so the layer calls
  /// this when nothing of its own is left to do. Nothing when no menu is open.
  void PopupMenuClosed(IChoiceMenu* chosen);
  /// Forgets the open menu without applying or reporting anything: the plugin is being destroyed.
  void DropPopupMenu() noexcept;
  /// Paints the whole editor into the open window at once; nothing without one. The base repaints
  /// the whole editor (RepaintRegion), which presents it; a layer that presents only when its
  /// system asks for a paint asks for one of the whole window instead. User-interface thread.
  virtual void RepaintWindow();
  /// Frees the back buffer and the scratch bitmap; the next repaint makes them again. The window
  /// layer calls it when its window has gone (closed by the host, or destroyed with the host's).
  /// User-interface thread, never while drawing.
  void FreeSurfaces() noexcept;

private:
  /// A menu a window layer shows while the host goes on, and what it asks for.
  struct OpenMenu {
    IChoiceMenu choices;
    IControl* owner = nullptr;
    /// Null for a menu of the owner's own making.
    IParameter* parameter = nullptr;
    /// The press that opened the menu began an edit of the owner's parameter, which the menu ends.
    bool endsPressEdit = false;
  };

  /// Opens the menu for the owner (AskForParameterValue, AskForChoice); false when none opened.
  bool ShowMenu(IControl& owner, IParameter* parameter, IChoiceMenu choices, const IRectangle& rectangle);
  /// Makes position the hovered control, marking the one it replaces and the new one.
  void Hover(int position);
  /// Forgets the press: its capture, its last pointer position, and the release a menu took from it.
  void ForgetCapture() noexcept;
  void DeleteControls();
  /// The back buffer and the scratch bitmap at Width() x Height(), replacing any there were.
  void CreateSurfaces();
  /// Makes scale (supported) the editor's: laid out again, resized and repainted; nothing for the
  /// current one. Takes the plugin lock.
  void TakeContentScale(double scale);
  /// Serves the user's choice of scale that RequestContentScale left, if any.
  void ServeScaleRequest();
  /// Resizes the editor (resize, which deletes the controls) and runs the layout again, every
  /// control showing its parameter's value and keeping the greying of the one at its position.
  void LayOutAgain(const std::function<void()>& resize);
  /// Shows every bound control its parameter's default (the value a double click restores), then
  /// its current value, as a newly attached editor shows them.
  void ShowEveryValue();

  std::vector<std::unique_ptr<IControl>> mControls;
  IPlugBase& mPlugin;
  IRectangle mDrawRegion;
  std::unique_ptr<IRasterBitmap> mBackBuffer;
  std::unique_ptr<IRasterBitmap> mScratchBitmap;
  IGlyphAtlas mGlyphs;
  ILayout mLayout;
  int mWidth;
  int mHeight;
  /// The size at scale 1.
  int mBaseWidth;
  int mBaseHeight;
  int mFrameRate;
  double mContentScale = 1.0;
  bool mHostScaleHolds = false;
  /// The user's choice not yet served; 0 for none.
  double mRequestedScale = 0.0;
  /// A press is being served: a scale chosen meanwhile waits for its end.
  bool mServingPress = false;
  int mCaptureIndex = -1;
  int mHoverIndex = -1;
  int mLastX = 0;
  int mLastY = 0;
  std::unique_ptr<OpenMenu> mOpenMenu;
  /// The press being served opened a menu that stays open: its release reaches no control.
  bool mReleaseTakenByMenu = false;
};
