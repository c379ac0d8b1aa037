#pragma once

// What differs between the platforms' editor views (Vst3PlatformPosix.cpp, Vst3PlatformWin.cpp).

/// The one window type the view embeds in ("HWND" on Windows, "X11EmbedWindowID" on Linux).
const char* NativeViewType() noexcept;

/// Whether the editor needs the host's run loop to be served: Linux hosts have no global event
/// loop and never idle the editor otherwise; on Windows its window's own timer serves it.
bool ServedFromRunLoop() noexcept;
