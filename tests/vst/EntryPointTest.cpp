// The built plug-in library as a host sees it: loaded by path, asked for instances through its
// exported entry points, its effect records read field by field.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PluginModule.h"
#include "TestHost.h"

namespace vsttest {
namespace {

// Loads the built library once for the whole suite and works on it as a host does, through the
// function pointers of the effect records its entry points return. The tests check the record's
// fields, the presets and chunks, creation from several threads, a processed block and the calls
// made back to the host. Those calls are read from the shared TestHost, which is reset before each
// test. Instances are collected in a list and closed after each test, which must happen before the
// suite unloads the library that holds their code.
VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.f) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

class EntryPointTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { module = new PluginModule(TAVRO_PLUGIN_PATH); }
  static void TearDownTestSuite() {
    delete module;
    module = nullptr;
  }
  void SetUp() override {
    // A fatal failure here skips the test's body, but TearDown still runs, then over an empty
    // list.
    ASSERT_TRUE(module->Loaded()) << TAVRO_PLUGIN_PATH;
    TestHost::Shared().Reset();
  }
  void TearDown() override {
    for (AEffect* effect : opened) Dispatch(effect, effClose);
  }

  // Gives null when the export is missing or the library makes no instance, so callers check
  // before use. What it returns is already listed for closing: a test that closes an instance
  // itself must take it off the list first.
  AEffect* Instance(const char* entry = "VSTPluginMain") {
    EntryPoint create = module->Entry(entry);
    if (!create) return nullptr;
    AEffect* effect = create(&TestHost::Callback);
    if (effect) opened.push_back(effect);
    return effect;
  }

  static PluginModule* module;
  // Instances still to be closed, each listed once; TearDown sends effClose to all of them.
  std::vector<AEffect*> opened;
};

PluginModule* EntryPointTest::module = nullptr;

TEST_F(EntryPointTest, BothEntryPointsAreExported) {
  EXPECT_NE(module->Entry("VSTPluginMain"), nullptr);
  EXPECT_NE(module->Entry("main"), nullptr);
}

TEST_F(EntryPointTest, EffectRecordOfAFreshInstance) {
  for (const char* entry : {"VSTPluginMain", "main"}) {
    SCOPED_TRACE(entry);
    AEffect* effect = Instance(entry);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, 0x56737450);  // 'VstP'
    EXPECT_EQ(effect->numPrograms, 128);
    EXPECT_EQ(effect->numParams, 22);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    // Replacing and double replacing; the editor bit and the edit rectangle exactly when the
    // build's window layer opens windows (0x1011 with 736 x 512), neither without one.
    ERect* rect = nullptr;
    const bool hasEditor = Dispatch(effect, effEditGetRect, 0, 0, &rect) == 1;
    EXPECT_EQ(hasEditor, TAVRO_CLAIMS_EDITOR == 1);
    EXPECT_EQ(effect->flags, 0x1010 | (hasEditor ? effFlagsHasEditor : 0));
    if (hasEditor) {
      ASSERT_NE(rect, nullptr);
      EXPECT_EQ(rect->right - rect->left, 736);
      EXPECT_EQ(rect->bottom - rect->top, 512);
    }
    EXPECT_EQ(effect->initialDelay, 0);
    EXPECT_EQ(effect->ioRatio, 1.0f);
    EXPECT_EQ(effect->uniqueID, VstFourCC("VorD"));
    EXPECT_EQ(effect->version, 10000);
    EXPECT_EQ(effect->resvd1, 0);
    EXPECT_EQ(effect->resvd2, 0);
    EXPECT_EQ(effect->realQualities, 0);
    EXPECT_EQ(effect->offQualities, 0);
    EXPECT_NE(effect->object, nullptr);
    EXPECT_EQ(effect->user, nullptr);
    EXPECT_TRUE(effect->dispatcher && effect->process && effect->setParameter && effect->getParameter &&
                effect->processReplacing && effect->processDoubleReplacing);
    // Sized from the field itself, so the comparison covers all of the reserved bytes.
    const char zeros[sizeof effect->future] = {};
    EXPECT_EQ(std::memcmp(effect->future, zeros, sizeof zeros), 0);
  }
  // Building an instance asks the host nothing, not even its version.
  EXPECT_TRUE(TestHost::Shared().Calls().empty());
}

