// What the host does with input it cannot use: one line naming the problem, a non-zero exit
// status, and no output file that could pass for a finished one.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace {

// Runs the host on commands that must fail and compares the exit status, the error text and the
// files left behind with what each case expects. PrepareFiles fills a scratch folder with one
// usable input, a good program and bank saved by the host itself, and copies damaged in one place
// each. A table of cases then builds its command lines from that folder, which is why the
// arguments are a function of it and not a fixed list. A second test starts with an output file
// already in place and checks that a failed render does not touch it.
struct BadInputCase {
  const char* name;
  std::function<std::vector<std::string>(const ScratchFolder&)> args;
  int status;
  const char* message;
};

// Overwrites four bytes with the value, highest byte first: 21 becomes 00 00 00 15 in hexadecimal.
// The bytes must already exist, since the vector is not grown. The value is made unsigned before
// the shift, so that a negative one is written as its plain bit pattern.
void PutInt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (24 - 8 * i));
  }
}

// The files the cases use: a good input, things that are not audio or not plug-ins, a good
// program and a good bank, and damaged copies of them.
void PrepareFiles(const ScratchFolder& folder) {
  WriteImpulse(folder.File("impulse.wav"), 44100, 0.1);
  WriteBytes(folder.File("notes.txt"), {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', '\n'});
  WriteBytes(folder.File("text-plugin.so"), {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'b', 'r', 'a', 'r', 'y', '\n'});
  // The good files come from the host's own save command, so the damaged copies follow the layout
  // it writes. ASSERT_EQ returns from the function it stands in, which is why this helper returns
  // void.
  ASSERT_EQ(RunHostWith({"save", kPluginPath, folder.File("good.fxp")}).status, 0);
  ASSERT_EQ(RunHostWith({"save", kPluginPath, folder.File("good.fxb")}).status, 0);
  const std::vector<std::uint8_t> program = ReadBytes(folder.File("good.fxp"));
  const std::vector<std::uint8_t> bank = ReadBytes(folder.File("good.fxb"));

  // Each damaged copy starts again from the good bytes, so that an earlier change cannot be the
  // reason for a later failure.
  std::vector<std::uint8_t> bytes = program;
  bytes[0] = 'X';
  WriteBytes(folder.File("wrong-magic.fxp"), bytes);
  bytes = program;
  // The plug-in ID sits at offset 16; these four bytes are the ASCII codes of 'ABCD', the ID that
  // the error message must quote.
  PutInt(bytes, 16, 0x41424344);
  WriteBytes(folder.File("other-plugin.fxp"), bytes);
  // The first value takes bytes 56 to 59, so a cut at 60 keeps the header and that value and loses
  // the rest.
  WriteBytes(folder.File("truncated.fxp"), std::vector<std::uint8_t>(program.begin(), program.begin() + 60));
  bytes = program;
  // Offset 24 holds the count of parameters in a program. Only the count changes here, while the
  // values and the file's length stay as they were, so the two no longer agree.
  PutInt(bytes, 24, 21);
  WriteBytes(folder.File("miscounted.fxp"), bytes);
  bytes = program;
  PutInt(bytes, 56, 0x7FC00000);  // a NaN where a normalised value belongs
  WriteBytes(folder.File("nan-value.fxp"), bytes);
  // One byte short is enough: the bank must be refused even when nearly all of it is there.
  WriteBytes(folder.File("truncated.fxb"), std::vector<std::uint8_t>(bank.begin(), bank.end() - 1));
  bytes = bank;
  // In a bank the same offset holds the count of programs. A count of 129 promises more data than
  // the file has, so the expected message is the one for a truncated file.
  PutInt(bytes, 24, 129);
  WriteBytes(folder.File("miscounted.fxb"), bytes);
}

}  // namespace

// All cases share one folder that is prepared once. No case may leave an out.wav there, because
// the check for it after every run would then fail for the following cases too.
TEST(HostBadInput, EachProblemGetsOneLineAndAFailureStatus) {
  ScratchFolder folder;
  PrepareFiles(folder);
  const std::string plugin = kPluginPath;
  // Builds a render command that would work as it stands and appends the options under test, so
  // that a case using it can fail only through those options. The plug-in path is captured by
  // value, and the cases hold copies of this lambda in turn.
  auto render = [plugin](const ScratchFolder& f, std::vector<std::string> extra) {
    std::vector<std::string> args = {"render", plugin, f.File("impulse.wav"), f.File("out.wav")};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  // Status 1 is expected where the command can be read but a file or the plug-in does not fit it,
  // status 2 where the command line itself is wrong. So "Delay time=5" gives 1, as its limit of
  // 2.00 belongs to the plug-in, while a normalised 2 gives 2, as the range 0 to 1 holds for every
  // parameter. Programs count from 0, which makes 128 the first number past the last of 128
  // programs.
  const BadInputCase cases[] = {
      {"a missing input", [plugin](const ScratchFolder& f) {
         return std::vector<std::string>{"render", plugin, f.File("missing.wav"), f.File("out.wav")};
       }, 1, "cannot read"},
      {"an input that is not audio", [plugin](const ScratchFolder& f) {
         return std::vector<std::string>{"render", plugin, f.File("notes.txt"), f.File("out.wav")};
       }, 1, "notes.txt"},
      {"an input that is a folder", [plugin](const ScratchFolder& f) {
         return std::vector<std::string>{"render", plugin, f.File(""), f.File("out.wav")};
       }, 1, "cannot read"},
      {"an output in a folder that does not exist", [plugin](const ScratchFolder& f) {
         // The host is expected to report the missing folder, not to create it.
         return std::vector<std::string>{"render", plugin, f.File("impulse.wav"), f.File("none/out.wav")};
       }, 1, "cannot write"},
      {"a plug-in file that does not exist", [](const ScratchFolder& f) {
         return std::vector<std::string>{"render", f.File("missing.so"), f.File("impulse.wav"), f.File("out.wav")};
       }, 1, "cannot load"},
      {"a plug-in file that is not a library", [](const ScratchFolder& f) {
         return std::vector<std::string>{"render", f.File("text-plugin.so"), f.File("impulse.wav"), f.File("out.wav")};
       }, 1, "cannot load"},
      {"a library without an entry point", [](const ScratchFolder& f) {
         // This file does load as a library, so the failure comes one step later than in the two
         // cases before it, at the search for an entry point.
         return std::vector<std::string>{"render", kNoEntryPath, f.File("impulse.wav"), f.File("out.wav")};
       }, 1, "exports neither VSTPluginMain nor main"},
      {"an entry point that returns no effect", [](const ScratchFolder& f) {
         return std::vector<std::string>{"render", kNullEffectPath, f.File("impulse.wav"), f.File("out.wav")};
       }, 1, "returned no effect"},
      {"a record with the wrong magic", [](const ScratchFolder& f) {
         // The message must quote the four characters that the fake plug-in puts in its record.
         return std::vector<std::string>{"render", kBadMagicPath, f.File("impulse.wav"), f.File("out.wav")};
       }, 1, "magic 'Nope'"},
      {"an unknown program name", [render](const ScratchFolder& f) { return render(f, {"--program", "Red Skies"}); },
       1, "no program named 'Red Skies'"},
      {"a program number past the last", [render](const ScratchFolder& f) { return render(f, {"--program", "128"}); },
       1, "there is no program 128"},
      {"an unknown parameter name", [render](const ScratchFolder& f) { return render(f, {"--set", "Colour=red"}); },
       1, "no parameter named 'Colour'"},
      {"a value the plug-in refuses", [render](const ScratchFolder& f) { return render(f, {"--set", "Pan mode=ping pong"}); },
       1, "refused the value 'ping pong' for Pan mode"},
      {"a value that is no number", [render](const ScratchFolder& f) { return render(f, {"--set", "Delay time=abc"}); },
       1, "'abc' is neither a number nor a display text of Delay time"},
      {"a number followed by other text", [render](const ScratchFolder& f) { return render(f, {"--set", "Delay time=0.3s"}); },
       1, "'0.3s' is neither a number nor a display text of Delay time"},
      {"a value above the range", [render](const ScratchFolder& f) { return render(f, {"--set", "Delay time=5"}); },
       1, "5 lies outside the range of Delay time, whose largest value is 2.00"},
      {"a value below the range", [render](const ScratchFolder& f) { return render(f, {"--set", "Panning=-2"}); },
       1, "-2 lies outside the range of Panning, whose smallest value is -1.57"},
      {"a whole number below the range", [render](const ScratchFolder& f) { return render(f, {"--set", "Drive iterations=0"}); },
       1, "0 lies outside the range of Drive iterations, whose smallest value is 1"},
      {"a preset with the wrong magic", [render](const ScratchFolder& f) { return render(f, {"--preset", f.File("wrong-magic.fxp")}); },
       1, "not a preset file"},
      {"a preset of another plug-in", [render](const ScratchFolder& f) { return render(f, {"--preset", f.File("other-plugin.fxp")}); },
       1, "belongs to the plug-in with ID 'ABCD'"},
      {"a truncated program", [render](const ScratchFolder& f) { return render(f, {"--preset", f.File("truncated.fxp")}); },
       1, "truncated"},
      {"a program whose counts do not add up", [render](const ScratchFolder& f) { return render(f, {"--preset", f.File("miscounted.fxp")}); },
       1, "do not add up"},
      {"a program with a value that is no number", [render](const ScratchFolder& f) { return render(f, {"--preset", f.File("nan-value.fxp")}); },
       1, "not within 0 to 1"},
      {"a truncated bank", [render](const ScratchFolder& f) { return render(f, {"--preset", f.File("truncated.fxb")}); },
       1, "truncated"},
      {"a bank whose program count does not add up", [render](const ScratchFolder& f) { return render(f, {"--preset", f.File("miscounted.fxb")}); },
       1, "truncated"},
      {"a missing preset", [render](const ScratchFolder& f) { return render(f, {"--preset", f.File("missing.fxp")}); },
       1, "cannot read"},
      {"a file rate other than the one asked for", [render](const ScratchFolder& f) { return render(f, {"--rate", "48000"}); },
       1, "does not resample"},
      {"an unknown command", [](const ScratchFolder&) { return std::vector<std::string>{"play"}; }, 2,
       "unknown command 'play'"},
      {"a missing argument", [plugin](const ScratchFolder&) { return std::vector<std::string>{"render", plugin}; }, 2,
       "render takes 3 arguments"},
      {"an option of another command", [plugin](const ScratchFolder&) {
         // The message shows that --tail is known to the host and is refused only for this
         // command.
         return std::vector<std::string>{"info", plugin, "--tail", "2"};
       }, 2, "--tail does not apply to info"},
      {"a block size that is no number", [render](const ScratchFolder& f) { return render(f, {"--block", "big"}); },
       2, "--block needs a number"},
      {"a normalised value beyond 1", [render](const ScratchFolder& f) { return render(f, {"--set-normalised", "Pan mode=2"}); },
       2, "from 0 to 1"},
      {"a save to a name that is neither program nor bank", [plugin](const ScratchFolder& f) {
         // The ending of the name chooses between program and bank, so any other ending leaves
         // nothing to save. Unlike the mistakes in the cases just above, this one gives status 1.
         return std::vector<std::string>{"save", plugin, f.File("state.txt")};
       }, 1, "must end in .fxp"},
  };
  for (const BadInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = RunHostWith(c.args(folder));
    EXPECT_EQ(run.status, c.status);
    // Only the telling part of the message is compared, so the words around it may change without
    // breaking the case.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // With a start position of 0, rfind can match only at the very beginning, so this checks that
    // the error text opens with the host's name.
    EXPECT_EQ(run.err.rfind("tavro-host: ", 0), 0u) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.wav")));
    // An unfinished render must not stay behind under its partial name either.
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.wav.partial")));
  }
}

// The input and the output path are both usable here and only the preset is damaged, so the render
// fails for a reason that has nothing to do with the file it would replace.
TEST(HostBadInput, AFailedRenderLeavesAnEarlierOutputAsItWas) {
  ScratchFolder folder;
  PrepareFiles(folder);
  const std::vector<std::uint8_t> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  WriteBytes(folder.File("out.wav"), earlier);
  const HostRun run = RunHostWith({"render", kPluginPath, folder.File("impulse.wav"), folder.File("out.wav"),
                                   "--preset", folder.File("truncated.fxp")});
  EXPECT_EQ(run.status, 1);
  // The whole content is compared, so an output that was emptied or partly overwritten fails as
  // well.
  EXPECT_EQ(ReadBytes(folder.File("out.wav")), earlier);
}
