// The plug-in DLL itself carries the editor's bitmaps and its glyph atlas as "PNG" resources.
// The DLL is mapped as a data file (none of its code runs) and handed to the editor's loader as its
// own module.

#include <gtest/gtest.h>
#include <windows.h>

#include "EditorImages.h"
#include "core/IModuleHandle.h"
#include "editor/IPlatformBitmap.h"

namespace {

TEST(PluginResources, TheDllCarriesTheEditorImages) {
  HMODULE plugin = LoadLibraryExA(".\\TavroDelay.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(plugin, nullptr) << "run in the folder of TavroDelay.dll";
  SetModuleHandle(plugin);
  ExpectEveryEditorImageLoads();
  EXPECT_EQ(LoadPlatformBitmap(101, "resources/img/bg.jpg"), nullptr);
  SetModuleHandle(nullptr);
  FreeLibrary(plugin);
}

}  // namespace
