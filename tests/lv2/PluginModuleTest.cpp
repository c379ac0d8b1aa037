// The built DSP module as an LV2 host drives it: loaded by path, its descriptor looked up by index
// and URI, instantiated with and without the host's features, its ports connected, processing
// with control values and time positions that change between runs, its state saved and restored
// into another instance; and the bad input a host may give.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/state/state.h>

#include "LV2TestHost.h"
#include "effect/TavroDelayParams.h"

namespace lv2test {
namespace {

constexpr const char* kUri = "urn:veskaro:tavro-delay";
// Port indices follow the parameters: a control port for each, then left and right input, left and
// right output, and the time sequence last.
constexpr int kAudioIn = kNumParams;
constexpr int kAudioOut = kNumParams + 2;
constexpr int kTimePort = kNumParams + 4;
constexpr int kFrames = 12000;

const vsttest::PluginModule& Module() {
  // Loaded at the first call and kept until the process ends, so the descriptor pointers that
  // instances hold stay valid across tests.
  static vsttest::PluginModule module(TAVRO_LV2_DSP_PATH);
  return module;
}

// One instance with every port connected to buffers of its own: controls at their defaults, an
// impulse at frame 0 of the left input.
class Instance {
public:
  Instance(UridMap& map, const LV2_Feature* const* features, double rate = 48000.0)
      : mMap(map), mTime(map), mDescriptor(PluginDescriptor(Module(), 0)) {
    mHandle = mDescriptor->instantiate(mDescriptor, rate, TAVRO_LV2_BUNDLE_PATH, features);
    // The values stand in port order, one for each parameter, because ConnectAll points port i at
    // element i; a parameter added or moved needs the same change here.
    mControls = {0.2f, 0.f, 2.f, 0.001f, 1.f, 0.f, 0.5f, 0.f, 0.f, 0.f, 0.f, 10.f, 10.f, 0.f, 0.75f, 0.001f,
                 0.1f, 1.f, 1.f, 1.f, 1.f, 0.5f};
    // Without the drift, echoes land exactly on their frame.
    mControls[kDriftAmount] = 0.f;
    for (auto& channel : mIn) channel.assign(kFrames, 0.f);
    for (auto& channel : mOut) channel.assign(kFrames, 0.f);
    mIn[0][0] = 1.f;
  }
  ~Instance() {
    if (mHandle) mDescriptor->cleanup(mHandle);
  }
  bool Valid() const { return mHandle != nullptr; }
  LV2_Handle Handle() const { return mHandle; }
  const LV2_Descriptor* Descriptor() const { return mDescriptor; }

  void ConnectAll() {
    // Ports keep these addresses, so the vectors must not be resized afterwards. A value written
    // through Control() reaches the next run without connecting again.
    for (int i = 0; i < kNumParams; ++i) Connect(i, &mControls[static_cast<std::size_t>(i)]);
    for (int c = 0; c < 2; ++c) {
      Connect(kAudioIn + c, mIn[c].data());
      Connect(kAudioOut + c, mOut[c].data());
    }
    Connect(kTimePort, mTime.Buffer());
  }
  void Connect(int port, void* data) { mDescriptor->connect_port(mHandle, static_cast<uint32_t>(port), data); }
  void Activate() { mDescriptor->activate(mHandle); }
  void Deactivate() { mDescriptor->deactivate(mHandle); }
  // Runs the whole buffers in calls of `block` frames.
  void Render(int block) {
    for (int at = 0; at < kFrames; at += block) {
      // The last call takes what is left: blocks of 37 give 324 full calls and one of 12 frames.
      const int frames = std::min(block, kFrames - at);
      for (int c = 0; c < 2; ++c) {
        Connect(kAudioIn + c, mIn[c].data() + at);
        Connect(kAudioOut + c, mOut[c].data() + at);
      }
      mDescriptor->run(mHandle, static_cast<uint32_t>(frames));
      // Event frames count from the start of a run, so a position left in the buffer would be sent
      // again with the next one. Clear keeps the buffer's address, and the port stays connected.
      mTime.Clear();
    }
  }
  float& Control(int index) { return mControls[static_cast<std::size_t>(index)]; }
  std::vector<float>& Out(int channel) { return mOut[channel]; }
  std::vector<float>& In(int channel) { return mIn[channel]; }
  AtomSequence& Time() { return mTime; }

