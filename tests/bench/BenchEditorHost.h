#pragma once
// A host window for the instance benchmark to open editors in, where the build's window layer can
// open one here: on Linux an X server of the benchmark's own with a top-level window on it (DISPLAY
// names the server while the program runs); none without a window layer, nor under Wine, whose
// windows need a display that the benchmark does not start.

#include <string>

/// The parent window to hand to effEditOpen, or null with the reason in *why. Started at the first
/// call and kept until the program ends. The benchmark's thread.
void* BenchEditorParent(std::string* why);
