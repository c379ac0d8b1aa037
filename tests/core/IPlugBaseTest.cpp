/*
 * Checks the base class that sits between a plug-in and its host adapter: identity, channel
 * layout, buffer conversion, parameter changes, the editor and the defaults of the host
 * operations. Audio tests follow an adapter's path: prepare the plug, attach the host's float
 * arrays, run ProcessBlock over the plug's double arrays, then replace or add to the host's
 * outputs. Parameter tests use the lists that TestPlug and RecordingEditor fill to see who was
 * told what, and when. Each test builds its own plug, so no state passes between them.
 */
#include "core/IPlugBase.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TestPlug.h"

namespace {

using testplug::RecordingEditor;
using testplug::TestPlug;

TEST(IPlugBase, ConstructionGivesBlankParametersAndFreeSlots) {
  IPlugBase plug(testplug::DelayIdentity());
  EXPECT_STREQ(plug.EffectName(), "Tavro Delay");
  EXPECT_STREQ(plug.ProductName(), "");
  EXPECT_STREQ(plug.VendorName(), "Veskaro");
  EXPECT_EQ(plug.UniqueId(), 0x566F7244);
  EXPECT_EQ(plug.MakerId(), 0x566F7261);
  EXPECT_EQ(plug.Version(), 0x10000);
  EXPECT_EQ(plug.StoredHostKind(), IHostKind::NotIdentified);
  EXPECT_EQ(plug.HostVersion(), 0);
  EXPECT_EQ(plug.InterfaceKind(), 0);
  EXPECT_FALSE(plug.UsesStateChunks());
  EXPECT_FALSE(plug.IsInstrument());
  EXPECT_FALSE(plug.DoesMidi());
  EXPECT_EQ(plug.CurrentPresetIndex(), 0);
  EXPECT_EQ(plug.SampleRate(), 44100.0);
  EXPECT_EQ(plug.BlockSize(), 0);
  EXPECT_EQ(plug.Latency(), 0);
  EXPECT_EQ(plug.TailSize(), 0);
  EXPECT_EQ(plug.Editor(), nullptr);

  ASSERT_EQ(plug.ParameterCount(), 22);
  // 21 is the last valid index of 22. The neighbours just outside the range, -1 and 22, must give
  // null instead of reaching past the list.
  EXPECT_EQ(plug.Parameter(21)->Kind(), IParameterKind::Unset);
  EXPECT_EQ(plug.Parameter(-1), nullptr);
  EXPECT_EQ(plug.Parameter(22), nullptr);

  ASSERT_EQ(plug.PresetCount(), 128);
  for (int i = 0; i < plug.PresetCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(plug.Preset(i)->initialised);
    EXPECT_STREQ(plug.Preset(i)->name, "empty");
    EXPECT_EQ(plug.Preset(i)->chunk.Size(), 0);
  }
  EXPECT_EQ(plug.Preset(128), nullptr);
}

TEST(IPlugBase, LongIdentityNamesAreCut) {
  const std::string longName(200, 'n');
  IPlugIdentity identity = testplug::DelayIdentity();
  identity.effectName = longName.c_str();
  identity.vendorName = nullptr;
  IPlugBase plug(identity);
  // kNameSize includes the terminating zero, so one character fewer survives. A null vendor name
  // is read as empty.
  EXPECT_EQ(std::string(plug.EffectName()), longName.substr(0, IPlugBase::kNameSize - 1));
  EXPECT_STREQ(plug.VendorName(), "");
}

TEST(IPlugBase, ChannelTextGivesPairsAndChannelCounts) {
  const struct {
    const char* text;
    std::vector<std::pair<int, int>> pairs;
    int inputs, outputs;
  } cases[] = {
      {"2-2", {{2, 2}}, 2, 2},
      {"1-1 2-2", {{1, 1}, {2, 2}}, 2, 2},
      {"1-2 4-1", {{1, 2}, {4, 1}}, 4, 2},
      {"0-2", {{0, 2}}, 0, 2},
      {"2", {{2, 0}}, 2, 0},
      {"x-y", {{0, 0}}, 0, 0},
      {"2-2 ", {{2, 2}, {0, 0}}, 2, 2},
      {"", {{0, 0}}, 0, 0},
      {nullptr, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    IPlugBase plug(testplug::DelayIdentity(c.text));
    ASSERT_EQ(plug.ChannelPairCount(), static_cast<int>(c.pairs.size()));
    for (int i = 0; i < plug.ChannelPairCount(); ++i) {
      EXPECT_EQ(plug.ChannelPair(i).inputs, c.pairs[static_cast<size_t>(i)].first);
      EXPECT_EQ(plug.ChannelPair(i).outputs, c.pairs[static_cast<size_t>(i)].second);
    }
    EXPECT_EQ(plug.InputCount(), c.inputs);
    EXPECT_EQ(plug.OutputCount(), c.outputs);
    for (int i = 0; i < plug.InputCount(); ++i) {
      EXPECT_FALSE(plug.InputChannel(i)->connected);
      // Each channel knows its own slot in the array given to ProcessBlock, so connecting or
      // attaching can repoint that slot.
      EXPECT_EQ(plug.InputChannel(i)->entry, plug.InputArray() + i);
    }
  }
}

TEST(IPlugBase, LegalIOMatchesAPairAndAnyOutputCountForMinusOne) {
  const struct {
    const char* channels;
    int inputs, outputs;
    bool legal;
  } cases[] = {
      {"2-2", 2, 2, true},      {"2-2", 2, -1, true},     {"2-2", 1, -1, false},
      {"2-2", 2, 1, false},     {"1-1 2-2", 1, -1, true}, {"1-1 2-2", 1, 2, false},
      {"1-1 2-2", 2, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " " << c.inputs << ":" << c.outputs);
    IPlugBase plug(testplug::DelayIdentity(c.channels));
    EXPECT_EQ(plug.LegalIO(c.inputs, c.outputs), c.legal);
  }
}

TEST(IPlugBase, ConnectTouchesOnlyExistingChannelsInTheRange) {
  const struct {
    int first, count;
    bool input0, input1;
  } cases[] = {
      {1, 5, true, false}, {-1, 2, false, true}, {1, INT_MAX, true, false}, {2, 1, true, true},
      {0, 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "+" << c.count);
    TestPlug plug;
    plug.PrepareLikeAdapter();
    plug.ConnectInputs(c.first, c.count, false);
    plug.ConnectOutputs(c.first, c.count, false);
    EXPECT_EQ(plug.InputChannel(0)->connected, c.input0);
    EXPECT_EQ(plug.InputChannel(1)->connected, c.input1);
    EXPECT_EQ(plug.OutputChannel(0)->connected, c.input0);
    EXPECT_EQ(plug.OutputChannel(1)->connected, c.input1);
  }
}

// A 32-bit host call as the adapter makes it.
struct HostCall {
  // The vectors are declared before the pointer arrays because members are initialised in that
  // order and the pointers are taken from the vectors. A copied HostCall would still point into
  // the original's samples.
  std::vector<float> in0, in1, out0, out1;
  float* inputs[2];
  float* outputs[2];
  explicit HostCall(int frames, float outputFill = 0.f)
      : in0(static_cast<size_t>(frames)),
        in1(static_cast<size_t>(frames)),
        out0(static_cast<size_t>(frames), outputFill),
        out1(static_cast<size_t>(frames), outputFill),
        inputs{in0.data(), in1.data()},
        outputs{out0.data(), out1.data()} {
    for (int k = 0; k < frames; ++k) {
      // The channels differ in sign and size, so swapped channels can't pass. The values are
      // multiples of a quarter, which float holds exactly, so tests may compare with plain
      // equality.
      in0[static_cast<size_t>(k)] = 0.25f * static_cast<float>(k + 1);
      in1[static_cast<size_t>(k)] = -0.5f * static_cast<float>(k + 1);
    }
  }
};

// The order matters: inputs must be attached before ProcessBlock reads them, and results can be
// handed back only after it has run. Accumulating adds to what the host's buffer holds, replacing
// overwrites it.
void Process(TestPlug& plug, HostCall& call, int frames, bool accumulate) {
  plug.AttachHostInputs(2, call.inputs, frames);
  plug.AttachHostOutputs(call.outputs);
  plug.ProcessBlock(plug.InputArray(), plug.OutputArray(), frames);
  if (accumulate) {
    plug.AccumulateHostOutputs(frames);
  } else {
    plug.ReplaceHostOutputs(frames);
  }
}

TEST(IPlugBase, DefaultProcessingPassesBothChannelsThrough) {
  TestPlug plug;
  plug.PrepareLikeAdapter();
  // The fill of 9 proves that replacing really writes. The second call starts from 1, so a result
  // of 1 plus the input proves that accumulating adds.
  HostCall call(64, 9.f);
  Process(plug, call, 64, false);
  EXPECT_EQ(call.out0, call.in0);
  EXPECT_EQ(call.out1, call.in1);

  HostCall again(64, 1.f);
  Process(plug, again, 64, true);
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(again.out0[static_cast<size_t>(k)], 1.f + again.in0[static_cast<size_t>(k)]);
  }
}

TEST(IPlugBase, DisconnectedInputPresentsZerosAndGivesUpItsHostArray) {
  TestPlug plug;
  plug.PrepareLikeAdapter();
  HostCall first(16);
  Process(plug, first, 16, false);  // input 0's scratch now holds converted samples

  plug.ConnectInputs(0, 1, false);
  HostCall call(16, 9.f);
  Process(plug, call, 16, false);
  // The slot falls back to the channel's own scratch, which the first block left full of samples.
  // It has to be zeroed, or output 0 would repeat that block.
  EXPECT_EQ(plug.InputArray()[0], plug.InputChannel(0)->scratch);
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(call.out0[static_cast<size_t>(k)], 0.f) << "never the previous block";
    // Host arrays are dealt out to connected inputs in turn, so with input 0 gone the host's first
    // array moves to input 1 and comes out on output 1.
    EXPECT_EQ(call.out1[static_cast<size_t>(k)], call.in0[static_cast<size_t>(k)])
        << "the host's first array feeds the first connected input";
  }
}