  const LV2_State_Interface* State() const {
    return static_cast<const LV2_State_Interface*>(mDescriptor->extension_data(LV2_STATE__interface));
  }

private:
  UridMap& mMap;
  AtomSequence mTime;
  const LV2_Descriptor* mDescriptor;
  LV2_Handle mHandle = nullptr;
  std::vector<float> mControls;
  std::vector<float> mIn[2];
  std::vector<float> mOut[2];
};

// The frame of the first sample at or after `from` whose magnitude passes `level`, or -1.
int FirstAbove(const std::vector<float>& samples, int from, float level) {
  for (int i = from; i < static_cast<int>(samples.size()); ++i) {
    if (std::fabs(samples[static_cast<std::size_t>(i)]) > level) return i;
  }
  return -1;
}

// A state store a host keeps: properties by key.
struct StoredProperty {
  std::vector<uint8_t> bytes;
  uint32_t type;
  uint32_t flags;
};
using StateStore = std::map<uint32_t, StoredProperty>;

LV2_State_Status Store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                       uint32_t flags) {
  auto& store = *static_cast<StateStore*>(handle);
  const auto* bytes = static_cast<const uint8_t*>(value);
  // The bytes are copied because the plug-in's pointer need not stay valid after the call; a
  // second property under the same key replaces the first.
  store[key] = StoredProperty{std::vector<uint8_t>(bytes, bytes + size), type, flags};
  return LV2_STATE_SUCCESS;
}

const void* Retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) {
  auto& store = *static_cast<StateStore*>(handle);
  const auto found = store.find(key);
  if (found == store.end()) return nullptr;
  *size = found->second.bytes.size();
  *type = found->second.type;
  *flags = found->second.flags;
  // The pointer goes into the store itself, which has to outlive the restore. For a property
  // without bytes the size is 0 and the pointer may be null.
  return found->second.bytes.data();
}

class PluginModuleTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(Module().Loaded()) << TAVRO_LV2_DSP_PATH; }
  UridMap mMap;
  // Declared after mMap because it stores the address of that map's feature.
  Features mFeatures{{mMap.Feature()}};
};

TEST_F(PluginModuleTest, DescriptorIsFoundByIndexAndCarriesTheUri) {
  const LV2_Descriptor* descriptor = PluginDescriptor(Module(), 0);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_STREQ(descriptor->URI, kUri);
  EXPECT_EQ(PluginDescriptor(Module(), 1), nullptr);
  EXPECT_EQ(PluginDescriptor(Module(), 1000), nullptr);
  EXPECT_NE(descriptor->extension_data(LV2_STATE__interface), nullptr);
  EXPECT_EQ(descriptor->extension_data("urn:nothing"), nullptr);
  EXPECT_EQ(descriptor->extension_data(nullptr), nullptr);
}

