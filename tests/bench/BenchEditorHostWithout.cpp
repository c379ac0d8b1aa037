// The builds whose editors the benchmark cannot open: without a window layer (the plug-in
// announces no editor) and the Windows builds under Wine (a window needs a display).
#include "BenchEditorHost.h"

void* BenchEditorParent(std::string* why) {
  *why = "this build opens no editor window here";
  return nullptr;
}
