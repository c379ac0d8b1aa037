// The host run on the real plug-in library, as a user runs it from the command line.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "tools/host/OutputFile.h"
#include "tools/host/PresetFile.h"
#include "tools/host/WavCodec.h"

namespace {

// Holds the texts exactly as the host prints them, so numbers are compared in their displayed
// form. The field order is that of the capture groups in ParameterRows and of the braced rows in
// the tests; changing it means changing all three.
struct ParameterRow {
  std::string name, label, display;
};

// The parameter rows of `info --json`, one object per line.
std::vector<ParameterRow> ParameterRows(const std::string& json) {
  std::vector<ParameterRow> rows;
  // The pattern ends at the closing quote of the display, so fields may follow it in a row. It
  // depends on the exact spacing and key order of the output: a row printed otherwise is passed
  // over silently, which is why callers check the number of rows before indexing.
  const std::regex row(R"re(\{"index": \d+, "name": "([^"]*)", "label": "([^"]*)", "display": "([^"]*)")re");
  for (std::sregex_iterator it(json.begin(), json.end(), row), end; it != end; ++it) {
    rows.push_back({(*it)[1], (*it)[2], (*it)[3]});
  }
  return rows;
}

// Cuts out the text from the "programs" key to the next closing bracket and collects the quoted
// strings in it. A program name containing a bracket would end the section early. Without the key,
// substr throws std::out_of_range and the test fails.
std::vector<std::string> ProgramNames(const std::string& json) {
  std::vector<std::string> names;
  const std::size_t start = json.find("\"programs\": [");
  const std::size_t end = json.find(']', start);
  const std::string section = json.substr(start, end - start);
  // The line break and four spaces before the quote keep the "programs" key itself from matching,
  // since the section starts right at that key.
  const std::regex name("\n    \"([^\"]*)\"");
  for (std::sregex_iterator it(section.begin(), section.end(), name), stop; it != stop; ++it) names.push_back((*it)[1]);
  return names;
}

// Seven named programs, then 121 slots called "-", to make 128. Order matters as well as content:
// "Gentle Comb" has index 5, and the bank test counts on that.
std::vector<std::string> FactoryProgramNames() {
  std::vector<std::string> names = {"Init",       "Blue Skies",  "Hard Sell", "Claustrophobic",
                                    "Syncopated Drummer", "Gentle Comb", "What"};
  names.resize(128, "-");
  return names;
}

// Index of the largest magnitude of a channel within [first, last).
std::size_t LoudestFrame(const std::vector<double>& channel, std::size_t first, std::size_t last) {
  // Starting at the first frame gives an empty range a defined result, first itself. The strict
  // comparison below keeps the earliest of equal peaks, so a silent range also returns first. The
  // caller must keep last within the channel's length.
  std::size_t loudest = first;
  for (std::size_t frame = first; frame < last; ++frame) {
    if (std::fabs(channel[frame]) > std::fabs(channel[loudest])) loudest = frame;
  }
  return loudest;
}

// Every parameter through the host's normalised values, as host automation sets them; the drift,
// which draws on a process-wide random sequence, is off so that two renders can be compared.
std::vector<std::string> EveryParameterSet() {
  // The values are multiples of 1/16, such as 0.8125 = 13/16, so a float holds each one exactly
  // and nothing is lost between the text, the plug-in and a preset file.
  const std::pair<const char*, const char*> values[] = {
      {"Delay time", "0.375"},          {"LFO amount", "0.25"},        {"LFO frequency", "0.5"},
      {"Drift amount", "0"},            {"Drift speed", "0.5"},        {"Tempo sync delay time", "0"},
      {"Feedback amount", "0.8125"},    {"Stereo offset", "0.625"},    {"Pan mode", "0.5"},
      {"Panning", "0.75"},              {"Ducking amount", "0.125"},   {"Ducking attack", "0.5"},
      {"Ducking release", "0.25"},      {"Filter mode", "1"},          {"Low pass cutoff", "0.625"},
      {"High pass cutoff", "0.0625"},   {"Drive amount", "0.5"},       {"Drive mix", "0.75"},
      {"Drive filter cutoff", "0.875"}, {"Drive iterations", "0.25"},  {"Dry volume", "0.5"},
      {"Wet volume", "0.5"},
  };
  // Each pair becomes two arguments, the option and then "name=value", so the 22 parameters give
  // 44 arguments.
  std::vector<std::string> args;
  for (const auto& [name, value] : values) {
    args.push_back("--set-normalised");
    args.push_back(std::string(name) + "=" + value);
  }
  return args;
}

// Extends its own copy of the first list and leaves the second untouched, so one list of settings
// can serve several runs, each with its own command and paths in front.
std::vector<std::string> Concat(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

// Rows are compared by position, so a parameter that moves to another index fails here even if its
// name and default are unchanged.
TEST(HostEndToEnd, InfoListsEveryParameterWithItsDefaultAndEveryProgram) {
  const HostRun run = RunHostWith({"info", kPluginPath, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<ParameterRow> expected = {
      {"Delay time", "", "0.20"},          {"LFO amount", "", "0.00"},        {"LFO frequency", "hz", "2.00"},
      {"Drift amount", "", "0.00"},        {"Drift speed", "", "1.00"},       {"Tempo sync delay time", "", "Off"},
      {"Feedback amount", "", "0.50"},     {"Stereo offset", "", "0.00"},     {"Pan mode", "", "Static"},
      {"Panning", "", "0.00"},             {"Ducking amount", "", "0.00"},    {"Ducking attack", "", "10.00"},
      {"Ducking release", "", "10.00"},    {"Filter mode", "", "1 pole"},     {"Low pass cutoff", "", "0.75"},
      {"High pass cutoff", "", "0.00"},    {"Drive amount", "", "0.10"},      {"Drive mix", "", "1.00"},
      {"Drive filter cutoff", "", "1.00"}, {"Drive iterations", "", "1"},     {"Dry volume", "", "1.00"},
      {"Wet volume", "", "0.50"},
  };
  const std::vector<ParameterRow> rows = ParameterRows(run.out);
  // Stops the test on a wrong count, because the loop below indexes rows with the positions of
  // expected.
  ASSERT_EQ(rows.size(), expected.size()) << run.out;
  for (std::size_t index = 0; index < expected.size(); ++index) {
    SCOPED_TRACE(expected[index].name);
    EXPECT_EQ(rows[index].name, expected[index].name);
    EXPECT_EQ(rows[index].label, expected[index].label);
    EXPECT_EQ(rows[index].display, expected[index].display);
  }
  EXPECT_EQ(ProgramNames(run.out), FactoryProgramNames());
  // These fields are looked for as raw text, spacing included. A change in the layout of the JSON
  // therefore fails here just as a changed value does.
  for (const char* field : {"\"magic\": 1450406992", "\"uniqueIdText\": \"'VorD'\"", "\"version\": 10000",
                            "\"inputs\": 2", "\"outputs\": 2", "\"initialDelay\": 0", "\"vstVersion\": 2400",
                            "\"speakersIn\": {\"type\": 1, \"channels\": 2}",
                            "\"speakersOut\": {\"type\": 1, \"channels\": 2}", "\"receiveVstTimeInfo\": 1"}) {
    EXPECT_NE(run.out.find(field), std::string::npos) << field;
  }
}

// Values at the very ends of a range, or beyond them by less than the plug-in's display shows,
// are what the user asked for and are taken.
TEST(HostEndToEnd, SettingsAtTheEndsOfTheirRangesAreTaken) {
  // "Wet volume=2.004" is past 2 but still displays as 2.00, and -1.5708 is about 0.000004 below
  // minus half pi. The blanks around -0.25 check that a value is read with space on both sides.
  const HostRun run = RunHostWith({"info", kPluginPath, "--json", "--set", "Delay time=2", "--set", "Panning=-1.5708",
                                   "--set", "Drive iterations=16", "--set", "Dry volume=0", "--set", "Wet volume=2.004",
                                   "--set", "Feedback amount= -0.25 ", "--set", "Tempo sync delay time=1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<ParameterRow> rows = ParameterRows(run.out);
  ASSERT_EQ(rows.size(), 22u) << run.out;
  // Pairs of a row index, counted from 0 in the order of the parameter list, and the display
  // expected there: 9 is "Panning" and 19 is "Drive iterations". They follow the command line and
  // not the row order.
  const std::pair<std::size_t, const char*> expected[] = {{0, "2.00"}, {9, "-1.57"}, {19, "16"}, {20, "0.00"},
                                                          {21, "2.00"}, {6, "-0.25"}, {5, "1"}};
  for (const auto& [index, display] : expected) {
    SCOPED_TRACE(rows[index].name);
    EXPECT_EQ(rows[index].display, display);
  }
}

// Half a second of input is 22050 frames, and the tail of 0.5 s adds as many, hence the 44100
// frames expected. The output is float because WriteImpulse writes a float file and the host keeps
// the format of its input.
TEST(HostEndToEnd, ImpulseThroughTheDefaultsEchoesAfterTwoTenthsOfASecond) {
  ScratchFolder folder;
  WriteImpulse(folder.File("impulse.wav"), 44100, 0.5);
  const HostRun run = RunHostWith({"render", kPluginPath, folder.File("impulse.wav"), folder.File("out.wav"),
                                   "--tail", "0.5"});
  ASSERT_EQ(run.status, 0) << run.err;
  const AudioData out = ReadWav(folder.File("out.wav"));
  ASSERT_EQ(out.Frames(), 44100u);
  EXPECT_EQ(out.format, SampleFormat::Float32);
  for (std::size_t channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    const std::vector<double>& samples = out.channels[channel];
    EXPECT_NEAR(samples[0], 1.0, 1e-6);  // the dry impulse at full "Dry volume"
    // The default delay of 0.20 s puts the echo near frame 8820, and the tolerance of 0.001 s
    // allows 44 frames either way. The search starts at 100 to pass over the dry impulse and stops
    // at 13230, or 0.3 s, before a repeat at 0.4 s could be picked instead.
    const std::size_t echo = LoudestFrame(samples, 100, 13230);
    EXPECT_NEAR(static_cast<double>(echo) / 44100.0, 0.2, 0.001);
    // Needed because LoudestFrame gives a position even for silence. The later check for quiet
    // stops 50 frames before the peak, to leave out the rise of the echo.
    EXPECT_GT(std::fabs(samples[echo]), 0.05);
    // Nothing between the impulse and its echo.
    EXPECT_LT(std::fabs(samples[LoudestFrame(samples, 100, echo - 50)]), 1e-3);
  }
}

TEST(HostEndToEnd, MonoInputFeedsBothChannels) {
  ScratchFolder folder;
  AudioData mono;
  mono.channels = {std::vector<double>(4410)};
  // 0.5 is code 16384 in 16 bits, so the input file holds it exactly. The tolerance of 1e-4 below
  // is about three 16-bit steps.
  mono.channels[0][0] = 0.5;
  WriteBytes(folder.File("mono.wav"), EncodeWav(mono, SampleFormat::Pcm16));
  const HostRun run = RunHostWith({"render", kPluginPath, folder.File("mono.wav"), folder.File("out.wav")});
  ASSERT_EQ(run.status, 0) << run.err;
  const AudioData out = ReadWav(folder.File("out.wav"));
  ASSERT_EQ(out.channels.size(), 2u);
  EXPECT_EQ(out.format, SampleFormat::Pcm16);  // written the way the input came
  EXPECT_NEAR(out.channels[0][0], 0.5, 1e-4);
  EXPECT_NEAR(out.channels[1][0], 0.5, 1e-4);
}

// Three runs of the host: one saves the settings to a file, one renders with the settings given
// directly, one renders with only the saved file. Equal audio from the last two shows that the
// file carries every setting that affects the sound.
TEST(HostEndToEnd, ProgramSavedToFxpRendersIdenticallyInAFreshInstance) {
  ScratchFolder folder;
  const std::vector<std::string> settings = EveryParameterSet();
  const HostRun saved = RunHostWith(Concat({"save", kPluginPath, folder.File("state.fxp")}, settings));
  ASSERT_EQ(saved.status, 0) << saved.err;
  const HostRun direct = RunHostWith(Concat(
      {"render", kPluginPath, "@phrase", folder.File("direct.wav"), "--tail", "1"}, settings));
  ASSERT_EQ(direct.status, 0) << direct.err;
  const HostRun loaded = RunHostWith({"render", kPluginPath, "@phrase", folder.File("loaded.wav"), "--tail", "1",
                                      "--preset", folder.File("state.fxp")});
  ASSERT_EQ(loaded.status, 0) << loaded.err;

  const AudioData a = ReadWav(folder.File("direct.wav"));
  const AudioData b = ReadWav(folder.File("loaded.wav"));
  // The tail of 1 s is part of these 4 s. Checking the length first also rules out two empty
  // renders passing as equal.
  ASSERT_EQ(a.Frames(), 4u * 44100u);
  EXPECT_EQ(a.channels, b.channels);
}

TEST(HostEndToEnd, BankSavedToFxbRestoresEveryProgramNameAndValue) {
  ScratchFolder folder;
  // No option names the kind of file: the .fxb name is all that asks for a bank. The two settings
  // go to the program chosen by --program, here by name and further down by its number, 5.
  const HostRun saved = RunHostWith({"save", kPluginPath, folder.File("bank.fxb"), "--program", "Gentle Comb",
                                     "--set-normalised", "Delay time=0.25", "--set-normalised", "Wet volume=0.25"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  Result<PresetFile> bank = DecodePresetFile(ReadBytes(folder.File("bank.fxb")));
  ASSERT_TRUE(bank) << bank.Message();
  // The kind is settled before programs is used, and the count before slot 5 is indexed.
  ASSERT_EQ(bank->kind, PresetKind::BankValues);
  ASSERT_EQ(bank->programs.size(), 128u);
  std::vector<std::string> names;
  for (const PresetProgram& program : bank->programs) names.push_back(program.name);
  EXPECT_EQ(names, FactoryProgramNames());
  // The edit of the current program went into its slot.
  EXPECT_EQ(bank->programs[5].values[0], 0.25f);
  // Index 21 is "Wet volume", the last of the 22 parameters. 0.25 is exact in a float, so plain
  // equality holds.
  EXPECT_EQ(bank->programs[5].values[21], 0.25f);

  // Loaded into a fresh instance, the bank gives back every name and value: saved again, it is the
  // same file, and the edited program shows its values.
  const HostRun again = RunHostWith({"save", kPluginPath, folder.File("again.fxb"), "--preset", folder.File("bank.fxb")});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadBytes(folder.File("again.fxb")), ReadBytes(folder.File("bank.fxb")));
  const HostRun info = RunHostWith({"info", kPluginPath, "--json", "--preset", folder.File("bank.fxb"), "--program", "5"});
  ASSERT_EQ(info.status, 0) << info.err;
  const std::vector<ParameterRow> rows = ParameterRows(info.out);
  ASSERT_EQ(rows.size(), 22u);
  EXPECT_EQ(rows[0].display, "0.13");   // 0.001 + 1.999 x 0.25^2
  EXPECT_EQ(rows[21].display, "0.50");  // 2 x 0.25
}