TEST_F(PluginModuleTest, InstantiatesWithAnySetOfFeatures) {
  LV2_URID_Map brokenMap{nullptr, nullptr};
  LV2_Feature brokenMapFeature{LV2_URID__map, &brokenMap};
  const int32_t maxBlock = 64;
  // The entry with key 0 and a null value ends the array. The option announces blocks of at most
  // 64 frames while the renders below make runs of 1000, so the echo must come out right for
  // longer runs too.
  LV2_Options_Option options[] = {
      {LV2_OPTIONS_INSTANCE, 0, mMap.Map(LV2_BUF_SIZE__maxBlockLength), sizeof maxBlock, mMap.Map(LV2_ATOM__Int), &maxBlock},
      {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
  LV2_Feature bounded{LV2_BUF_SIZE__boundedBlockLength, nullptr};
  LV2_Feature unknown{"urn:unknown-feature", nullptr};
  struct Case {
    const char* name;
    std::vector<const LV2_Feature*> features;
  };
  const Case cases[] = {
      {"URID mapping only", {mMap.Feature()}},
      {"everything offered", {mMap.Feature(), &optionsFeature, &bounded, &unknown}},
      {"options without mapping", {&optionsFeature}},
      {"a mapping without its function", {&brokenMapFeature}},
      {"no feature at all", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Features features(c.features);
    Instance plug(mMap, features.Array());
    ASSERT_TRUE(plug.Valid());
    plug.ConnectAll();
    plug.Activate();
    plug.Render(1000);
    // The search starts at 1 because the dry impulse itself comes out at frame 0. With runs of
    // 1000 the echo falls 600 frames into the tenth, so it has to survive nine run boundaries.
    const int echo = FirstAbove(plug.Out(0), 1, 0.01f);
    EXPECT_EQ(echo, 9600) << "the default 0.2 s echo at 48 kHz";
    plug.Deactivate();
  }
  // A host may also hand a null array.
  Instance plug(mMap, nullptr);
  EXPECT_TRUE(plug.Valid());
}

// The delay of 0.013 s is 624 frames, which 37 does not divide, so echoes fall at varying places
// within the short runs. The comparison is exact, without a tolerance, and relies on the drift
// being 0 in both instances.
TEST_F(PluginModuleTest, OutputIsTheSameForAnySplitOfTheRuns) {
  Instance whole(mMap, mFeatures.Array());
  Instance pieces(mMap, mFeatures.Array());
  for (Instance* plug : {&whole, &pieces}) {
    for (int i = 0; i < kFrames; i += 7) plug->In(1)[static_cast<std::size_t>(i)] = 0.25f * std::sin(i * 0.01f);
    plug->Control(kDelayTime) = 0.013f;
    plug->ConnectAll();
    plug->Activate();
  }
  whole.Render(kFrames);
  pieces.Render(37);
  EXPECT_EQ(whole.Out(0), pieces.Out(0));
  EXPECT_EQ(whole.Out(1), pieces.Out(1));
}

TEST_F(PluginModuleTest, AControlChangeTakesEffectAtTheStartOfTheRunThatCarriesIt) {
  // Dry only, then the dry level falls to 0 with the third run of 100 frames: a step at its start.
  Instance plug(mMap, mFeatures.Array());
  plug.Control(kWetVolume) = 0.f;
  std::fill(plug.In(0).begin(), plug.In(0).end(), 0.5f);
  plug.ConnectAll();
  plug.Activate();
  for (int run = 0; run < 4; ++run) {
    if (run == 2) plug.Control(kDryVolume) = 0.f;
    plug.Connect(kAudioIn, plug.In(0).data() + run * 100);
    plug.Connect(kAudioOut, plug.Out(0).data() + run * 100);
    plug.Descriptor()->run(plug.Handle(), 100);
  }
  // Run 2 covers frames 200 to 299, so frame 199 must still have the full dry level and frame 200
  // be exactly 0; a ramp across the change would fail.
  EXPECT_FLOAT_EQ(plug.Out(0)[199], 0.5f);
  EXPECT_EQ(plug.Out(0)[200], 0.f);
}

TEST_F(PluginModuleTest, TempoSyncFollowsTheHostsTimePositionFromItsFrame) {
  // A quarter note: 0.5 s at 120 BPM (the default without a position), 0.25 s at 240 BPM.
  // The runs are of 4800 frames.
  struct Case {
    const char* name;
    double tempo;
    const char* type;
    int expectedEcho;
  };
  // A tempo that is not positive, or not of a number type, has to leave 120 BPM in force, hence
  // 0.5 s x 48000 = 24000 again. The delay control's own 0.2 s would show as 9600.
  const Case cases[] = {
      {"no position", 0.0, nullptr, 24000},
      {"float tempo", 240.0, LV2_ATOM__Float, 12000},
      {"double tempo", 240.0, LV2_ATOM__Double, 12000},
      {"int tempo", 240.0, LV2_ATOM__Int, 12000},
      {"long tempo", 240.0, LV2_ATOM__Long, 12000},
      {"tempo of 0", 0.0, LV2_ATOM__Float, 24000},
      {"negative tempo", -240.0, LV2_ATOM__Double, 24000},
      {"NaN tempo", std::nan(""), LV2_ATOM__Double, 24000},
      {"tempo as a string", 240.0, LV2_ATOM__String, 24000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Instance plug(mMap, mFeatures.Array());
    plug.Control(kTempoSyncTime) = kSyncQuarter;
    plug.ConnectAll();
    plug.Activate();
    if (c.type) plug.Time().AddTempo(0, c.tempo, c.type);
    std::vector<float> out;
    // Calls of 4800 frames; the position comes once, in the first, and holds for the rest.
    for (int run = 0; run < 6; ++run) {
      // The buffers hold 12000 frames, too few for an echo at 24000, so their first 4800 are
      // reused and the pieces gathered in out. That echo falls on the first frame of the sixth
      // run; fewer runs would miss it.
      plug.Connect(kAudioIn, plug.In(0).data());
      plug.Connect(kAudioOut, plug.Out(0).data());
      plug.Descriptor()->run(plug.Handle(), 4800);
      plug.Time().Clear();
      out.insert(out.end(), plug.Out(0).begin(), plug.Out(0).begin() + 4800);
      // The impulse is wiped after the first run, or it would come out dry again at frame 4800 and
      // be taken for the echo.
      plug.In(0)[0] = run == 0 ? 0.f : plug.In(0)[0];
    }
    EXPECT_EQ(FirstAbove(out, 1, 0.01f), c.expectedEcho);
  }
}

TEST_F(PluginModuleTest, MalformedTimeSequencesAreReadUpToTheirFirstBadEvent) {
  Instance plug(mMap, mFeatures.Array());
  plug.ConnectAll();
  plug.Activate();
  struct Case {
    const char* name;
    void (*make)(AtomSequence&, UridMap&);
  };
  // The first case appends a 32-byte event but declares 24, which covers the 8-byte sequence body
  // and the event's header and none of its 16 data bytes. In the next two, 3 bytes are fewer than
  // the 8 that a sequence body or an object body takes.
  const Case cases[] = {
      {"an event larger than the sequence",
       [](AtomSequence& s, UridMap& m) { s.AddRaw(0, m.Map(LV2_ATOM__Object), std::vector<uint8_t>(16, 0xff)); s.DeclareSize(24); }},
      {"a sequence declaring more than a header can hold", [](AtomSequence& s, UridMap&) { s.DeclareSize(3); }},
      {"an object cut short", [](AtomSequence& s, UridMap& m) { s.AddRaw(0, m.Map(LV2_ATOM__Object), {1, 2, 3}); }},
      {"a property whose value runs past the object",
       [](AtomSequence& s, UridMap& m) {
         // Eight bytes of object body, with the type at offset 4, then a 16-byte property head
         // with the value's size at offset 16. The body ends with that head, so no byte of the
         // claimed value exists.
         std::vector<uint8_t> body(24, 0);
         const uint32_t position = m.Map("http://lv2plug.in/ns/ext/time#Position");
         std::memcpy(body.data() + 4, &position, 4);
         const uint32_t huge = 0x7fffffff;
         std::memcpy(body.data() + 16, &huge, 4);
         s.AddRaw(0, m.Map(LV2_ATOM__Object), body);
       }},
      {"events out of order and beyond the call",
       [](AtomSequence& s, UridMap&) {
         // The run is 256 frames long: the first event lies far past it, the second before its
         // start.
         s.AddTempo(900000, 90.0, LV2_ATOM__Double);
         s.AddTempo(-5, 60.0, LV2_ATOM__Double);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This also undoes a size declared by the case before, as one instance goes through the cases
    // in turn.
    plug.Time().Clear();
    c.make(plug.Time(), mMap);
    plug.Connect(kTimePort, plug.Time().Buffer());
    plug.Descriptor()->run(plug.Handle(), 256);
    EXPECT_TRUE(std::all_of(plug.Out(0).begin(), plug.Out(0).begin() + 256, [](float v) { return std::isfinite(v); }));
  }
  // A sequence of another type, a sequence port left unconnected: no position, no harm.
  LV2_Atom notASequence{0, mMap.Map(LV2_ATOM__Int)};
  // This atom is a bare 8-byte header, so the plug-in has to look at the type before it reads a
  // sequence body that would lie outside it.
  plug.Connect(kTimePort, &notASequence);
  plug.Descriptor()->run(plug.Handle(), 64);
  plug.Connect(kTimePort, nullptr);
  plug.Descriptor()->run(plug.Handle(), 64);
}

TEST_F(PluginModuleTest, BadControlValuesAndMissingPortsGiveFiniteOutput) {
  // One instance takes the values in turn, so a NaN or infinity that got into its memory under one
  // could still show in the renders after it.
  Instance plug(mMap, mFeatures.Array());
  plug.ConnectAll();
  plug.Activate();
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
  for (float value : bad) {
    SCOPED_TRACE(value);
    for (int i = 0; i < kNumParams; ++i) plug.Control(i) = value;
    plug.Render(512);
    EXPECT_TRUE(std::all_of(plug.Out(0).begin(), plug.Out(0).end(), [](float v) { return std::isfinite(v); }));
    EXPECT_TRUE(std::all_of(plug.Out(1).begin(), plug.Out(1).end(), [](float v) { return std::isfinite(v); }));
  }
  // Runs of 0 frames, unconnected ports of every kind, ports that do not exist.
  plug.Descriptor()->run(plug.Handle(), 0);
  // From here nothing is asserted about the output; the calls must simply return, with no audio
  // buffer to read or write.
  for (int port = 0; port <= kTimePort; ++port) plug.Connect(port, nullptr);
  plug.Connect(kTimePort + 1, plug.Out(0).data());
  // Connect casts to uint32_t, so -1 arrives as port 4294967295.
  plug.Connect(-1, plug.Out(0).data());
  plug.Descriptor()->run(plug.Handle(), 300);
  plug.Descriptor()->run(plug.Handle(), 0);
  plug.Deactivate();
}

TEST_F(PluginModuleTest, StateCarriesTheProgramsIntoAnotherInstance) {
  Instance first(mMap, mFeatures.Array());
  first.Control(kDelayTime) = 0.05f;
  first.ConnectAll();
  first.Activate();
  // A run has to read the port's 0.05 s before the save, or the blob could not be relied on to
  // hold it.
  first.Render(kFrames);
  const LV2_State_Interface* state = first.State();
  ASSERT_NE(state, nullptr);
  StateStore store;
  ASSERT_EQ(state->save(first.Handle(), Store, &store, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, mFeatures.Array()),
            LV2_STATE_SUCCESS);
  ASSERT_EQ(store.size(), 1u);
  const StoredProperty& saved = store.begin()->second;
  EXPECT_STREQ(mMap.Unmap(store.begin()->first), "urn:veskaro:tavro-delay#state");
  EXPECT_STREQ(mMap.Unmap(saved.type), LV2_ATOM__Chunk);
  EXPECT_TRUE(saved.flags & LV2_STATE_IS_PORTABLE);
  EXPECT_EQ(std::memcmp(saved.bytes.data(), "tsDT", 4), 0) << "the blob's magic, little-endian";

  // The restored instance has the delay time of the blob although its port is left unconnected.
  Instance second(mMap, mFeatures.Array());
  ASSERT_EQ(second.State()->restore(second.Handle(), Retrieve, &store, 0, mFeatures.Array()), LV2_STATE_SUCCESS);
  second.ConnectAll();
  // ConnectAll has just pointed this port at the instance's own 0.2 s, which would put the echo at
  // 9600. With the port null, the restored value has to give 0.05 x 48000 = 2400.
  second.Connect(kDelayTime, nullptr);
  second.Activate();
  second.Render(kFrames);
  EXPECT_EQ(FirstAbove(second.Out(0), 1, 0.01f), 2400);

  // Saving it again gives the same blob.
  StateStore again;
  // The flags passed here are 0, unlike in the first save, and the blob's bytes must still agree.
  ASSERT_EQ(second.State()->save(second.Handle(), Store, &again, 0, mFeatures.Array()), LV2_STATE_SUCCESS);
  EXPECT_EQ(again.begin()->second.bytes, saved.bytes);
}

TEST_F(PluginModuleTest, StateWithMissingMistypedOrForeignPropertiesIsRefusedAndChangesNothing) {
  Instance plug(mMap, mFeatures.Array());
  plug.Control(kDelayTime) = 0.05f;
  // The plug-in was instantiated with this same map, so the number is the key it will ask for.
  const uint32_t key = mMap.Map("urn:veskaro:tavro-delay#state");
  const uint32_t chunk = mMap.Map(LV2_ATOM__Chunk);
  struct Case {
    const char* name;
    StateStore store;
    LV2_State_Status expected;
  };
  const std::vector<uint8_t> foreign = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 1, 2, 3};
  // The expected codes show the order of the checks: foreign bytes typed as a string fail on the
  // type before their content matters, while a property of size 0 counts as missing.
  const Case cases[] = {
      {"nothing stored", {}, LV2_STATE_ERR_NO_PROPERTY},
      {"only another plug-in's property", {{mMap.Map("urn:other#state"), {foreign, chunk, 0}}}, LV2_STATE_ERR_NO_PROPERTY},
      {"the blob as a string", {{key, {foreign, mMap.Map(LV2_ATOM__String), 0}}}, LV2_STATE_ERR_BAD_TYPE},
      {"foreign bytes", {{key, {foreign, chunk, 0}}}, LV2_STATE_ERR_UNKNOWN},
      {"no bytes", {{key, {{}, chunk, 0}}}, LV2_STATE_ERR_NO_PROPERTY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StateStore store = c.store;
    EXPECT_EQ(plug.State()->restore(plug.Handle(), Retrieve, &store, 0, mFeatures.Array()), c.expected);
  }
  EXPECT_EQ(plug.State()->restore(nullptr, Retrieve, nullptr, 0, nullptr), LV2_STATE_ERR_UNKNOWN);
  EXPECT_EQ(plug.State()->save(plug.Handle(), nullptr, nullptr, 0, nullptr), LV2_STATE_ERR_UNKNOWN);
  plug.ConnectAll();
  plug.Activate();
  plug.Render(kFrames);
  EXPECT_EQ(FirstAbove(plug.Out(0), 1, 0.01f), 2400);
}

TEST_F(PluginModuleTest, WithoutUridMappingThereIsNoStateButProcessingWorks) {
  Instance plug(mMap, nullptr);
  ASSERT_TRUE(plug.Valid());
  StateStore store;
  EXPECT_EQ(plug.State()->save(plug.Handle(), Store, &store, 0, nullptr), LV2_STATE_ERR_NO_FEATURE);
  EXPECT_TRUE(store.empty());
  // The store is empty, yet the answer is the missing feature and not the missing property, so the
  // mapping is checked first.
  EXPECT_EQ(plug.State()->restore(plug.Handle(), Retrieve, &store, 0, nullptr), LV2_STATE_ERR_NO_FEATURE);
  plug.ConnectAll();
  plug.Activate();
  // Without a mapping the plug-in cannot know the type numbers in this event and must pass it
  // over; the echo stays at the default 0.2 s, frame 9600.
  plug.Time().AddTempo(0, 240.0, LV2_ATOM__Double);
  plug.Render(kFrames);
  EXPECT_EQ(FirstAbove(plug.Out(0), 1, 0.01f), 9600);
}

}  // namespace
}  // namespace lv2test