TEST(IPlugBase, DisconnectedOutputNeverReachesTheHost) {
  TestPlug plug;
  plug.PrepareLikeAdapter();
  plug.ConnectOutputs(0, 1, false);
  HostCall call(16, 9.f);
  Process(plug, call, 16, false);
  EXPECT_EQ(call.out0, call.in1) << "the first connected output takes the host's first array";
  // With one output connected, just one host array is used. The second keeps its fill of 9,
  // neither written nor zeroed.
  EXPECT_EQ(call.out1, std::vector<float>(16, 9.f));
  EXPECT_EQ(plug.OutputArray()[0], plug.OutputChannel(0)->scratch);
}

TEST(IPlugBase, FrameCountsBeyondTheBlockSizeAreLimited) {
  TestPlug plug;
  plug.PrepareLikeAdapter();
  ASSERT_TRUE(plug.ChangeBlockSize(8));
  HostCall call(32, 9.f);
  plug.AttachHostInputs(2, call.inputs, 32);
  plug.AttachHostOutputs(call.outputs);
  plug.ProcessBlock(plug.InputArray(), plug.OutputArray(), plug.BlockSize());
  // Asked for 32 frames with a block size of 8, the plug converts 8 and leaves the host's other 24
  // samples at 9.
  plug.ReplaceHostOutputs(32);
  for (int k = 0; k < 32; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(call.out0[static_cast<size_t>(k)], k < 8 ? call.in0[static_cast<size_t>(k)] : 9.f);
  }
  // A negative count must do nothing. Had any frame been added here, the first output sample would
  // no longer equal its input.
  plug.AccumulateHostOutputs(-5);
  plug.AttachHostInputs(2, call.inputs, -5);
  EXPECT_EQ(call.out0[0], call.in0[0]);
}

