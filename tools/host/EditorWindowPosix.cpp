#include "EditorWindow.h"

// This build of the host has no window system: the command reports so in its one line.
Result<EditorWindow> EditorWindow::Open(const std::string&, int, int) {
  return Failure{"this build of tavro-host cannot show windows; run the Windows build to see the editor"};
}

EditorWindow::EditorWindow(EditorWindow&& other) noexcept
    : mHandle(other.mHandle), mWidth(other.mWidth), mHeight(other.mHeight) {}

EditorWindow::~EditorWindow() = default;

void EditorWindow::Run(double, const std::function<void()>&) {}

Result<Picture> EditorWindow::Capture() const { return Failure{"this build of tavro-host cannot show windows"}; }
