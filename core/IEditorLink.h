#pragma once

/// What the plugin base needs of its editor. The editor class implements it; the plugin owns the
/// editor through this interface from AttachEditor until the plugin is destroyed, and destroys it
/// before anything else.
class IEditorLink {
public:
  virtual ~IEditorLink() = default;

  /// Shows a parameter's value on the controls bound to it. value is normalised (0..1) when
  /// normalised is true, else in the parameter's own units. Plugin lock held; any thread (host
  /// automation may arrive off the user-interface thread), so it only marks controls for redraw.
  virtual void ShowParameterValue(int index, double value, bool normalised) = 0;

  /// Creates the back buffer and the scratch bitmap at Width() x Height(). Plugin lock held.
  virtual void CreateSurfaces() = 0;

  /// The editor's size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};