TEST(IPlugBase, OutputsBeyondTheFloatRangeReachTheHostAsItsLargestFloatAndNaNAsSilence) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double sample;
    float held;  // what the host's buffer holds before process adds to it
    float replaced, accumulated;
  };
  // Each case holds the plug's sample, the host's old value and both results. 1e39 lies above the
  // float maximum of about 3.4e38 and is held at that maximum. Adding -3e38 to -3e38 gives -6e38,
  // so a sum is limited too, even when both terms fit. NaN counts as silence: replacing gives 0,
  // accumulating leaves the 0.5 alone.
  const Case cases[] = {
      {1e39, 0.f, kLargest, kLargest},
      {-1e300, 0.f, -kLargest, -kLargest},
      {inf, 1.f, kLargest, kLargest},
      {-inf, 1.f, -kLargest, -kLargest},
      {std::numeric_limits<double>::quiet_NaN(), 0.5f, 0.f, 0.5f},
      {kLargest, kLargest, kLargest, kLargest},         // the sum overflows the float range
      {-3e38, -3e38f, -3e38f, -kLargest},
      {0.1, 1.f, 0.1f, 1.f + 0.1f},                      // ordinary samples: the plain conversion
      {1.0 + 1e-9, 1e-8f, 1.f, 1e-8f + 1.f},
  };
  const int frames = static_cast<int>(std::size(cases));
  for (bool accumulate : {false, true}) {
    SCOPED_TRACE(accumulate ? "process" : "processReplacing");
    TestPlug plug;
    plug.PrepareLikeAdapter();
    HostCall call(frames);
    for (int k = 0; k < frames; ++k) call.out0[static_cast<size_t>(k)] = cases[k].held;
    plug.AttachHostOutputs(call.outputs);
    // The samples go straight into the output array without ProcessBlock, which would overwrite
    // them with the inputs. A float input couldn't carry 1e39 anyway.
    for (int k = 0; k < frames; ++k) plug.OutputArray()[0][k] = cases[k].sample;
    if (accumulate) {
      plug.AccumulateHostOutputs(frames);
    } else {
      plug.ReplaceHostOutputs(frames);
    }
    for (int k = 0; k < frames; ++k) {
      SCOPED_TRACE(k);
      const float expected = accumulate ? cases[k].accumulated : cases[k].replaced;
      EXPECT_EQ(call.out0[static_cast<size_t>(k)], expected);
      EXPECT_TRUE(std::isfinite(call.out0[static_cast<size_t>(k)]));
    }
  }
}

