// The host's editor command with a real window (X11 on Linux, Windows under Wine): the window's size comes from the
// plug-in's rectangle, the state options come first, the host idles the editor, and the picture
// is what the editor painted.

#include <gtest/gtest.h>

#include <memory>

#include "HostTestSupport.h"
#include "raster/IPngDecoder.h"

namespace {

inline const char* const kFakeEditorPath = TAVRO_FAKE_EDITOR;

std::unique_ptr<IMemoryBitmap> ReadPicture(const std::string& path) {
  const std::vector<std::uint8_t> file = ReadBytes(path);
  return DecodePng(file.data(), file.size());
}

}  // namespace

TEST(HostEditor, PicturesTheEditorAtItsOwnSizeAfterTheStateOptions) {
  ScratchFolder folder;
  const HostRun run = RunHostWith({"editor", kFakeEditorPath, "--set-normalised", "Shade=0.6", "--seconds", "0.5",
                                   "--screenshot", folder.File("editor.png")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
  const std::unique_ptr<IMemoryBitmap> picture = ReadPicture(folder.File("editor.png"));
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), 100);
  ASSERT_EQ(picture->Height(), 60);
  EXPECT_EQ(picture->Row(10)[10], MakePixel(255, 255, 153, 0));  // green 0.6 x 255 on the red half
  EXPECT_EQ(picture->Row(10)[90], MakePixel(255, 0, 153, 255));
  EXPECT_EQ(picture->Row(59)[50], MakePixel(255, 255, 255, 255));  // painted after effEditIdle
}

TEST(HostEditor, RefusesWhatItCannotShowInOneLine) {
  ScratchFolder folder;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"a library that is no plug-in", {"editor", kNoEntryPath}, 1, "exports neither"},
      {"a picture that is not a PNG", {"editor", kFakeEditorPath, "--screenshot", folder.File("editor.bmp")}, 2,
       "ending in .png"},
      {"a picture in a folder that does not exist",
       {"editor", kFakeEditorPath, "--seconds", "0", "--screenshot", folder.File("none/editor.png")}, 1,
       "cannot write"},
      {"a negative time", {"editor", kFakeEditorPath, "--seconds", "-1"}, 2, "--seconds needs a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = RunHostWith(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}
