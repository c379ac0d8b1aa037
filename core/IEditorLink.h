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
  /// The host's idle call (effEditIdle), which some window layers serve their window from (X11
  /// hosts offer no timer): nothing by default. User-interface thread, plugin lock not held, so
  /// that a modal prompt waiting for the user there never holds up the audio.
  virtual void ServeEditorWindow() {}
};