TEST(IPlugBase, NullHostArraysAreSkipped) {
  TestPlug plug;
  plug.PrepareLikeAdapter();
  HostCall call(8);
  float* inputs[2] = {nullptr, call.in1.data()};
  float* outputs[2] = {call.out0.data(), nullptr};
  plug.AttachHostInputs(2, inputs, 8);
  plug.AttachHostOutputs(outputs);
  plug.ProcessBlock(plug.InputArray(), plug.OutputArray(), 8);
  plug.ReplaceHostOutputs(8);
  // A null first input is heard as silence, so output 0 is all zeros. Output 1 has no host array
  // and is passed over.
  EXPECT_EQ(call.out0, std::vector<float>(8, 0.f));
  // Here the whole list is null, not just an entry. Nothing is compared afterwards: getting
  // through the calls is the test.
  plug.AttachHostInputs(2, nullptr, 8);
  plug.AttachHostOutputs(nullptr);
  plug.ReplaceHostOutputs(8);
}

TEST(IPlugBase, LinkHostBuffers64UsesTheHostsArrays) {
  TestPlug plug;
  plug.PrepareLikeAdapter();
  plug.ConnectInputs(1, 1, false);
  std::vector<double> in(8, 0.5), out0(8), out1(8);
  // One array is enough, because the disconnected input 1 takes no entry from the host's list and
  // uses its scratch instead.
  double* inputs[] = {in.data()};
  double* outputs[] = {out0.data(), out1.data()};
  plug.LinkHostBuffers64(inputs, outputs);
  EXPECT_EQ(plug.InputArray()[0], in.data());
  EXPECT_EQ(plug.InputArray()[1], plug.InputChannel(1)->scratch);
  EXPECT_EQ(plug.OutputArray()[0], out0.data());
  EXPECT_EQ(plug.OutputArray()[1], out1.data());
  plug.ProcessBlock(plug.InputArray(), plug.OutputArray(), 8);
  EXPECT_EQ(out0, in);
  EXPECT_EQ(out1, std::vector<double>(8, 0.0));

  // In place: a host may pass the same arrays for inputs and outputs.
  double* same[] = {in.data(), out1.data()};
  // Both inputs are connected again, so that each of the two shared arrays serves as input and
  // output at once.
  plug.ConnectInputs(0, 2, true);
  plug.LinkHostBuffers64(same, same);
  plug.ProcessBlock(plug.InputArray(), plug.OutputArray(), 8);
  // Passing through in place must leave the samples as they were. Clearing the outputs before
  // reading the inputs would have turned them to zeros.
  EXPECT_EQ(in, std::vector<double>(8, 0.5));
}

