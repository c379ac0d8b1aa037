// The host's editor command with a real window (X11 on Linux, Windows under Wine): the window's size comes from the
// plug-in's rectangle, the state options come first, the host idles the editor, and the picture
// is what the editor painted.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "HostTestSupport.h"
#include "raster/IPngDecoder.h"

namespace {

inline const char* const kFakeEditorPath = TAVRO_FAKE_EDITOR;
inline const char* const kPreviewPath = TAVRO_PREVIEW_PNG;
inline const char* const kClapPath = TAVRO_CLAP_PATH;

std::unique_ptr<IMemoryBitmap> ReadPicture(const std::string& path) {
  const std::vector<std::uint8_t> file = ReadBytes(path);
  return DecodePng(file.data(), file.size());
}

// The reference picture is composed by the image generator: it may differ from the editor's own
// blending by one step per channel.
bool WithinOneStep(IPixel a, IPixel b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 1) return false;
  }
  return true;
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

// The delay's own editor: its "Delay time" knob as the reference picture of the defaults shows it,
// and turned up after --set.
TEST(HostEditor, PicturesTheDelaysEditorInTheStateAsked) {
  ScratchFolder folder;
  const std::unique_ptr<IMemoryBitmap> preview = ReadPicture(kPreviewPath);
  ASSERT_TRUE(preview);
  struct Case {
    const char* name;
    std::vector<std::string> state;
    bool asPreview;
  };
  const Case cases[] = {{"defaults", {"--seconds", "0.3"}, true},
                        {"at once", {"--seconds", "0"}, true},
                        {"a longer delay", {"--seconds", "0.3", "--set", "Delay time=1.5"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"editor", kPluginPath, "--screenshot", folder.File("delay.png")};
    args.insert(args.end(), c.state.begin(), c.state.end());
    const HostRun run = RunHostWith(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::unique_ptr<IMemoryBitmap> picture = ReadPicture(folder.File("delay.png"));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 736);
    ASSERT_EQ(picture->Height(), 512);
    int differing = 0;
    for (int y = 72; y < 168; ++y) {
      for (int x = 138; x < 232; ++x) differing += !WithinOneStep(picture->Row(y)[x], preview->Row(y)[x]);
    }
    EXPECT_EQ(differing == 0, c.asPreview) << differing << " pixels of the knob differ from the reference";
  }
}

// The CLAP build's editor, embedded and served through the host's timers, shows the VST 2 build's
// pixels in each state.
TEST(HostEditor, PicturesTheClapEditorAsTheVst2Ones) {
  ScratchFolder folder;
  const std::vector<std::string> states[] = {{"--seconds", "0.3"},
                                             {"--seconds", "0"},
                                             {"--seconds", "0.3", "--program", "2", "--set", "Delay time=1.5"}};
  for (const std::vector<std::string>& state : states) {
    SCOPED_TRACE(state.back());
    std::unique_ptr<IMemoryBitmap> pictures[2];
    const char* const plugins[2] = {kPluginPath, kClapPath};
    for (int i = 0; i < 2; ++i) {
      std::vector<std::string> args = {"editor", plugins[i], "--screenshot", folder.File("editor.png")};
      args.insert(args.end(), state.begin(), state.end());
      const HostRun run = RunHostWith(args);
      ASSERT_EQ(run.status, 0) << plugins[i] << ": " << run.err;
      pictures[i] = ReadPicture(folder.File("editor.png"));
      ASSERT_TRUE(pictures[i]);
    }
    ASSERT_EQ(pictures[1]->Width(), pictures[0]->Width());
    ASSERT_EQ(pictures[1]->Height(), pictures[0]->Height());
    int differing = 0;
    for (int y = 0; y < pictures[0]->Height(); ++y) {
      for (int x = 0; x < pictures[0]->Width(); ++x) differing += pictures[0]->Row(y)[x] != pictures[1]->Row(y)[x];
    }
    EXPECT_EQ(differing, 0) << "pixels differ between the two builds' editors";
  }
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
