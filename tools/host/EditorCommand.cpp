// `editor`: the plug-in's editor in a window of the host's own, after the state options, until the
// user closes it or for --seconds; --screenshot keeps a picture of it as it was at the end.

#include "Commands.h"
#include "EditorWindow.h"
#include "OutputFile.h"
#include "PluginSession.h"

namespace {

// Larger than any screen: a rectangle beyond it is a plug-in's mistake, not an editor.
constexpr int kLargestEditorSide = 16384;

// The editor's size as the plug-in asks for it, within what a screen can show.
Result<EditorSize> CheckedEditorSize(PluginInstance& plugin) {
  Result<EditorSize> size = plugin.AskEditorSize();
  if (!size) return size;
  if (size->width <= 0 || size->height <= 0 || size->width > kLargestEditorSide || size->height > kLargestEditorSide) {
    return Failure{"the plug-in gave its editor the size " + std::to_string(size->width) + " x " +
                   std::to_string(size->height)};
  }
  return size;
}

// Shows the editor, runs it, takes the picture while it is still open, and closes it.
Result<Picture> ShowEditor(PluginInstance& plugin, const HostOptions& options, EditorSize size) {
  Result<EditorWindow> window = EditorWindow::Open(plugin.Name(), size.width, size.height);
  if (!window) return window.TakeFailure();
  Status opened = plugin.OpenEditor(window->ParentHandle());
  if (!opened) return opened.TakeFailure();
  window->Run(options.editorSeconds, [&plugin] { plugin.IdleEditor(); });
  Result<Picture> picture = options.screenshot.empty() ? Result<Picture>(Picture{}) : window->Capture();
  plugin.CloseEditor();
  return picture;
}

}  // namespace

int RunEditor(const HostOptions& options, Console& console) {
  Result<PluginSession> session = OpenPluginAsAsked(options, options.settings);
  if (!session) return ReportFailure(console, session.Message());
  PluginInstance& plugin = *session->plugin;
  Result<EditorSize> size = CheckedEditorSize(plugin);
  if (!size) return ReportFailure(console, size.Message());
  Result<Picture> picture = ShowEditor(plugin, options, *size);
  if (!picture) return ReportFailure(console, picture.Message());
  if (options.screenshot.empty()) return 0;
  const std::vector<std::uint8_t> file = EncodePng(*picture);
  if (file.empty()) return ReportFailure(console, "cannot encode the picture of the editor");
  Status written = WriteWholeFile(options.screenshot, file);
  if (!written) return ReportFailure(console, written.Message());
  return 0;
}