TEST(IPlugBase, ProcessBlockZeroesOutputsWithoutAnInput) {
  TestPlug plug("1-2");
  // The outputs start at 3, so the zeros in the second one must have been written by ProcessBlock.
  std::vector<double> in(4, 0.5), out0(4, 3.0), out1(4, 3.0);
  double* inputs[] = {in.data()};
  double* outputs[] = {out0.data(), out1.data()};
  plug.ProcessBlock(inputs, outputs, 4);
  EXPECT_EQ(out0, in);
  EXPECT_EQ(out1, std::vector<double>(4, 0.0));
}

TEST(IPlugBase, SameBlockSizeKeepsTheBuffersANewOneZeroesThem) {
  TestPlug plug;
  plug.PrepareLikeAdapter();
  HostCall call(16);
  Process(plug, call, 16, false);
  plug.ConnectOutputs(1, 1, false);
  const double* scratch = plug.InputChannel(0)->scratch;

  // 1024 is the size already in use, so nothing is allocated or cleared: the pointer and the
  // converted samples of the last block survive.
  ASSERT_TRUE(plug.ChangeBlockSize(1024));
  EXPECT_EQ(plug.InputChannel(0)->scratch, scratch);
  EXPECT_EQ(plug.InputChannel(0)->scratch[3], call.in0[3]);

  ASSERT_TRUE(plug.ChangeBlockSize(2048));
  EXPECT_EQ(plug.BlockSize(), 2048);
  // A disconnected output's slot points at its scratch. When new buffers are made the slot must be
  // moved along, or it would still point into the old ones.
  EXPECT_EQ(plug.OutputArray()[1], plug.OutputChannel(1)->scratch) << "a disconnected entry follows";
  for (int i = 0; i < 2; ++i) {
    for (int k = 0; k < 2048; ++k) {
      ASSERT_EQ(plug.InputChannel(i)->scratch[k], 0.0);
      ASSERT_EQ(plug.OutputChannel(i)->scratch[k], 0.0);
    }
  }
}

TEST(IPlugBase, UnreasonableBlockSizesAreRefusedUnchanged) {
  // The sizes just outside the range are 0 and one above the maximum. The maximum itself is
  // accepted at the end of the test.
  const int sizes[] = {0, -1, INT_MIN, IPlugBase::kMaxBlockSize + 1, INT_MAX};
  for (int size : sizes) {
    SCOPED_TRACE(size);
    TestPlug plug;
    plug.PrepareLikeAdapter();
    const double* scratch = plug.OutputChannel(0)->scratch;
    EXPECT_FALSE(plug.ChangeBlockSize(size));
    EXPECT_EQ(plug.BlockSize(), 1024);
    EXPECT_EQ(plug.OutputChannel(0)->scratch, scratch);
    HostCall call(1024);
    Process(plug, call, 1024, false);
    EXPECT_EQ(call.out1, call.in1) << "the old buffers stay usable";
  }
  TestPlug plug;
  EXPECT_TRUE(plug.ChangeBlockSize(IPlugBase::kMaxBlockSize));
}

