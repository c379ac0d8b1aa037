// The audio and parameter callbacks of the effect record and the calls the adapter makes into the
// host: edits, time queries, MIDI and SysEx.
#include <climits>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPlugVST.h"

namespace vsttest {
namespace {

using testplug::kCurved;
using testplug::kFourChoices;

// A ramp no two samples of which are equal, exactly representable in 32 bits.
std::vector<float> Ramp(int frames, float start) {
  // Steps of 1/1024 stay exact in a float for the small values used here, so the tests can compare
  // with equality. Since no sample repeats, a block that is shifted, swapped or written twice
  // shows up as a difference.
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) samples[i] = start + static_cast<float>(i) / 1024.f;
  return samples;
}

using CallbacksTest = HostedPlugTest;

// The test plug passes its input through, so the expected output is the input itself. The outputs
// are filled beforehand with a value that tells overwriting from adding.
TEST_F(CallbacksTest, ProcessReplacingOverwritesAndProcessAccumulates) {
  const std::vector<float> left = Ramp(256, 0.25f), right = Ramp(256, -0.5f);
  float* inputs[] = {const_cast<float*>(left.data()), const_cast<float*>(right.data())};

  // Had processReplacing added to the buffer, the first left sample would be 3.25 instead of 0.25.
  std::vector<float> out0(256, 3.f), out1(256, 3.f);
  float* outputs[] = {out0.data(), out1.data()};
  effect->processReplacing(effect, inputs, outputs, 256);
  EXPECT_EQ(out0, left);  // 32 to 64 bits and back is lossless
  EXPECT_EQ(out1, right);

  // Starting from 1, the accumulating call must give 1.25 for the first left sample and 0.5 for
  // the first right one. Both sums are exact in a float.
  std::fill(out0.begin(), out0.end(), 1.f);
  std::fill(out1.begin(), out1.end(), 1.f);
  effect->process(effect, inputs, outputs, 256);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(out0[i], 1.f + left[i]) << i;
    EXPECT_EQ(out1[i], 1.f + right[i]) << i;
  }
}

TEST_F(CallbacksTest, DoublePathHandsTheHostArraysToTheEffect) {
  std::vector<double> left(128, 0.125), right(128, -0.375), out0(128, 9.0), out1(128, 9.0);
  double* inputs[] = {left.data(), right.data()};
  double* outputs[] = {out0.data(), out1.data()};
  effect->processDoubleReplacing(effect, inputs, outputs, 128);
  // Compares addresses, not samples: the effect must be given the host's own arrays, with no copy
  // in between.
  EXPECT_EQ(plug->lastInputs, (std::vector<double*>{left.data(), right.data()}));
  EXPECT_EQ(plug->lastOutputs, (std::vector<double*>{out0.data(), out1.data()}));
  EXPECT_EQ(out0, left);
  EXPECT_EQ(out1, right);
}

