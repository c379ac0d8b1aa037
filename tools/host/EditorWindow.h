#pragma once
// The window of the host's own in which the `editor` command shows a plug-in's editor: the one
// place where the command differs between platforms. EditorWindowWin.cpp makes a top-level window
// with the Windows user interface, EditorWindowX11.cpp one on the X display that DISPLAY names.

#include <functional>
#include <string>

#include "Picture.h"
#include "Result.h"

/// A top-level window whose client area has the editor's size. The plug-in's editor opens inside
/// it as a child window, so it must be closed (PluginInstance::CloseEditor) before this window goes.
class EditorWindow final {
 public:
  /// Shows a window titled `title` with a client area of width x height pixels.
  static Result<EditorWindow> Open(const std::string& title, int width, int height);

  EditorWindow(EditorWindow&& other) noexcept;
  EditorWindow& operator=(EditorWindow&&) = delete;
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;
  ~EditorWindow();

  /// The native window handed to the plug-in as its editor's parent (PluginInstance::OpenEditor).
  void* ParentHandle() const { return mHandle; }

  /// Serves the window's messages, and calls `idle` about every 20 ms as hosts do, until the user
  /// asks to close the window or `seconds` have passed (a negative number: no limit). The window
  /// stays open, so it can still be pictured.
  void Run(double seconds, const std::function<void()>& idle);

  /// The client area's pixels, the plug-in's editor included, once every part still waiting to be
  /// painted has been.
  Result<Picture> Capture() const;

 private:
  EditorWindow(void* handle, int width, int height, void* connection = nullptr)
      : mHandle(handle), mWidth(width), mHeight(height), mConnection(connection) {}

  void* mHandle = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  /// The display connection the window lives on, where the window system has one (X11).
  void* mConnection = nullptr;
};