TEST(IPlugBase, EditorValueIsStoredReportedAndAnnounced) {
  TestPlug plug;
  plug.ApplyEditorValue(testplug::kChoice, 0.75);
  // The editor speaks in normalised values: 0.75 is stored as 2.0 in the parameter's own units,
  // while the host is told the original 0.75.
  EXPECT_EQ(plug.Parameter(testplug::kChoice)->Value(), 2.0);
  ASSERT_EQ(plug.reported.size(), 1u);
  EXPECT_EQ(plug.reported[0].first, testplug::kChoice);
  EXPECT_EQ(plug.reported[0].second, 0.75);
  EXPECT_EQ(plug.changed, std::vector<int>{testplug::kChoice});

  // 22 is one past the last parameter, so nothing is reported to the host.
  plug.ApplyEditorValue(22, 0.5);
  EXPECT_EQ(plug.reported.size(), 1u);
}

// The host's change is shown on the editor while the parameter still holds its old value, then
// stored and announced; the host is not told back.
TEST(IPlugBase, HostValueIsShownBeforeItIsStoredThenAnnounced) {
  struct Case {
    IValueScale scale;
    double value;
    double stored;
  };
  for (const Case& c : {Case{IValueScale::Normalised, 0.75, 2.0}, Case{IValueScale::OwnUnits, 1.0, 1.0}}) {
    SCOPED_TRACE(c.scale == IValueScale::Normalised ? "normalised" : "own units");
    TestPlug plug;
    auto* editor = new RecordingEditor(&plug);
    plug.AttachEditor(editor);
    // Attaching has already sent all parameters to the editor. The lists are emptied so that what
    // follows comes from the host's change alone.
    editor->shown.clear();
    plug.changed.clear();
    EXPECT_TRUE(plug.ApplyHostValue(testplug::kChoice, c.value, c.scale));
    ASSERT_EQ(editor->shown.size(), 1u);
    EXPECT_EQ(editor->shown[0].value, c.value);
    EXPECT_EQ(editor->shown[0].normalised, c.scale == IValueScale::Normalised);
    // The old value 0.0 was still in place when the editor was told. Storing first would make this
    // the new value.
    EXPECT_EQ(editor->shown[0].valueBefore, 0.0);
    EXPECT_EQ(plug.Parameter(testplug::kChoice)->Value(), c.stored);
    EXPECT_EQ(plug.changed, std::vector<int>{testplug::kChoice});
    EXPECT_TRUE(plug.reported.empty());

    EXPECT_FALSE(plug.ApplyHostValue(22, 0.5, c.scale));
    EXPECT_FALSE(plug.ApplyHostValue(-1, 0.5, c.scale));
    EXPECT_EQ(editor->shown.size(), 1u);
  }
}

TEST(IPlugBase, AttachEditorShowsNormalisedValuesAndTakesOwnership) {
  TestPlug plug;
  plug.AttachEditor(nullptr);
  EXPECT_EQ(plug.Editor(), nullptr);

  auto* editor = new RecordingEditor;
  plug.AttachEditor(editor);
  EXPECT_EQ(plug.Editor(), editor);
  // Attaching shows every parameter once, in index order. The plug owns the editor from then on,
  // so the test doesn't delete it.
  ASSERT_EQ(editor->shown.size(), 22u);
  for (int i = 0; i < 22; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(editor->shown[static_cast<size_t>(i)].index, i);
    EXPECT_EQ(editor->shown[static_cast<size_t>(i)].value, plug.Parameter(i)->NormalisedValue());
    EXPECT_TRUE(editor->shown[static_cast<size_t>(i)].normalised);
  }

  editor->shown.clear();
  plug.RefreshEditorValues();
  ASSERT_EQ(editor->shown.size(), 22u);
  EXPECT_EQ(editor->shown[0].value, 0.2) << "refreshing shows values in their own units";
  EXPECT_FALSE(editor->shown[0].normalised);
}