#if TAVRO_CLAIMS_EDITOR
// The host's content scale (vendor request 'PreS' 'AeCs', the scale in opt) as a host sends it
// before it opens the editor: the edit rectangle is the editor's size at the nearest scale.
TEST_F(EntryPointTest, TheHostsContentScaleSizesTheEditRectangle) {
  AEffect* effect = Instance();
  ASSERT_NE(effect, nullptr);
  Dispatch(effect, effOpen);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float said;
    int width, height;
  };
  // The editor takes the nearest of 1, 1.5 and 2: 1.8 is past the midpoint 1.75 and gives 1472 x
  // 1024, 1.2 is short of 1.25 and gives 736 x 512. A negative scale counts as too small, not by
  // its magnitude, so -1.5 gives the size at 1. NaN gives that size too.
  const Case cases[] = {{1.5f, 1104, 768}, {2.f, 1472, 1024}, {1.f, 736, 512}, {1.8f, 1472, 1024}, {0.f, 736, 512},
                        {-1.5f, 736, 512}, {nan, 736, 512},   {4.5f, 1472, 1024}, {inf, 1472, 1024}, {1.2f, 736, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    EXPECT_EQ(Dispatch(effect, effVendorSpecific, 0x50726553, 0x41654373, nullptr, c.said), 1);
    ERect* rect = nullptr;
    ASSERT_EQ(Dispatch(effect, effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, c.width);
    EXPECT_EQ(rect->bottom - rect->top, c.height);
  }
  EXPECT_EQ(TestHost::Shared().CountOf(audioMasterSizeWindow), 0) << "no window is open to resize";
}
#endif

TEST_F(EntryPointTest, BothSpeakerArrangementsAreStereoWithTwoChannels) {
  AEffect* effect = Instance();
  ASSERT_NE(effect, nullptr);
  VstSpeakerArrangement* inputs = nullptr;
  VstSpeakerArrangement* outputs = nullptr;
  // The plug-in writes two addresses: the one for the inputs goes through value, as an integer,
  // and the one for the outputs through ptr.
  EXPECT_EQ(Dispatch(effect, effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&inputs), &outputs), 1);
  ASSERT_TRUE(inputs && outputs);
  EXPECT_EQ(inputs->type, kSpeakerArrStereo);
  EXPECT_EQ(inputs->numChannels, 2);
  EXPECT_EQ(outputs->type, kSpeakerArrStereo);
  EXPECT_EQ(outputs->numChannels, 2);
}

TEST_F(EntryPointTest, EachCallGivesANewIndependentInstance) {
  AEffect* first = Instance("VSTPluginMain");
  AEffect* second = Instance("main");
  AEffect* third = Instance("VSTPluginMain");
  ASSERT_TRUE(first && second && third);
  // A set drops duplicates, so three entries prove three different records, and below three
  // different objects behind them.
  EXPECT_EQ(std::set<AEffect*>({first, second, third}).size(), 3u);
  EXPECT_EQ(std::set<void*>({first->object, second->object, third->object}).size(), 3u);

  const float before = second->getParameter(second, 0);
  first->setParameter(first, 0, 0.9f);
  EXPECT_EQ(second->getParameter(second, 0), before);
  EXPECT_EQ(third->getParameter(third, 0), before);
  // Holds only while the parameter's starting value is not 0.9; without this check a setParameter
  // that did nothing would pass as independence.
  EXPECT_NE(first->getParameter(first, 0), before);
}

TEST_F(EntryPointTest, EveryPresetSlotIsInitialised) {
  AEffect* effect = Instance();
  ASSERT_NE(effect, nullptr);
  for (VstInt32 slot = 0; slot < 128; ++slot) {
    char name[256] = {};
    EXPECT_EQ(Dispatch(effect, effGetProgramNameIndexed, slot, -1, name), 1) << "slot " << slot;
  }
  // The bank chunk: after the header, each record is a name, the initialised flag and the values.
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &data);
  ASSERT_GT(size, 8);
  const auto* bank = static_cast<const uint8_t*>(data);
  // Skips the 8 header bytes. Each record then takes 4 bytes of name length, the name, 1 flag byte
  // and 22 doubles of 8 bytes: a name of 10 bytes makes a record of 4 + 10 + 1 + 176 = 191 bytes.
  VstIntPtr position = 8;
  for (int slot = 0; slot < 128; ++slot) {
    SCOPED_TRACE(slot);
    // These checks are fatal because every later position depends on this one: a wrong length
    // would send the following reads outside the chunk.
    ASSERT_LE(position + 4, size);
    int32_t length = 0;
    // Copied rather than read through a cast pointer, since names of varying length leave the
    // records unaligned.
    std::memcpy(&length, bank + position, 4);
    ASSERT_GE(length, 0);
    position += 4 + length;
    ASSERT_LT(position, size);
    EXPECT_EQ(bank[position], 1);
    position += 1 + 22 * 8;
  }
  // The walk must end exactly at the chunk's end. This also catches a last record whose values are
  // cut short, which no check in the loop sees.
  EXPECT_EQ(position, size);
}

TEST_F(EntryPointTest, ProgramChunkOfAFreshInstanceIs184Bytes) {
  AEffect* effect = Instance();
  ASSERT_NE(effect, nullptr);
  void* data = nullptr;
  // 8 header bytes and 22 doubles: 8 + 22 * 8 = 184. The last value therefore starts at 8 + 21 * 8
  // = 176.
  ASSERT_EQ(Dispatch(effect, effGetChunk, 1, 0, &data), 184);
  const auto* bytes = static_cast<const uint8_t*>(data);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8),
            (std::vector<uint8_t>{0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));
  double first = 0, last = 0;
  std::memcpy(&first, bytes + 8, 8);
  std::memcpy(&last, bytes + 176, 8);
  // Compared exactly: 0.2 rounded to a float on the way would come back as a different double and
  // fail.
  EXPECT_EQ(first, 0.2);  // "Delay time"
  EXPECT_EQ(last, 0.5);   // "Wet volume"
}