// Runs all three audio entry points with a host block far longer than the agreed block size. The
// effect may see at most 64 frames at a time, yet the host must get its whole block back in order.
TEST_F(CallbacksTest, HostBlocksLongerThanTheBlockSizeAreProcessedInSlices) {
  // 1000 frames are 15 blocks of 64 and a rest of 40, so at least 16 slices are needed and the
  // length is not a multiple of the block size.
  Dispatch(effSetBlockSize, 0, 64);
  const int frames = 1000;
  const std::vector<float> left = Ramp(frames, 0.f), right = Ramp(frames, -1.f);
  std::vector<double> left64(left.begin(), left.end()), right64(right.begin(), right.end());
  for (const char* path : {"replacing", "accumulating", "double"}) {
    SCOPED_TRACE(path);
    // The list grows with every block processed, so without this the sum below would include the
    // previous path's frames.
    plug->blockFrames.clear();
    // Zeroed outputs let the accumulating path be checked like the other two, as 0 plus the input
    // is the input.
    std::vector<float> out0(frames, 0.f), out1(frames, 0.f);
    std::vector<double> out0d(frames, 0.0), out1d(frames, 0.0);
    float* inputs[] = {const_cast<float*>(left.data()), const_cast<float*>(right.data())};
    float* outputs[] = {out0.data(), out1.data()};
    double* inputs64[] = {left64.data(), right64.data()};
    double* outputs64[] = {out0d.data(), out1d.data()};
    const std::string which = path;
    if (which == "replacing") effect->processReplacing(effect, inputs, outputs, frames);
    if (which == "accumulating") effect->process(effect, inputs, outputs, frames);
    if (which == "double") {
      effect->processDoubleReplacing(effect, inputs64, outputs64, frames);
      // The doubles began as floats, so narrowing them loses nothing and the same comparisons
      // serve every path.
      out0.assign(out0d.begin(), out0d.end());
      out1.assign(out1d.begin(), out1d.end());
    }
    for (int sliceFrames : plug->blockFrames) EXPECT_LE(sliceFrames, 64);
    // The frame counts alone would also add up if a slice went to the wrong offset; the ramp
    // comparisons below catch that.
    EXPECT_EQ(std::accumulate(plug->blockFrames.begin(), plug->blockFrames.end(), 0), frames);
    EXPECT_EQ(out0, left);
    EXPECT_EQ(out1, right);
  }
}

