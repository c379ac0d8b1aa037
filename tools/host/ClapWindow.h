#pragma once
// The host's window as CLAP names an editor's parent: ClapWindowPosix.cpp an X11 window id,
// ClapWindowWin.cpp a window handle.

#include "clap/ClapAbi.h"

/// The parent window the host opened (EditorWindow::ParentHandle), in the platform's own interface.
clap_window ClapWindowOf(void* parent);