TEST_F(EntryPointTest, TwoThreadsAskingAtOnceBothGetInstances) {
  EntryPoint create = module->Entry("VSTPluginMain");
  ASSERT_NE(create, nullptr);
  constexpr int kThreads = 4;
  AEffect* made[kThreads] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // Each thread writes only its own element, so no lock is needed, and the results are read
    // after the joins. The instances are listed for closing on the main thread, because Instance
    // would push to the shared vector from several threads at once.
    threads.emplace_back([&made, create, i] { made[i] = create(&TestHost::Callback); });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<AEffect*> distinct;
  for (AEffect* effect : made) {
    ASSERT_NE(effect, nullptr);
    opened.push_back(effect);
    distinct.insert(effect);
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->numPrograms, 128);
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads));
}

TEST_F(EntryPointTest, AHostStreamsAudioAsItWouldAfterOpening) {
  AEffect* effect = Instance();
  ASSERT_NE(effect, nullptr);
  Dispatch(effect, effOpen);
  Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.f);
  Dispatch(effect, effSetBlockSize, 0, 256);
  Dispatch(effect, effMainsChanged, 0, 1);
  // A host block four times the block size it announced.
  std::vector<float> left(1024), right(1024), out0(1024, 9.f), out1(1024, 9.f);
  for (int i = 0; i < 1024; ++i) left[i] = right[i] = std::sin(0.05f * static_cast<float>(i));
  float* inputs[] = {left.data(), right.data()};
  float* outputs[] = {out0.data(), out1.data()};
  effect->processReplacing(effect, inputs, outputs, 1024);
  for (int i = 0; i < 1024; ++i) {
    ASSERT_TRUE(std::isfinite(out0[i]) && std::isfinite(out1[i])) << i;
    ASSERT_NE(out0[i], 9.f) << i;  // every frame was written
  }
  Dispatch(effect, effMainsChanged, 0, 0);
}

// A host that knows its tempo, with no calls recorded yet.
void ForgetCallsAndAnswerTempo(TestHost& host) {
  host.ForgetCalls();
  host.product = "Test Host";
  host.SetTempo(90.0);
}

// Calls made outside the host's opening identification (product text and vendor version).
std::vector<VstInt32> CallsBeyondIdentification(const TestHost& host) {
  std::vector<VstInt32> others;
  for (const HostCall& call : host.Calls()) {
    if (call.opcode != audioMasterGetProductString && call.opcode != audioMasterGetVendorVersion) {
      others.push_back(call.opcode);
    }
  }
  return others;
}

TEST_F(EntryPointTest, SampleRateBlockSizeSwitchingAndClosingMakeNoHostCalls) {
  // A host may tear its transport down before it switches its plug-ins off or closes them, and
  // hosts log time requests outside processing as faults: the time is asked only while processing.
  TestHost& host = TestHost::Shared();
  for (bool sendsOpen : {true, false}) {
    SCOPED_TRACE(sendsOpen ? "after effOpen" : "a host that never sends effOpen");
    AEffect* effect = Instance();
    ASSERT_NE(effect, nullptr);
    if (sendsOpen) Dispatch(effect, effOpen);
    ForgetCallsAndAnswerTempo(host);
    // Chosen before the rate and block size change, so that those run with a setting that depends
    // on the tempo, where a time request would be most tempting.
    Dispatch(effect, effSetProgram, 0, 4);  // "Syncopated Drummer": a note value follows the tempo
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.f);
    Dispatch(effect, effSetBlockSize, 0, 256);
    Dispatch(effect, effMainsChanged, 0, 1);
    EXPECT_EQ(CallsBeyondIdentification(host), std::vector<VstInt32>{});

    std::vector<float> left(256, 0.5f), right(256, -0.5f), out0(256), out1(256);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {out0.data(), out1.data()};
    effect->processReplacing(effect, inputs, outputs, 256);
    // One block, one request. It also shows that the silence checked above does not come from a
    // plug-in that never asks for the time.
    EXPECT_EQ(host.CountOf(audioMasterGetTime), 1) << "processing asks";

    // Forgets the request made by processing, which would otherwise count against the steps that
    // follow.
    ForgetCallsAndAnswerTempo(host);
    Dispatch(effect, effMainsChanged, 0, 0);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.f);
    Dispatch(effect, effSetBlockSize, 0, 512);
    Dispatch(effect, effMainsChanged, 0, 1);
    Dispatch(effect, effMainsChanged, 0, 0);
    // Off the list before it is closed, or TearDown would dispatch effClose to it a second time.
    opened.erase(std::find(opened.begin(), opened.end(), effect));
    Dispatch(effect, effClose);
    // The calls are kept by the host, not the instance, so those made during effClose can still be
    // read here.
    EXPECT_EQ(CallsBeyondIdentification(host), std::vector<VstInt32>{});
  }
}

}  // namespace
}  // namespace vsttest