TEST(IPlugBase, EditorIsDestroyedFirst) {
  // The -1 would remain if the editor were never destroyed. 22 means the parameters still existed
  // at that moment, so an editor may use its plug while closing.
  int parametersAtDestruction = -1;
  {
    auto plug = std::make_unique<TestPlug>();
    plug->AttachEditor(new RecordingEditor(plug.get(), &parametersAtDestruction));
  }
  EXPECT_EQ(parametersAtDestruction, 22);
}

TEST(IPlugBase, StateMatchesWithinAFloatTolerance) {
  TestPlug plug;
  std::vector<double> values(30, 0.0);
  // The values sit three places into the array, and the offset argument names that start. Reading
  // from 0 compares each parameter with a wrong entry and fails.
  for (int i = 0; i < 22; ++i) values[static_cast<size_t>(i + 3)] = plug.Parameter(i)->Value();
  EXPECT_TRUE(plug.StateMatches(values.data(), 3));
  EXPECT_FALSE(plug.StateMatches(values.data(), 0));
  values[3] += 5e-6;
  EXPECT_TRUE(plug.StateMatches(values.data(), 3));
  // The changes add up: 5e-6 alone is accepted, but now the difference is 2.5e-5 and is refused.
  values[3] += 2e-5;
  EXPECT_FALSE(plug.StateMatches(values.data(), 3));
  // A NaN compares false with everything, so the check must be written so that this counts as a
  // mismatch.
  values[3] = std::nan("");
  EXPECT_FALSE(plug.StateMatches(values.data(), 3));
}

TEST(IPlugBase, BaseBehaviourOfTheHostFacingOperations) {
  TestPlug plug;
  plug.NotifyAllParametersChanged();
  std::vector<int> all(22);
  for (int i = 0; i < 22; ++i) all[static_cast<size_t>(i)] = i;
  EXPECT_EQ(plug.changed, all);

  // The buffer starts with text to show that a refusal also empties the name, and a caller that
  // ignores the result doesn't print old characters.
  char name[8] = "xyz";
  EXPECT_FALSE(plug.NoteNameFor(60, name));
  EXPECT_STREQ(name, "");

  // By default a received message is passed on to the host, frame offset included. TestPlug
  // records what is sent.
  plug.MidiReceived(IMidiMessage{5, 0x90, 60, 100});
  ASSERT_EQ(plug.sentMidi.size(), 1u);
  EXPECT_EQ(plug.sentMidi[0].frameOffset, 5);
  EXPECT_EQ(plug.sentMidi[0].data1, 60);

  // A plain base object is needed here, since TestPlug replaces the sending that should be seen to
  // answer false.
  IPlugBase base(testplug::DelayIdentity());
  EXPECT_FALSE(base.SendMidiToHost(IMidiMessage{0, 0x80, 60, 0}));
  EXPECT_FALSE(base.SendSysExToHost(ISysExMessage{0, 0, nullptr}));
  EXPECT_FALSE(base.HostRendersOffline());
  EXPECT_EQ(base.HostTempo(), 0.0);
  EXPECT_EQ(base.HostSamplePosition(), 0);
  EXPECT_EQ(base.HostKind(), IHostKind::NotIdentified);
  EXPECT_FALSE(base.SpareQuery());
  base.ChangeLatency(64);
  EXPECT_EQ(base.Latency(), 64);
  // With no host to ask, the structure must not be touched. The odd tempo of 99 would reveal a
  // reset to a default.
  IHostTime time;
  time.tempo = 99.0;
  base.ReadHostTime(&time);
  EXPECT_EQ(time.tempo, 99.0) << "the caller's defaults stay";
}

}  // namespace
