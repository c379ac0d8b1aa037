#pragma once

/// What the plugin base and the adapter need of their editor. The editor class implements it; the
/// plugin owns the editor through this interface from AttachEditor until the plugin is destroyed,
/// and destroys it before anything else.
class IEditorLink {
public:
  virtual ~IEditorLink() = default;

  /// Shows a parameter's value on the controls bound to it. value is normalised (0..1) when
  /// normalised is true, else in the parameter's own units. Plugin lock held; any thread (host
  /// automation may arrive off the user-interface thread), so it only marks controls for redraw.
  virtual void ShowParameterValue(int index, double value, bool normalised) = 0;

  /// The editor's size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  /// Whether this build's window layer can open the editor's window at all. The adapter announces
  /// an editor to the host only then: a host would otherwise open an empty frame.
  virtual bool OpensWindows() const = 0;
  /// Opens the editor's window inside the host's window; the new native window, or null when none
  /// could be made. User-interface thread, plugin lock held.
  virtual void* OpenEditorWindow(void* parentWindow) = 0;
  /// Closes the window if one is open; the controls keep their state. User-interface thread.
  virtual void CloseEditorWindow() = 0;
  /// The tick: serves the open window (its events, a popup menu open in it, and the redraw at the
  /// editor's frame rate) for window layers whose window is served from the host's side, as on
  /// X11, where hosts offer no timer. The format calls it from the user-interface thread with
  /// whatever the format has (effEditIdle, a timer, or a descriptor that became readable, see
  /// EditorConnectionDescriptor), as often as it likes: it never waits, neither for the user (a
  /// menu stays open across ticks) nor for the window system's answers. Nothing by default.
  /// Plugin lock not held, so that the window's work never holds up the audio; the editor takes
  /// the lock itself for the edits it makes.
  virtual void ServeEditorWindow() {}
  /// The file descriptor of the window system's connection that the open window is served from,
  /// for formats whose hosts wait on descriptors: when it becomes readable the format calls
  /// ServeEditorWindow (still calling it periodically too, for the redraw). -1 when the layer has
  /// none or no window is open; it changes with every opening. User-interface thread.
  virtual int EditorConnectionDescriptor() const { return -1; }
  /// The scale the host asks the editor to draw at: its content scale factor, the GUI scale, the
  /// Windows monitor's DPI over 96, the scale a Linux host passes through its own call. The editor
  /// takes the nearest scale it draws at (for 0, a negative number, NaN or anything above 4 too)
  /// and answers it; Width() and Height() follow the scale taken. An editor without scales takes
  /// every request as 1. User-interface thread, plugin lock held.
  virtual double SetContentScale(double) { return 1.0; }
  /// The plugin base restored the user's choice of scale (IPlugBase::EditorScaleChoice) from a
  /// saved state: a closed editor takes it now, so that the next opening is at that size; an open
  /// one at its next opening. A host's scale holds over it. Plugin lock held.
  virtual void TakeRememberedScale() {}
};
