// The host's editor command on the VST 3 bundle, in a real window: the view embedded through its
// frame (and, on Linux, served by the frame's run loop) paints the same picture as the VST 2
// build's editor in the same state.

#include <gtest/gtest.h>

#include "HostTestSupport.h"

TEST(HostVst3Editor, TheViewPaintsWhatTheVst2EditorPaintsInTheSameState) {
  ScratchFolder folder;
  for (const char* program : {"Init", "Hard Sell"}) {
    SCOPED_TRACE(program);
    for (const char* plugin : {kPluginPath, TAVRO_VST3_BUNDLE_PATH}) {
      const HostRun run = RunHostWith({"editor", plugin, "--program", program, "--seconds", "0.3", "--screenshot",
                                       folder.File(plugin == kPluginPath ? "vst2.png" : "vst3.png")});
      ASSERT_EQ(run.status, 0) << plugin << ": " << run.err;
    }
    const std::vector<std::uint8_t> vst2 = ReadBytes(folder.File("vst2.png"));
    ASSERT_FALSE(vst2.empty());
    EXPECT_EQ(ReadBytes(folder.File("vst3.png")), vst2);
  }
}