// Each case makes one argument unusable and calls all three entry points. The outputs must keep
// their 7s and the effect must not be called at all.
TEST_F(CallbacksTest, NothingIsProcessedWithoutFramesArraysOrRecord) {
  std::vector<float> in(32, 0.5f), out(32, 7.f);
  float* good[] = {in.data(), in.data()};
  float* outputs[] = {out.data(), out.data()};
  // Stands in for the inputs of the float calls, while halfMissing64 stands in for the outputs of
  // the double call, so a missing channel is tried on both sides.
  float* halfMissing[] = {in.data(), nullptr};
  std::vector<double> in64(32, 0.5), out64(32, 7.0);
  double* good64[] = {in64.data(), in64.data()};
  double* outputs64[] = {out64.data(), out64.data()};
  double* halfMissing64[] = {nullptr, out64.data()};
  struct Case {
    const char* what;
    AEffect* record;
    float** inputs;
    float** outputs;
    double** inputs64;
    double** outputs64;
    VstInt32 frames;
  };
  const Case cases[] = {
      {"negative frames", effect, good, outputs, good64, outputs64, -32},
      {"no frames", effect, good, outputs, good64, outputs64, 0},
      {"no input arrays", effect, nullptr, outputs, nullptr, outputs64, 32},
      {"no output arrays", effect, good, nullptr, good64, nullptr, 32},
      {"a missing channel", effect, halfMissing, outputs, good64, halfMissing64, 32},
      {"no record", nullptr, good, outputs, good64, outputs64, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The function pointers come from the real record and only the argument may be null, which is
    // how the "no record" case can be called.
    effect->processReplacing(c.record, c.inputs, c.outputs, c.frames);
    effect->process(c.record, c.inputs, c.outputs, c.frames);
    effect->processDoubleReplacing(c.record, c.inputs64, c.outputs64, c.frames);
    EXPECT_EQ(out, std::vector<float>(32, 7.f));
    EXPECT_EQ(out64, std::vector<double>(32, 7.0));
    // Unchanged outputs would not prove this by themselves, since the effect could have run and
    // its result been dropped.
    EXPECT_TRUE(plug->blockFrames.empty());
  }
}

TEST_F(CallbacksTest, ParametersAreReadAndSetNormalised) {
  // The value 0.2 lies about 0.0995 of the way from 0.001 to 2, and 0.3155 is the square root of
  // that. The host therefore sees the position on the parameter's curve, not the linear one.
  EXPECT_NEAR(effect->getParameter(effect, kCurved), 0.3155, 1e-4);
  effect->setParameter(effect, kFourChoices, 1.0f);
  // The top of the normalised range is the last of four choices, counted from 0.
  EXPECT_EQ(plug->Parameter(kFourChoices)->Value(), 3.0);
  EXPECT_EQ(plug->changed, std::vector<int>{kFourChoices});
  EXPECT_EQ(effect->getParameter(effect, kFourChoices), 1.0f);
  EXPECT_TRUE(Host().Calls().empty());  // host changes are not echoed back
}

// An index outside the table reads as 0 and sets nothing. The extreme values would expose a check
// that handles only one end of the range.
TEST_F(CallbacksTest, ParameterIndexesOutsideTheTableAreIgnored) {
  for (VstInt32 index : {22, -1, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(effect->getParameter(effect, index), 0.f);
    effect->setParameter(effect, index, 0.5f);
  }
  EXPECT_TRUE(plug->changed.empty());
  // A null record is treated like a bad index: it reads as 0, and kCurved still holds 0.2 after
  // the write.
  EXPECT_EQ(effect->getParameter(nullptr, 0), 0.f);
  effect->setParameter(nullptr, 0, 0.5f);
  EXPECT_EQ(plug->Parameter(kCurved)->Value(), 0.2);
}

// Fixes only that the stored value is finite and within the parameter's range, not which value a
// NaN turns into.
TEST_F(CallbacksTest, HostValuesOutsideZeroToOneStayInRange) {
  for (float value : {std::numeric_limits<float>::quiet_NaN(), -1.f, 2.f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(value);
    effect->setParameter(effect, kCurved, value);
    const double stored = plug->Parameter(kCurved)->Value();
    EXPECT_TRUE(std::isfinite(stored));
    EXPECT_GE(stored, 0.001);
    EXPECT_LE(stored, 2.0);
  }
}

TEST_F(CallbacksTest, SetParameterShowsTheValueOnTheEditor) {
  auto* editor = new testplug::RecordingEditor();
  plug->AttachEditor(editor);
  // Drops whatever attaching the editor showed, so that the count below covers the host's change
  // alone.
  editor->shown.clear();
  effect->setParameter(effect, kCurved, 0.5f);
  ASSERT_EQ(editor->shown.size(), 1u);
  EXPECT_EQ(editor->shown[0].index, kCurved);
  // 0.5 is exact in both float and double, so equality holds after the conversion. The editor gets
  // the normalised value, as the flag on the next line confirms.
  EXPECT_EQ(editor->shown[0].value, 0.5);
  EXPECT_TRUE(editor->shown[0].normalised);
}

// The host must hear begin, automate and end in that order, all for the same parameter.
TEST_F(CallbacksTest, AnEditFromTheEditorIsAnnouncedToTheHost) {
  plug->BeginParameterEdit(kCurved);
  {
    // The plugin lock is held just for applying the value; the braces release it before the edit
    // is ended.
    IPluginLockGuard hold(plug->Lock());
    plug->ApplyEditorValue(kCurved, 0.25);
  }
  plug->EndParameterEdit(kCurved);
  const std::vector<HostCall> calls = Host().Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
  EXPECT_EQ(calls[1].opt, 0.25f);
  EXPECT_EQ(calls[2].opcode, audioMasterEndEdit);
  for (const HostCall& call : calls) EXPECT_EQ(call.index, kCurved);
}

// ---- Host time ----

TEST_F(CallbacksTest, TempoIsGivenOnlyWhenTheHostVouchesForIt) {
  // The tempo counts only if there is a record, its flag is set and the value is above zero; every
  // other case gives 0. The first case sets the flag but answers no record, so the flag cannot
  // help there.
  struct Case {
    const char* what;
    bool answers;
    VstInt32 flags;
    double tempo;
    double expected;
  };
  const Case cases[] = {
      {"no record", false, kVstTempoValid, 120, 0},
      {"flag missing", true, kVstPpqPosValid, 120, 0},
      {"valid", true, kVstTempoValid, 120, 120},
      {"zero", true, kVstTempoValid, 0, 0},
      {"negative", true, kVstTempoValid, -10, 0},
      {"NaN", true, kVstTempoValid, std::nan(""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These fields are written without the host's mutex, which works because no other thread calls
    // this host during the test.
    Host().answersTime = c.answers;
    Host().time.flags = c.flags;
    Host().time.tempo = c.tempo;
    EXPECT_EQ(plug->HostTempo(), c.expected);
    // The value argument carries the flags the plug-in asks for. It must request the tempo even in
    // the case that gets no record.
    EXPECT_EQ(Host().Calls().back().value, kVstTempoValid);
  }
}

TEST_F(CallbacksTest, SamplePositionIsRoundedAndNeverNegative) {
  struct Case {
    bool answers;
    double position;
    int expected;
  };
  // 99.5 rounds up to 100 and 99.49 down to 99. Converting 1e12 or NaN straight to int is
  // undefined in C++, so both must be dealt with first: the large position ends at INT_MAX, the
  // NaN at 0.
  const Case cases[] = {{true, 99.5, 100}, {true, 99.49, 99}, {true, -5, 0}, {false, 1000, 0},
                        {true, 1e12, INT_MAX}, {true, std::nan(""), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    Host().answersTime = c.answers;
    Host().time.samplePos = c.position;
    EXPECT_EQ(plug->HostSamplePosition(), c.expected);
  }
}

TEST_F(CallbacksTest, TimeSignatureNeedsItsFlagAndNoNegativeParts) {
  struct Case {
    VstInt32 flags;
    VstInt32 numerator, denominator;
    int expectedNumerator, expectedDenominator;
  };
  // One bad part rejects the pair: -1/8 gives 0/0, not 0/8. A valid 0/0 reads the same as a
  // refused signature.
  const Case cases[] = {{kVstTimeSigValid, 7, 8, 7, 8},
                        {kVstTempoValid, 7, 8, 0, 0},
                        {kVstTimeSigValid, -1, 8, 0, 0},
                        {kVstTimeSigValid, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
    Host().answersTime = true;
    Host().time.flags = c.flags;
    Host().time.timeSigNumerator = c.numerator;
    Host().time.timeSigDenominator = c.denominator;
    // 99 shows that a refused signature is written as zeros, not left as the caller had it.
    int numerator = 99, denominator = 99;
    plug->HostTimeSignature(&numerator, &denominator);
    EXPECT_EQ(numerator, c.expectedNumerator);
    EXPECT_EQ(denominator, c.expectedDenominator);
  }
}

// The host's record holds a distinct value in nearly every field and only the flags change between
// cases, so a field written without its flag is noticed.
TEST_F(CallbacksTest, ReadHostTimeOverwritesOnlyWhatTheHostVouchesFor) {
  // The five validity flags that ReadHostTime must ask for in one request, whatever the host then
  // vouches for. The playing and cycle-active bits are not among them.
  const VstInt32 all = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstCyclePosValid | kVstTimeSigValid;
  Host().answersTime = true;
  Host().time = VstTimeInfo{};
  Host().time.samplePos = 4410;
  Host().time.ppqPos = 2;
  Host().time.tempo = 90;
  Host().time.barStartPos = 1;
  Host().time.cycleStartPos = 4;
  Host().time.cycleEndPos = 8;
  Host().time.timeSigNumerator = 3;
  Host().time.timeSigDenominator = 4;
  struct Case {
    const char* what;
    VstInt32 flags;
    IHostTime expected;
  };
  // The two booleans start as the opposite of what the "all" case expects, so both must really be
  // written there. With none of the five flags nothing is written, not even the sample position or
  // the playing state. Any one of them is enough for the sample position and both booleans, which
  // is why "signature only" turns loopActive to false.
  const IHostTime defaults{-1, -1, -1, -1, -1, -1, -1, -1, false, true};
  const Case cases[] = {
      {"only playing: none of the five", kVstTransportPlaying, defaults},
      {"all", all | kVstTransportPlaying, {90, 4410, 2, 1, 4, 8, 3, 4, true, false}},
      {"tempo only", kVstTempoValid | kVstTransportCycleActive, {90, 4410, -1, -1, -1, -1, -1, -1, false, true}},
      {"signature only", kVstTimeSigValid, {-1, 4410, -1, -1, -1, -1, 3, 4, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Host().time.flags = c.flags;
    // Starts afresh for each case, so a value from an earlier case cannot pass for one just
    // written.
    IHostTime time = defaults;
    plug->ReadHostTime(&time);
    EXPECT_EQ(time.tempo, c.expected.tempo);
    EXPECT_EQ(time.samplePosition, c.expected.samplePosition);
    EXPECT_EQ(time.ppqPosition, c.expected.ppqPosition);
    EXPECT_EQ(time.lastBarStart, c.expected.lastBarStart);
    EXPECT_EQ(time.cycleStart, c.expected.cycleStart);
    EXPECT_EQ(time.cycleEnd, c.expected.cycleEnd);
    EXPECT_EQ(time.numerator, c.expected.numerator);
    EXPECT_EQ(time.denominator, c.expected.denominator);
    EXPECT_EQ(time.transportRunning, c.expected.transportRunning);
    EXPECT_EQ(time.loopActive, c.expected.loopActive);
    EXPECT_EQ(Host().Calls().back().value, all);
  }
}

TEST_F(CallbacksTest, ReadHostTimeRefusesZeroTempoAndSignatureParts) {
  Host().answersTime = true;
  Host().time = VstTimeInfo{};
  // The flags vouch for a tempo and a signature, but the cleared record holds tempo 0 and
  // signature 4/0. The caller's 100 and 6/8 must survive, and the usable numerator 4 must not be
  // taken alone.
  Host().time.flags = kVstTempoValid | kVstTimeSigValid;
  Host().time.timeSigNumerator = 4;
  IHostTime time;
  time.tempo = 100;
  time.numerator = 6;
  time.denominator = 8;
  plug->ReadHostTime(&time);
  EXPECT_EQ(time.tempo, 100);
  EXPECT_EQ(time.numerator, 6);
  EXPECT_EQ(time.denominator, 8);
}

TEST_F(CallbacksTest, OfflineRenderingIsTheOfflineProcessLevel) {
  // Prefetching also runs ahead of real time but must not count as offline.
  for (VstIntPtr level : {kVstProcessLevelRealtime, kVstProcessLevelPrefetch, kVstProcessLevelOffline}) {
    SCOPED_TRACE(level);
    Host().processLevel = level;
    EXPECT_EQ(plug->HostRendersOffline(), level == kVstProcessLevelOffline);
  }
}

// ---- Events ----

TEST_F(CallbacksTest, MidiFromTheHostIsSentBackAsOneEvent) {
  // The block holds a note, a null slot and an event of another type. Only the note may come back
  // through the test plug, and the other two must not stop the block from being accepted.
  VstMidiEvent note{};
  note.type = kVstMidiType;
  note.byteSize = 24;  // as one host writes it: the adapter goes by the type only
  note.deltaFrames = 17;
  note.midiData[0] = static_cast<char>(0x90);
  note.midiData[1] = 60;
  note.midiData[2] = 100;
  VstEvent other{};
  other.type = kVstParameterType;
  // Laid out like VstEvents but with room for three event pointers, since the adapter reads as
  // many as numEvents says.
  struct {
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[3];
  } block{3, 0, {reinterpret_cast<VstEvent*>(&note), nullptr, &other}};
  EXPECT_EQ(Dispatch(effProcessEvents, 0, 0, &block), 1);

  const std::vector<VstMidiEvent> sent = Host().SentMidi();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, kVstMidiType);
  // The adapter writes the size of the full record itself and does not pass on the 24 it received.
  EXPECT_EQ(sent[0].byteSize, 32);
  EXPECT_EQ(sent[0].deltaFrames, 17);
  EXPECT_EQ(static_cast<uint8_t>(sent[0].midiData[0]), 0x90);
  EXPECT_EQ(sent[0].midiData[1], 60);
  EXPECT_EQ(sent[0].midiData[2], 100);
  EXPECT_EQ(sent[0].midiData[3], 0);
  EXPECT_EQ(sent[0].noteLength, 0);
  // A null block is refused with 0 instead of being read.
  EXPECT_EQ(Dispatch(effProcessEvents, 0, 0, nullptr), 0);
}

TEST_F(CallbacksTest, SysExFromTheHostReachesTheEffect) {
  char dump[] = {static_cast<char>(0xF0), 0x7D, 0x01, static_cast<char>(0xF7)};
  VstMidiSysexEvent sysex{};
  sysex.type = kVstSysExType;
  sysex.byteSize = sizeof sysex;
  sysex.deltaFrames = 5;
  // The length of the dump, separate from byteSize, which describes the record. The effect must
  // receive exactly these four bytes, including the F0 and F7 at the ends.
  sysex.dumpBytes = 4;
  sysex.sysexDump = dump;
  VstEvents events{};
  events.numEvents = 1;
  events.events[0] = reinterpret_cast<VstEvent*>(&sysex);
  EXPECT_EQ(Dispatch(effProcessEvents, 0, 0, &events), 1);
  ASSERT_EQ(plug->sysex.size(), 1u);
  EXPECT_EQ(plug->sysex[0], (std::vector<uint8_t>{0xF0, 0x7D, 0x01, 0xF7}));
  EXPECT_EQ(plug->sysexOffsets[0], 5);
}

TEST_F(CallbacksTest, SysExToTheHostCarriesTheRecordSize) {
  const uint8_t dump[] = {0xF0, 0x01, 0xF7};
  EXPECT_TRUE(plug->SendSysExToHost(ISysExMessage{9, 3, dump}));
  const std::vector<SentSysEx> sent = Host().SentSysExMessages();
  ASSERT_EQ(sent.size(), 1u);
  // The size of the event record, not the 3 bytes of the dump. The dump's own length shows in the
  // bytes compared below.
  EXPECT_EQ(sent[0].byteSize, static_cast<VstInt32>(sizeof(VstMidiSysexEvent)));
  EXPECT_EQ(sent[0].deltaFrames, 9);
  EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0xF0, 0x01, 0xF7}));
}

TEST_F(CallbacksTest, EventsCountAsDeliveredOnlyWhenTheHostAnswers1) {
  // 2 is here because it is non-zero yet still means not delivered: a plain truth test would
  // wrongly accept it.
  for (VstIntPtr answer : {VstIntPtr{0}, VstIntPtr{1}, VstIntPtr{2}}) {
    SCOPED_TRACE(answer);
    Host().eventsAnswer = answer;
    EXPECT_EQ(plug->SendMidiToHost(IMidiMessage{0, 0x80, 60, 0}), answer == 1);
  }
}

// Uses a plain TEST with its own plug, as the fixture's plug is connected to a host. With a null
// callback each query must fall back to its neutral answer and a send must report failure.
TEST(HostlessPlugTest, APlugInWithoutHostCallbackAsksNothing) {
  class Hostless : public IPlugVST {
  public:
    Hostless() : IPlugVST(nullptr, testplug::DelayIdentity()) { testplug::DeclareParameters(*this); }
  } plug;
  EXPECT_EQ(plug.HostTempo(), 0.0);
  EXPECT_EQ(plug.HostSamplePosition(), 0);
  EXPECT_FALSE(plug.SendMidiToHost(IMidiMessage{0, 0x90, 1, 1}));
  EXPECT_EQ(plug.HostKind(), IHostKind::UnrecognisedHost);
}

}  // namespace
}  // namespace vsttest
