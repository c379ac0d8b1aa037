// The built TavroDelay.clap driven as a host drives it: through its entry record, its factory, its
// instances' records and extensions, with the test host recording what the plug-in asks of it.
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ClapModule.h"
#include "effect/TavroDelayParams.h"

namespace claptest {
namespace {

constexpr uint32_t kFrames = 512;

class ClapModuleTest : public ::testing::Test {
protected:
  // The library is loaded once and shared by the tests here, so a test that changes the entry's
  // init count has to restore it.
  static void SetUpTestSuite() { module = new ClapModule(TAVRO_CLAP_PATH); }
  static void TearDownTestSuite() {
    delete module;
    module = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running with a module that did not load.
  void SetUp() override { ASSERT_TRUE(module->Loaded()) << TAVRO_CLAP_PATH; }

  static ClapModule* module;
};

ClapModule* ClapModuleTest::module = nullptr;

// A stereo signal that is never silent: a few sines with a click every 400 frames.
void FillSignal(ProcessCall& call, uint32_t start, bool wide) {
  // The signal depends on start + i alone, so a stretch cut into several calls gets the same
  // samples as one long call. With start 200, the click of sample 400 falls on i = 200.
  for (uint32_t i = 0; i < call.Record().frames_count; ++i) {
    const double t = static_cast<double>(start + i);
    const double left = 0.3 * std::sin(t * 0.031) + ((start + i) % 400 == 0 ? 0.8 : 0.0);
    const double right = 0.25 * std::sin(t * 0.017 + 1.0);
    if (wide) {
      call.In64(0)[i] = left;
      call.In64(1)[i] = right;
    } else {
      call.In32(0)[i] = static_cast<float>(left);
      call.In32(1)[i] = static_cast<float>(right);
    }
  }
}

// The drift's random sequence is shared by every instance in the process: off, so that two
// instances render alike.
void SetDriftOff(ClapInstance& instance) { instance.Set(kDriftAmount, 0.0); }

// ---- Entry, factory, descriptor ----

TEST_F(ClapModuleTest, EntryInitAndDeinitNestAndRepeat) {
  const clap_plugin_entry* entry = module->Entry();
  EXPECT_TRUE(ClapVersionIsCompatible(entry->clap_version));
  // The module holds one init; two more nest inside it, and each deinit undoes one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(entry->init(TAVRO_CLAP_PATH));
    EXPECT_TRUE(entry->init(TAVRO_CLAP_PATH));
    // The count goes from three to two here and back to one at the second deinit, so the factory
    // must still be offered after both.
    entry->deinit();
    EXPECT_NE(entry->get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr);
    entry->deinit();
    EXPECT_NE(entry->get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr);
  }
  // Unmatched: the factory goes until init comes again.
  entry->deinit();
  EXPECT_EQ(entry->get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr);
  // Takes back the init that the module object holds, for the tests that follow and for its
  // destructor's deinit.
  EXPECT_TRUE(entry->init(TAVRO_CLAP_PATH));
  EXPECT_NE(entry->get_factory(CLAP_PLUGIN_FACTORY_ID), nullptr);
}

TEST_F(ClapModuleTest, OnlyThePluginFactoryIsOffered) {
  const clap_plugin_entry* entry = module->Entry();
  // The second id is the real one with a suffix, so comparing just the beginning of the name would
  // wrongly accept it.
  for (const char* id : {"foo-factory-1234", "clap.plugin-factory/2", "", "clap.preset-discovery-factory/2"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(entry->get_factory(id), nullptr);
  }
  EXPECT_EQ(entry->get_factory(nullptr), nullptr);
}

TEST_F(ClapModuleTest, DescriptorNamesTheEffect) {
  const clap_plugin_factory* factory = module->Factory();
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(factory->get_plugin_count(factory), 1u);
  // There is one descriptor, so index 1 is the first one out of range.
  EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
  const clap_plugin_descriptor* descriptor = factory->get_plugin_descriptor(factory, 0);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_TRUE(ClapVersionIsCompatible(descriptor->clap_version));
  EXPECT_STREQ(descriptor->id, "com.veskaro.tavro-delay");
  EXPECT_STREQ(descriptor->name, "Tavro Delay");
  EXPECT_STREQ(descriptor->vendor, "Veskaro");
  EXPECT_STREQ(descriptor->version, "1.0.0");
  ASSERT_NE(descriptor->description, nullptr);
  std::vector<std::string> features;
  // The feature list has no count; a null pointer ends it.
  for (const char* const* feature = descriptor->features; *feature; ++feature) features.emplace_back(*feature);
  EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "delay", "stereo"}));
}

TEST_F(ClapModuleTest, CreateRefusesOtherIdsAndMissingHosts) {
  const clap_plugin_factory* factory = module->Factory();
  ClapTestHost host;
  // One character too many, one too few, nothing, and a trailing space: the id has to match
  // exactly.
  for (const char* id : {"com.veskaro.tavro-delay2", "com.veskaro.tavro-dela", "", "com.veskaro.tavro-delay "}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(factory->create_plugin(factory, host.Host(), id), nullptr);
  }
  EXPECT_EQ(factory->create_plugin(factory, nullptr, "com.veskaro.tavro-delay"), nullptr);
  EXPECT_EQ(factory->create_plugin(factory, host.Host(), nullptr), nullptr);
  clap_host old = *host.Host();
  // CLAP versions before 1.0 are not compatible. The copied record is otherwise a working host, so
  // the version alone causes the refusal.
  old.clap_version = {0, 9, 0};
  EXPECT_EQ(factory->create_plugin(factory, &old, "com.veskaro.tavro-delay"), nullptr);
}

TEST_F(ClapModuleTest, InstanceCarriesTheFactoryDescriptorAndInitsTwice) {
  ClapInstance instance(*module);
  ASSERT_NE(instance.plugin, nullptr);
  const clap_plugin_factory* factory = module->Factory();
  // The pointers are compared, not the texts: the instance must hand out the very descriptor the
  // factory owns.
  EXPECT_EQ(instance.plugin->desc, factory->get_plugin_descriptor(factory, 0));
  // ClapInstance has already called init once, so this is the second call.
  EXPECT_TRUE(instance.plugin->init(instance.plugin));
}

// A host that offers nothing but the four core functions, or not even those.
TEST_F(ClapModuleTest, WorksWithAHostThatOffersNothing) {
  const clap_plugin_factory* factory = module->Factory();
  ClapTestHost host;
  // A copy of a complete host record, with its functions then set to null one by one, so the
  // plug-in has to check each before calling it.
  clap_host bare = *host.Host();
  bare.get_extension = nullptr;
  bare.request_process = nullptr;
  bare.request_callback = nullptr;
  bare.request_restart = nullptr;
  const clap_plugin* plugin = factory->create_plugin(factory, &bare, "com.veskaro.tavro-delay");
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->init(plugin));
  ASSERT_TRUE(plugin->activate(plugin, 48000.0, 1, 256));
  EXPECT_TRUE(plugin->start_processing(plugin));
  ProcessCall call(256, false);
  // The tail test below shows a feedback change being announced to the host. Here the change is
  // made with no extension to announce it through.
  call.in.AddValue(10, kFeedbackAmount, 0.9);
  EXPECT_EQ(plugin->process(plugin, &call.Record()), CLAP_PROCESS_TAIL);
  plugin->stop_processing(plugin);
  MemoryIn empty({});
  const auto* state = static_cast<const clap_plugin_state*>(plugin->get_extension(plugin, CLAP_EXT_STATE));
  // An empty stream is refused, and here too the plug-in has no host function to report to.
  EXPECT_FALSE(state->load(plugin, empty.Stream()));
  // No deactivate: destroy does it for a host that forgets.
  plugin->destroy(plugin);
}

// ---- Extensions ----

TEST_F(ClapModuleTest, ExtensionsAreCompleteAndStable) {
  ClapInstance instance(*module);
  struct Case {
    const char* id;
    std::size_t bytes;
  };
  // The size of each record tells the loop below how many entries to check. This works because
  // these tables hold function pointers and nothing else.
  const std::vector<Case> cases = {
      {CLAP_EXT_AUDIO_PORTS, sizeof(clap_plugin_audio_ports)},
      {CLAP_EXT_PARAMS, sizeof(clap_plugin_params)},
      {CLAP_EXT_STATE, sizeof(clap_plugin_state)},
      {CLAP_EXT_LATENCY, sizeof(clap_plugin_latency)},
      {CLAP_EXT_TAIL, sizeof(clap_plugin_tail)},
      {CLAP_EXT_PRESET_LOAD, sizeof(clap_plugin_preset_load)},
      {CLAP_EXT_PRESET_LOAD_COMPAT, sizeof(clap_plugin_preset_load)},
      {CLAP_EXT_TIMER_SUPPORT, sizeof(clap_plugin_timer_support)},
      {CLAP_EXT_POSIX_FD_SUPPORT, sizeof(clap_plugin_posix_fd_support)},
#if TAVRO_CLAIMS_EDITOR
      {CLAP_EXT_GUI, sizeof(clap_plugin_gui)},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const void* table = instance.Extension<void>(c.id);
    ASSERT_NE(table, nullptr);
    // A host may keep the pointer it got, so asking again has to give the same table.
    EXPECT_EQ(instance.Extension<void>(c.id), table);
    // Every entry is a function.
    const auto* entries = static_cast<void* const*>(table);
    // The record's size divided by a pointer's size is the number of functions: the latency table,
    // with its single get, gives one entry.
    for (std::size_t i = 0; i < c.bytes / sizeof(void*); ++i) EXPECT_NE(entries[i], nullptr) << i;
  }
  // Some of these begin with the id of an offered extension, such as the audio ports id followed
  // by more text, so a match on the beginning would fail here.
  for (const char* id : {"clap.note-ports", "clap.render", "clap.state-context/2", "clap.undo/4", "clap.params.draft",
                         "", "clap.audio-ports-config"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(instance.Extension<void>(id), nullptr);
  }
  EXPECT_EQ(instance.Extension<void>(nullptr), nullptr);
}

TEST_F(ClapModuleTest, OneStereoPortEachWay) {
  ClapInstance instance(*module);
  const auto* ports = instance.Extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
  // The same expectations hold for input and output, since the effect has one main stereo port on
  // either side.
  for (bool input : {true, false}) {
    SCOPED_TRACE(input);
    ASSERT_EQ(ports->count(instance.plugin, input), 1u);
    clap_audio_port_info info;
    ASSERT_TRUE(ports->get(instance.plugin, 0, input, &info));
    EXPECT_EQ(info.id, 0u);
    EXPECT_EQ(info.channel_count, 2u);
    EXPECT_TRUE(info.flags & CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_STREQ(info.port_type, "stereo");
    // Names the port of the other direction that may share its buffers. Pairing with port 0 allows
    // the in-place processing that a later test uses.
    EXPECT_EQ(info.in_place_pair, 0u);
    EXPECT_GT(std::strlen(info.name), 0u);
    // Index 1 is just past the single port. The next line gives a valid index with nowhere to
    // write the answer.
    EXPECT_FALSE(ports->get(instance.plugin, 1, input, &info));
    EXPECT_FALSE(ports->get(instance.plugin, 0, input, nullptr));
  }
}

TEST_F(ClapModuleTest, NoLatencyActiveOrNot) {
  ClapInstance instance(*module);
  const auto* latency = instance.Extension<clap_plugin_latency>(CLAP_EXT_LATENCY);
  EXPECT_EQ(latency->get(instance.plugin), 0u);
  ASSERT_TRUE(instance.Activate());
  EXPECT_EQ(latency->get(instance.plugin), 0u);
}

// ---- Parameters ----

TEST_F(ClapModuleTest, ParametersInPlainUnitsWithStableIds) {
  ClapInstance instance(*module);
  const clap_plugin_params& params = instance.Params();
  ASSERT_EQ(params.count(instance.plugin), static_cast<uint32_t>(kNumParams));
  // Collects the labels of enumerated values with the parameter's index in front, so two
  // parameters may use the same label but one parameter may not use it twice. Label A of parameter
  // 3 is stored as 3A.
  std::set<std::string> seen;
  for (uint32_t index = 0; index < kNumParams; ++index) {
    SCOPED_TRACE(index);
    clap_param_info info;
    ASSERT_TRUE(params.get_info(instance.plugin, index, &info));
    // The other tests pass the parameter constants directly as CLAP ids, which relies on id and
    // index being equal.
    EXPECT_EQ(info.id, index);
    EXPECT_EQ(info.cookie, nullptr);
    EXPECT_TRUE(info.flags & CLAP_PARAM_IS_AUTOMATABLE);
    EXPECT_STREQ(info.module, "");
    EXPECT_LT(info.min_value, info.max_value);
    EXPECT_GE(info.default_value, info.min_value);
    EXPECT_LE(info.default_value, info.max_value);
    // After init every value is its default.
    EXPECT_EQ(instance.Value(info.id), info.default_value);
    // A stepped parameter takes whole numbers, so both ends of its range must be whole.
    if (info.flags & CLAP_PARAM_IS_STEPPED) {
      EXPECT_EQ(info.min_value, std::trunc(info.min_value));
      EXPECT_EQ(info.max_value, std::trunc(info.max_value));
    }
    if (info.flags & CLAP_PARAM_IS_ENUM) {
      EXPECT_TRUE(info.flags & CLAP_PARAM_IS_STEPPED);
      char text[CLAP_NAME_SIZE];
      // Steps through the range by 1.0, which reaches each value of an enumeration because its
      // ends are whole numbers.
      for (double v = info.min_value; v <= info.max_value; v += 1.0) {
        ASSERT_TRUE(params.value_to_text(instance.plugin, info.id, v, text, sizeof text));
        EXPECT_TRUE(seen.insert(std::to_string(index) + text).second) << text;
      }
    }
  }
  // kNumParams is one past the last valid index and id.
  clap_param_info info;
  EXPECT_FALSE(params.get_info(instance.plugin, kNumParams, &info));
  double value;
  EXPECT_FALSE(params.get_value(instance.plugin, kNumParams, &value));
  EXPECT_FALSE(params.get_value(instance.plugin, CLAP_INVALID_ID, &value));
}

TEST_F(ClapModuleTest, FlagsFollowTheParameterKinds) {
  ClapInstance instance(*module);
  struct Case {
    int index;
    uint32_t flags;
  };
  // An enumeration carries the stepped flag as well. The flags are compared for equality below, so
  // an extra flag fails as much as a missing one.
  const uint32_t enumerated = CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM;
  for (const Case& c : {Case{kDelayTime, CLAP_PARAM_IS_AUTOMATABLE}, Case{kTempoSyncTime, enumerated},
                        Case{kPanMode, enumerated}, Case{kFilterMode, enumerated},
                        Case{kDriveIterations, CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED}}) {
    SCOPED_TRACE(c.index);
    clap_param_info info;
    ASSERT_TRUE(instance.Params().get_info(instance.plugin, static_cast<uint32_t>(c.index), &info));
    EXPECT_EQ(info.flags, c.flags);
  }
}

// Text to value to text gives the same text for every parameter, at its ends, its default and
// values between; named values read back to their values.
TEST_F(ClapModuleTest, TextConversionsRoundTrip) {
  ClapInstance instance(*module);
  const clap_plugin_params& params = instance.Params();
  for (uint32_t id = 0; id < kNumParams; ++id) {
    clap_param_info info;
    ASSERT_TRUE(params.get_info(instance.plugin, id, &info));
    for (double share : {0.0, 0.13, 0.5, 0.77, 1.0}) {
      // Maps a share of the way to a plain value: over a range from 0 to 2, a share of 0.13 gives
      // 0.26.
      const double value = info.min_value + share * (info.max_value - info.min_value);
      SCOPED_TRACE(std::string(info.name) + " " + std::to_string(value));
      char text[CLAP_NAME_SIZE];
      ASSERT_TRUE(params.value_to_text(instance.plugin, id, value, text, sizeof text));
      EXPECT_GT(std::strlen(text), 0u);
      double back;
      // The text is rounded for display, so the value read back may differ a little from the
      // original. The texts are therefore compared, not the numbers.
      ASSERT_TRUE(params.text_to_value(instance.plugin, id, text, &back));
      EXPECT_GE(back, info.min_value);
      EXPECT_LE(back, info.max_value);
      char again[CLAP_NAME_SIZE];
      ASSERT_TRUE(params.value_to_text(instance.plugin, id, back, again, sizeof again));
      EXPECT_STREQ(text, again);
    }
  }
  // A named mode has no rounding to allow for: mode 1 becomes its name and must read back as
  // exactly 1.
  char text[CLAP_NAME_SIZE];
  ASSERT_TRUE(params.value_to_text(instance.plugin, kPanMode, 1.0, text, sizeof text));
  double mode;
  ASSERT_TRUE(params.text_to_value(instance.plugin, kPanMode, text, &mode));
  EXPECT_EQ(mode, 1.0);
  ASSERT_TRUE(params.value_to_text(instance.plugin, kLfoFrequency, 2.0, text, sizeof text));
  EXPECT_STREQ(text, "2.00 hz");
}

TEST_F(ClapModuleTest, TextConversionsRefuseWhatTheyCannotDo) {
  ClapInstance instance(*module);
  const clap_plugin_params& params = instance.Params();
  // Room for three characters and the terminator.
  char text[4];
  double value;
  EXPECT_FALSE(params.value_to_text(instance.plugin, kNumParams, 0.5, text, sizeof text));
  // With a size of 0 not even the terminator fits, so the call has to fail. A short buffer that
  // holds at least something is handled differently below.
  EXPECT_FALSE(params.value_to_text(instance.plugin, kDelayTime, 0.5, text, 0));
  EXPECT_FALSE(params.value_to_text(instance.plugin, kDelayTime, NAN, text, sizeof text));
  // A short buffer takes what fits, terminated.
  ASSERT_TRUE(params.value_to_text(instance.plugin, kDelayTime, 0.25, text, sizeof text));
  EXPECT_STREQ(text, "0.2");
  EXPECT_FALSE(params.text_to_value(instance.plugin, kPanMode, "No such mode", &value));
  // The C library's number parsing accepts this word, so the plug-in has to reject the result
  // itself.
  EXPECT_FALSE(params.text_to_value(instance.plugin, kDelayTime, "nan", &value));
  EXPECT_FALSE(params.text_to_value(instance.plugin, kDelayTime, nullptr, &value));
  EXPECT_FALSE(params.text_to_value(instance.plugin, kNumParams, "1", &value));
}

// Flush while inactive sets values as events in process would; bad events change nothing.
TEST_F(ClapModuleTest, FlushAppliesValuesAndSkipsWhatIsNotOurs) {
  ClapInstance instance(*module);
  InputEvents events;
  events.AddValue(0, kFeedbackAmount, 0.25);
  events.AddValue(0, kWetVolume, 7.0);                // beyond the range: limited
  events.AddValue(0, kDryVolume, 0.5, 0xB33F);        // another space
  events.AddValue(0, kNumParams, 0.5);                // no such parameter
  events.AddValue(0, CLAP_INVALID_ID, 0.5);
  events.AddValue(0, kDelayTime, NAN);                // keeps the value
  // A modulation event has the same layout as a value event but a different type. Taking it for a
  // value would move the parameter, which must stay at 0.0.
  clap_event_param_value mod{};
  mod.header = {sizeof mod, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_MOD, 0};
  mod.param_id = kLfoAmount;
  mod.value = 0.3;
  events.Add(mod);
  // The header declares four bytes after itself, too few to reach the value. The plug-in must go
  // by the declared size and skip the event.
  clap_event_param_value shortEvent{};
  shortEvent.header = {sizeof(clap_event_header) + 4, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  shortEvent.param_id = kLfoFrequency;
  events.Add(shortEvent);
  instance.Params().flush(instance.plugin, events.List(), nullptr);
  EXPECT_EQ(instance.Value(kFeedbackAmount), 0.25);
  EXPECT_EQ(instance.Value(kWetVolume), 2.0);
  // From here on the expected numbers are the parameters' defaults, which the skipped events must
  // leave in place.
  EXPECT_EQ(instance.Value(kDryVolume), 1.0);
  EXPECT_EQ(instance.Value(kDelayTime), 0.2);
  EXPECT_EQ(instance.Value(kLfoAmount), 0.0);
  EXPECT_EQ(instance.Value(kLfoFrequency), 2.0);
  // Both lists are optional, so a flush without either must simply return.
  instance.Params().flush(instance.plugin, nullptr, nullptr);
}

// ---- Activation and processing ----

TEST_F(ClapModuleTest, ActivationChecksItsArguments) {
  ClapInstance instance(*module);
  // Processing cannot start, and a process call is an error, until activate has succeeded.
  EXPECT_FALSE(instance.plugin->start_processing(instance.plugin));
  ProcessCall call(64, false);
  EXPECT_EQ(instance.plugin->process(instance.plugin, &call.Record()), CLAP_PROCESS_ERROR);
  EXPECT_FALSE(instance.Activate(0.0));
  EXPECT_FALSE(instance.Activate(NAN));
  // The smallest block may not exceed the largest, and on the next line a largest block of 0
  // frames is refused.
  EXPECT_FALSE(instance.Activate(44100.0, 64, 32));
  EXPECT_FALSE(instance.Activate(44100.0, 0, 0));
  // The refusals above must leave the instance inactive and still able to activate.
  ASSERT_TRUE(instance.Activate(44100.0, 1, 64));
  // Calls the plug-in directly because instance.Activate stores the result: the expected refusal
  // would clear its active flag, and its destructor would then skip the deactivate.
  EXPECT_FALSE(instance.plugin->activate(instance.plugin, 44100.0, 1, 64));
  EXPECT_EQ(instance.plugin->process(instance.plugin, nullptr), CLAP_PROCESS_ERROR);
}

// Rates from 1 kHz to 768 kHz, fractional ones, block sizes from 1 frame up: the output stays
// finite and never subnormal, in 32 and 64 bits, in place and apart.
TEST_F(ClapModuleTest, OutputIsFiniteAtAnyRateAndSize) {
  struct Case {
    double rate;
    uint32_t frames;
    bool wide;
    bool inPlace;
  };
  // The cases mix widths and in-place use with very different sizes. Covering 20000 frames takes
  // 20000 calls at 1 frame, 10 calls at 2027 and 2 calls at 16384.
  for (const Case& c : {Case{1000.0, 1, false, false}, Case{44100.0, 17, true, false}, Case{48000.0, 2027, false, true},
                        Case{88200.5, 256, true, true}, Case{768000.0, 4096, false, false}, Case{44100.0, 16384, true, true}}) {
    SCOPED_TRACE(c.rate);
    ClapInstance instance(*module);
    // High feedback keeps the echoes circulating for the whole run instead of letting them die
    // away early.
    instance.Set(kFeedbackAmount, 0.99);
    ASSERT_TRUE(instance.Activate(c.rate, 1, c.frames));
    ASSERT_TRUE(instance.plugin->start_processing(instance.plugin));
    ProcessCall call(c.frames, c.wide, c.inPlace);
    for (uint32_t done = 0; done < 20000; done += c.frames) {
      // Filled again before each call, since an in-place call has overwritten its input with its
      // output.
      FillSignal(call, done, c.wide);
      ASSERT_EQ(instance.plugin->process(instance.plugin, &call.Record()), CLAP_PROCESS_TAIL);
      for (int channel = 0; channel < 2; ++channel) {
        for (uint32_t i = 0; i < c.frames; ++i) {
          const double sample = c.wide ? call.Out64(channel)[i] : call.Out32(channel)[i];
          ASSERT_TRUE(std::isfinite(sample));
          // A 32-bit sample is classified as a float. A subnormal float becomes a normal number
          // once widened to double, so checking the double would miss it.
          ASSERT_TRUE(sample == 0.0 || std::fpclassify(c.wide ? sample : static_cast<float>(sample)) == FP_NORMAL);
        }
      }
    }
    instance.plugin->stop_processing(instance.plugin);
  }
}

// As a validating host does: random values of every parameter (and their ends) sent at random and
// at regular offsets, random transports each block and inside it, random block sizes up to the
// maximum, with reset and reactivation between rounds. Every output sample stays finite and
// normal or zero, and the output promises no constant channel.
TEST_F(ClapModuleTest, OutputStaysValidUnderHostFuzzing) {
  ClapInstance instance(*module);
  // A fixed seed makes the generator give the same sequence on each run, so a failure can be
  // repeated.
  std::mt19937 random(5);
  std::vector<clap_param_info> infos(kNumParams);
  for (uint32_t id = 0; id < kNumParams; ++id) instance.Params().get_info(instance.plugin, id, &infos[id]);
  // Of the four draws one gives the minimum, one the maximum and two a value between them, so the
  // ends are met far more often than an even spread would bring.
  const auto anyValue = [&](const clap_param_info& info) {
    switch (random() % 4) {
      case 0: return info.min_value;
      case 1: return info.max_value;
      default: return std::uniform_real_distribution<double>(info.min_value, info.max_value)(random);
    }
  };
  const uint32_t maxFrames = 2048;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // The rate alternates between rounds, so the same instance must adapt to a new one after each
    // deactivation.
    ASSERT_TRUE(instance.Activate(round % 2 ? 96000.0 : 44100.0, 1, maxFrames));
    ASSERT_TRUE(instance.plugin->start_processing(instance.plugin));
    for (int block = 0; block < 25; ++block) {
      const uint32_t frames = 1 + static_cast<uint32_t>(random() % maxFrames);
      // Rounds 2 and 5 run in 64 bits, the others in 32.
      ProcessCall call(frames, round % 3 == 2);
      FillSignal(call, static_cast<uint32_t>(block) * maxFrames, round % 3 == 2);
      clap_event_transport transport{};
      transport.header = {sizeof transport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
      transport.flags = static_cast<uint32_t>(random() & 0xFF);
      // Negative and zero tempos are part of the range on purpose: the effect must stay finite
      // with them too.
      transport.tempo = std::uniform_real_distribution<double>(-50.0, 400.0)(random);
      // A 32-bit draw shifted by 20 stays below 2 to the power of 52, so it fits the signed 64-bit
      // position.
      transport.song_pos_beats = static_cast<int64_t>(random()) << 20;
      call.Record().transport = block % 4 == 0 ? nullptr : &transport;
      // The spacing follows the block number. Block 0 has an event on each frame and, by the line
      // above, no transport record; block 1 has one every 10 frames with a transport.
      const uint32_t every = std::vector<uint32_t>{1, 10, 100, 1000}[static_cast<std::size_t>(block % 4)];
      for (uint32_t at = 0; at < frames; at += every) {
        // Offsets divisible by three carry a parameter value, the others a tempo change. At a
        // spacing of 10, offsets 0 and 30 set values while 10 and 20 change the tempo.
        if (at % 3 == 0) {
          const clap_id id = static_cast<clap_id>(random() % kNumParams);
          call.in.AddValue(at, id, anyValue(infos[id]));
        } else {
          clap_event_transport change = transport;
          change.header.time = at;
          change.tempo = std::uniform_real_distribution<double>(1.0, 300.0)(random);
          call.in.Add(change);
        }
      }
      // Both channel bits are set beforehand, so the plug-in has to clear them itself; leaving the
      // field untouched would fail the check after the call.
      call.Record().audio_outputs[0].constant_mask = 3;
      ASSERT_EQ(instance.plugin->process(instance.plugin, &call.Record()), CLAP_PROCESS_TAIL);
      EXPECT_EQ(call.Record().audio_outputs[0].constant_mask, 0u);
      for (int channel = 0; channel < 2; ++channel) {
        for (uint32_t i = 0; i < frames; ++i) {
          const double sample = round % 3 == 2 ? call.Out64(channel)[i] : call.Out32(channel)[i];
          ASSERT_TRUE(std::isfinite(sample)) << block << " " << i;
          // FLT_MIN and DBL_MIN are the smallest normal magnitudes of their types, so anything
          // between zero and them is subnormal.
          ASSERT_TRUE(sample == 0.0 || std::fabs(sample) >= (round % 3 == 2 ? DBL_MIN : FLT_MIN));
        }
      }
      // One reset in the middle of the round, between two blocks while processing is on.
      if (block == 12) instance.plugin->reset(instance.plugin);
    }
    instance.plugin->stop_processing(instance.plugin);
    // Goes through the instance so that its active flag follows, and the next round can activate
    // again.
    instance.Deactivate();
  }
}

// The same events through flush and through process leave the same values.
TEST_F(ClapModuleTest, FlushAndProcessSetTheSameValues) {
  ClapInstance flushed(*module), processed(*module);
  InputEvents events;
  std::mt19937 random(9);
  for (uint32_t id = 0; id < kNumParams; ++id) {
    clap_param_info info;
    flushed.Params().get_info(flushed.plugin, id, &info);
    // The parameter's id also serves as the event's time, which keeps the list in time order and
    // spreads the changes over the block.
    events.AddValue(id, id, std::uniform_real_distribution<double>(info.min_value, info.max_value)(random));
  }
  flushed.Params().flush(flushed.plugin, events.List(), nullptr);
  ASSERT_TRUE(processed.Activate());
  ASSERT_TRUE(processed.plugin->start_processing(processed.plugin));
  ProcessCall call(64, false);
  // Replaces the call's own event list with the one already flushed, so both routes read the very
  // same events.
  call.Record().in_events = events.List();
  processed.plugin->process(processed.plugin, &call.Record());
  // Exact equality: limiting and rounding must give the same result on both routes.
  for (uint32_t id = 0; id < kNumParams; ++id) EXPECT_EQ(flushed.Value(id), processed.Value(id)) << id;
}

// A change at frame offset n of one call sounds as the same change at the start of a second call
// that begins at n: the step is sample accurate.
TEST_F(ClapModuleTest, ValueEventsTakeEffectAtTheirOffsets) {
  // With these offsets the split run makes calls of 37, 163, 1, 249 and 62 frames, together the
  // 512 of the whole run. The neighbours 200 and 201 force a slice of a single frame.
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide);
    std::vector<double> whole[2], split[2];
    const std::vector<uint32_t> offsets = {37, 200, 201, 450};
    for (bool splitCalls : {false, true}) {
      // A new instance for each run, so both start from the same empty state.
      ClapInstance instance(*module);
      SetDriftOff(instance);
      ASSERT_TRUE(instance.Activate(44100.0, 1, kFrames));
      ASSERT_TRUE(instance.plugin->start_processing(instance.plugin));
      std::vector<double>* out = splitCalls ? split : whole;
      const auto record = [&](ProcessCall& call) {
        for (int channel = 0; channel < 2; ++channel) {
          for (uint32_t i = 0; i < call.Record().frames_count; ++i) {
            out[channel].push_back(wide ? call.Out64(channel)[i] : call.Out32(channel)[i]);
          }
        }
      };
      // Delay time and feedback each change twice, so a change applied late or out of order gives
      // other samples.
      const clap_id ids[] = {kDelayTime, kFeedbackAmount, kDelayTime, kFeedbackAmount};
      const double values[] = {0.01, 0.9, 0.7, 0.3};
      uint32_t start = 0;
      // One pass more than there are offsets, for the stretch after the last one. The whole run
      // leaves after its first pass.
      for (std::size_t k = 0; k <= offsets.size(); ++k) {
        // Whole: one call with every change at its offset. Split: a call ends at each offset and
        // the next one starts with the change at its frame 0.
        const uint32_t end = splitCalls && k < offsets.size() ? offsets[k] : kFrames;
        ProcessCall call(end - start, wide);
        FillSignal(call, start, wide);
        for (std::size_t j = 0; j < offsets.size(); ++j) {
          if (!splitCalls) call.in.AddValue(offsets[j], ids[j], values[j]);
          // Call k opens with change k - 1: the second call starts at frame 37 and sets the delay
          // time to 0.01 at its frame 0.
          if (splitCalls && k > 0 && j == k - 1) call.in.AddValue(0, ids[j], values[j]);
        }
        instance.plugin->process(instance.plugin, &call.Record());
        record(call);
        start = end;
        if (!splitCalls) break;
      }
      instance.plugin->stop_processing(instance.plugin);
    }
    // Compared sample by sample without tolerance, so a step that lands one frame off is enough to
    // fail.
    for (int channel = 0; channel < 2; ++channel) EXPECT_EQ(whole[channel], split[channel]);
  }
}

// A host call longer than the largest block the plug-in processes at once is processed in slices,
// each change still at its own frame.
TEST_F(ClapModuleTest, CallsLongerThanTheLargestBlockKeepTheirOffsets) {
  // The change comes 2000 frames before the end of the call, far into it, where an offset counted
  // from the start of a slice would go wrong.
  constexpr uint32_t kLong = 70000;
  constexpr uint32_t kAt = 68000;
  std::vector<float> outputs[2];
  for (bool split : {false, true}) {
    ClapInstance instance(*module);
    SetDriftOff(instance);
    ASSERT_TRUE(instance.Activate(44100.0, 1, kLong));
    ASSERT_TRUE(instance.plugin->start_processing(instance.plugin));
    // The flag picks the vector: 0 holds the single call's output, 1 the split run's.
    std::vector<float>& out = outputs[split];
    for (uint32_t start = 0; start < kLong;) {
      // The split run makes a call of 68000 frames and then one of 2000; the other run makes one
      // call of 70000.
      const uint32_t end = split && start < kAt ? kAt : kLong;
      ProcessCall call(end - start, false);
      FillSignal(call, start, false);
      call.in.AddValue(split ? 0 : kAt, kFeedbackAmount, 0.95);
      // The event is added above for each call. The first split call ends before the change is
      // due, so its list is emptied again.
      if (split && start == 0) call.in.Clear();
      instance.plugin->process(instance.plugin, &call.Record());
      out.insert(out.end(), call.Out32(0).begin(), call.Out32(0).end());
      start = end;
    }
  }
  EXPECT_EQ(outputs[0], outputs[1]);
}

// Events out of time order, beyond the call, of other types and spaces, unknown ids: processed
// without harm, each known value applied, the rest skipped.
TEST_F(ClapModuleTest, ProcessSurvivesDisorderlyEvents) {
  ClapInstance instance(*module);
  ASSERT_TRUE(instance.Activate(44100.0, 1, kFrames));
  ASSERT_TRUE(instance.plugin->start_processing(instance.plugin));
  ProcessCall call(kFrames, false);
  FillSignal(call, 0, false);
  // Listed before the event at frame 100, so the plug-in cannot rely on the list being sorted.
  call.in.AddValue(400, kFeedbackAmount, 0.3);
  call.in.AddValue(100, kWetVolume, -4.0);
  // The time lies far beyond the 512 frames of the call, yet the value is expected to be applied
  // and not dropped.
  call.in.AddValue(90000, kDryVolume, 0.25);
  call.in.AddValue(10, 1000, 0.5);
  // Space 7 is not the core space, so the delay time has to keep its default of 0.2.
  call.in.AddValue(10, kDelayTime, 1.0, 7);
  clap_event_transport transport{};
  transport.header = {sizeof transport, 300, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
  transport.flags = CLAP_TRANSPORT_HAS_TEMPO;
  transport.tempo = 93.0;
  call.in.Add(transport);
  clap_event_header unknown{sizeof unknown, 5, CLAP_CORE_EVENT_SPACE_ID, 4711, 0};
  // Wrapped in a struct so that it has a header member, as the real event types have.
  struct {
    clap_event_header header;
  } odd{unknown};
  call.in.Add(odd);
  EXPECT_EQ(instance.plugin->process(instance.plugin, &call.Record()), CLAP_PROCESS_TAIL);
  EXPECT_EQ(instance.Value(kFeedbackAmount), 0.3);
  // The value -4.0 is limited to the bottom of the range, not ignored.
  EXPECT_EQ(instance.Value(kWetVolume), 0.0);
  EXPECT_EQ(instance.Value(kDryVolume), 0.25);
  EXPECT_EQ(instance.Value(kDelayTime), 0.2);
  instance.plugin->reset(instance.plugin);
  // Reset clears the sound, not the settings.
  EXPECT_EQ(instance.Value(kFeedbackAmount), 0.3);
  // A call without inputs is refused.
  clap_process bare = call.Record();
  // Changed in a copy, so the rest of the record stays as valid as in the call that succeeded.
  bare.audio_inputs_count = 0;
  EXPECT_EQ(instance.plugin->process(instance.plugin, &bare), CLAP_PROCESS_ERROR);
}

// After reset the lines' echoes are gone: silence in gives far less out than without the reset.
// (The engine's restart empties the lines and keeps the feedback filters' state, whose last
// samples still go round the loop once more.)
TEST_F(ClapModuleTest, ResetClearsTheEchoes) {
  // Indexed by the flag: 0 holds the peak without a reset, 1 the peak after one.
  float peaks[2] = {};
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    ClapInstance instance(*module);
    // With the dry signal off, what is heard comes from the delay lines.
    instance.Set(kDryVolume, 0.0);
    instance.Set(kFeedbackAmount, 0.9);
    ASSERT_TRUE(instance.Activate(44100.0, 1, kFrames));
    ASSERT_TRUE(instance.plugin->start_processing(instance.plugin));
    ProcessCall loud(kFrames, false);
    FillSignal(loud, 0, false);
    // Forty calls of 512 frames are 20480 frames, about 0.46 s at 44100 Hz. That is longer than
    // the default delay of 0.2 s, so the lines are full of echoes.
    for (int i = 0; i < 40; ++i) instance.plugin->process(instance.plugin, &loud.Record());
    if (reset) instance.plugin->reset(instance.plugin);
    // This call is left unfilled and provides the silent input.
    ProcessCall quiet(kFrames, false);
    float peak = 0.0f;
    for (int i = 0; i < 40; ++i) {
      instance.plugin->process(instance.plugin, &quiet.Record());
      for (int channel = 0; channel < 2; ++channel) {
        for (float sample : quiet.Out32(channel)) peak = std::max(peak, std::fabs(sample));
      }
    }
    peaks[reset] = peak;
  }
  // The limit is relative to the run without a reset, because a small remainder is allowed and its
  // size depends on the settings.
  EXPECT_LT(peaks[1], peaks[0] / 10) << peaks[0] << " " << peaks[1];
}

// The host's main thread asks and saves while its audio thread processes with value events: every
// call is served, and the editor-free instance stays consistent.
TEST_F(ClapModuleTest, MainThreadCallsWhileTheAudioThreadProcesses) {
  ClapInstance instance(*module);
  ASSERT_TRUE(instance.Activate(44100.0, 1, 256));
  // Shared by both threads, hence atomic: it ends the main thread's loop once the last block is
  // done.
  std::atomic<bool> done{false};
  // Starting, processing and stopping all happen on this thread, as CLAP asks of the audio thread.
  std::thread audio([&] {
    ASSERT_TRUE(instance.plugin->start_processing(instance.plugin));
    ProcessCall call(256, false);
    for (int block = 0; block < 300; ++block) {
      FillSignal(call, static_cast<uint32_t>(block) * 256, false);
      call.in.Clear();
      // Cycles the feedback through 0.0 to 0.9 in steps of 0.1, which gives the bounds the main
      // thread checks, while the offset moves through the block.
      call.in.AddValue(static_cast<uint32_t>(block % 256), kFeedbackAmount, (block % 10) / 10.0);
      instance.plugin->process(instance.plugin, &call.Record());
    }
    instance.plugin->stop_processing(instance.plugin);
    done = true;
  });
  const auto* tail = instance.Extension<clap_plugin_tail>(CLAP_EXT_TAIL);
  while (!done) {
    const double feedback = instance.Value(kFeedbackAmount);
    EXPECT_GE(feedback, 0.0);
    // A torn or half-written value would be likely to fall outside these bounds.
    EXPECT_LE(feedback, 0.9);
    char text[CLAP_NAME_SIZE];
    EXPECT_TRUE(instance.Params().value_to_text(instance.plugin, kFeedbackAmount, feedback, text, sizeof text));
    EXPECT_FALSE(instance.Save().empty());
    tail->get(instance.plugin);
  }
  // The thread uses the instance by reference, so it has to end before the instance is destroyed.
  audio.join();
}

// ---- Tail ----

TEST_F(ClapModuleTest, TailFollowsTheFeedbackAndIsAnnounced) {
  ClapInstance instance(*module);
  const auto* tail = instance.Extension<clap_plugin_tail>(CLAP_EXT_TAIL);
  ASSERT_TRUE(instance.Activate(48000.0, 1, kFrames));
  const uint32_t usual = tail->get(instance.plugin);
  // At 48000 Hz the default delay of 0.2 s is 9600 frames, and the tail has to outlast at least
  // that first echo. The upper bound says that it is finite.
  EXPECT_GT(usual, 48000u * 0.2);
  EXPECT_LT(usual, static_cast<uint32_t>(INT32_MAX));
  ASSERT_TRUE(instance.plugin->start_processing(instance.plugin));
  ProcessCall call(kFrames, false);
  call.in.AddValue(0, kFeedbackAmount, 0.0);
  instance.plugin->process(instance.plugin, &call.Record());
  // Without feedback there is nothing left to repeat, so the tail must shrink, and the host is
  // told once.
  EXPECT_LT(tail->get(instance.plugin), usual);
  EXPECT_EQ(instance.host.tailChanges, 1);
  // The same value again is no change.
  instance.plugin->process(instance.plugin, &call.Record());
  EXPECT_EQ(instance.host.tailChanges, 1);
  call.in.Clear();
  call.in.AddValue(0, kFeedbackAmount, 1.0);
  instance.plugin->process(instance.plugin, &call.Record());
  // At full feedback the echoes do not fade. CLAP reads a tail of INT32_MAX or more as infinite.
  EXPECT_GE(tail->get(instance.plugin), static_cast<uint32_t>(INT32_MAX));
  EXPECT_EQ(instance.host.tailChanges, 2);
}

// ---- State ----

// Random values saved through 23-byte writes, loaded into a new instance through 17-byte reads:
// the same values, the host told to rescan them, and a second save byte for byte the same.
TEST_F(ClapModuleTest, StateMovesToAnotherInstanceThroughShortStreams) {
  ClapInstance first(*module);
  std::mt19937 random(7);
  for (uint32_t id = 0; id < kNumParams; ++id) {
    clap_param_info info;
    first.Params().get_info(first.plugin, id, &info);
    // Each value is drawn from the parameter's own range, so nothing is limited on the way in
    // except by stepping.
    first.Set(id, std::uniform_real_distribution<double>(info.min_value, info.max_value)(random));
  }
  MemoryOut out(23);
  ASSERT_TRUE(first.State().save(first.plugin, out.Stream()));
  ASSERT_FALSE(out.bytes.empty());
  // Saving again through an unrestricted stream must give the same bytes, so the size of the
  // writes leaves no trace in the state.
  EXPECT_EQ(first.Save(), out.bytes);

  ClapInstance second(*module);
  // The second instance is active while it loads, so the load must also work between activation
  // and processing.
  ASSERT_TRUE(second.Activate());
  MemoryIn in(out.bytes, 17);
  ASSERT_TRUE(second.State().load(second.plugin, in.Stream()));
  for (uint32_t id = 0; id < kNumParams; ++id) EXPECT_EQ(second.Value(id), first.Value(id)) << id;
  // Equality with a list of one entry: a single rescan for the whole load, not one per parameter.
  EXPECT_EQ(second.host.rescans, std::vector<uint32_t>{CLAP_PARAM_RESCAN_VALUES});
  EXPECT_EQ(second.Save(), out.bytes);
}

TEST_F(ClapModuleTest, BadStateStreamsChangeNothing) {
  ClapInstance source(*module);
  source.Set(kFeedbackAmount, -0.4);
  const std::vector<uint8_t> good = source.Save();
  ASSERT_FALSE(good.empty());

  std::vector<uint8_t> flipped = good;
  // Inverts the first byte and leaves the rest intact, so the refusal has to come from checking
  // the beginning of the data.
  flipped[0] ^= 0xFF;
  std::vector<uint8_t> random(1 << 20);
  std::mt19937 generator(3);
  for (uint8_t& byte : random) byte = static_cast<uint8_t>(generator());
  const std::vector<uint8_t> other = {'C', 'c', 'n', 'K', 0, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int failAt;
  };
  const std::vector<Case> cases = {
      {"empty", {}, -1},
      {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), -1},
      {"another magic", flipped, -1},
      {"another plug-in's bytes", other, -1},
      {"a mebibyte of noise", random, -1},
      {"a read error", good, 1},
  };
  ClapInstance target(*module);
  // Differs from the source's -0.4, so a load that fails after taking part of the state would show
  // in the next comparison.
  target.Set(kFeedbackAmount, 0.8);
  const std::vector<uint8_t> before = target.Save();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryIn in(c.bytes, 1000, c.failAt);
    EXPECT_FALSE(target.State().load(target.plugin, in.Stream()));
    // The whole saved state is compared, not just the feedback, so a partial change anywhere in it
    // is found.
    EXPECT_EQ(target.Save(), before);
  }
  // A failed load must not send the host to read values that have not changed.
  EXPECT_TRUE(target.host.rescans.empty());
  MemoryOut failing(10, 2);
  EXPECT_FALSE(target.State().save(target.plugin, failing.Stream()));
  EXPECT_FALSE(target.State().load(target.plugin, nullptr));
  EXPECT_FALSE(target.State().save(target.plugin, nullptr));
}

// ---- Presets ----

TEST_F(ClapModuleTest, FactoryPresetsLoadByTheirIndex) {
  ClapInstance instance(*module);
  const auto* presets = instance.Extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
  // A set keeps equal entries once, so seven entries at the end mean that no two presets give the
  // same values.
  std::set<std::vector<double>> distinct;
  for (int preset = 0; preset < 7; ++preset) {
    SCOPED_TRACE(preset);
    const std::string key = std::to_string(preset);
    // A preset inside the plug-in needs no location, so that argument is null and the key alone
    // picks it, as a decimal index.
    ASSERT_TRUE(presets->from_location(instance.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key.c_str()));
    std::vector<double> values;
    for (uint32_t id = 0; id < kNumParams; ++id) values.push_back(instance.Value(id));
    distinct.insert(values);
    EXPECT_EQ(instance.host.presetsLoaded.back(), key);
  }
  EXPECT_EQ(distinct.size(), 7u);
  EXPECT_EQ(instance.host.rescans.size(), 7u);
  // Numbers out of range, text, an empty key and hexadecimal are refused; a lenient parser would
  // take the last two kinds for 0 or 1.
  for (const char* key : {"128", "-1", "x", "", "0x1", "1000"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(presets->from_location(instance.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key));
  }
  EXPECT_FALSE(presets->from_location(instance.plugin, CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/x", "1"));
  EXPECT_FALSE(presets->from_location(instance.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr));
  // Six bad keys, one file location and one null key make eight. Each failure is reported to the
  // host and none counts as loaded.
  EXPECT_EQ(instance.host.presetErrors.size(), 8u);
  EXPECT_EQ(instance.host.presetsLoaded.size(), 7u);
}

// The program chosen travels in the state.
TEST_F(ClapModuleTest, TheCurrentPresetTravelsInTheState) {
  ClapInstance first(*module);
  const auto* presets = first.Extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
  ASSERT_TRUE(presets->from_location(first.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "3"));
  ClapInstance second(*module);
  MemoryIn in(first.Save());
  ASSERT_TRUE(second.State().load(second.plugin, in.Stream()));
  // Comparing the saved bytes covers the chosen program as well as the parameter values.
  EXPECT_EQ(second.Save(), first.Save());
}

// ---- Editor ----

#if TAVRO_CLAIMS_EDITOR
// The host's scale as a host sends it after create, before it asks the size: get_size is the
// editor's size at the nearest scale.
TEST_F(ClapModuleTest, TheHostsScaleSizesTheGui) {
  ClapInstance instance(*module);
  const auto* gui = instance.Extension<clap_plugin_gui>(CLAP_EXT_GUI);
  ASSERT_TRUE(gui->create(instance.plugin, kClapNativeWindowApi, false));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double said;
    uint32_t width, height;
  };
  // 1.8 is nearer to 2.0 than to 1.5, and 4.5 ends at the largest scale. Zero, negative and NaN
  // give scale 1; as 0.0 follows 1.8, the drop to 736 shows that the earlier scale is not kept.
  const Case cases[] = {{1.5, 1104, 768}, {2.0, 1472, 1024}, {1.0, 736, 512}, {1.8, 1472, 1024},
                        {0.0, 736, 512},  {-1.0, 736, 512},  {nan, 736, 512}, {4.5, 1472, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    // Accepted for the unusable values as well: the plug-in answers true and falls back instead of
    // refusing.
    EXPECT_TRUE(gui->set_scale(instance.plugin, c.said));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(instance.plugin, &width, &height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_TRUE(gui->set_size(instance.plugin, c.width, c.height));
  }
  EXPECT_TRUE(instance.host.resizeRequests.empty()) << "no window is open to resize";
  gui->destroy(instance.plugin);
}

TEST_F(ClapModuleTest, GuiAnswersInAnyOrder) {
  ClapInstance instance(*module);
  const auto* gui = instance.Extension<clap_plugin_gui>(CLAP_EXT_GUI);
  const char* native = kClapNativeWindowApi;
  // Picks a window interface that is not this platform's: Win32 where X11 is native, X11
  // elsewhere.
  const char* other = std::strcmp(native, CLAP_WINDOW_API_X11) == 0 ? CLAP_WINDOW_API_WIN32 : CLAP_WINDOW_API_X11;
  EXPECT_TRUE(gui->is_api_supported(instance.plugin, native, false));
  EXPECT_FALSE(gui->is_api_supported(instance.plugin, native, true));
  for (const char* api : {other, "cocoa", "wayland", ""}) EXPECT_FALSE(gui->is_api_supported(instance.plugin, api, false)) << api;
  EXPECT_FALSE(gui->is_api_supported(instance.plugin, nullptr, false));
  // Both start with the opposite of the expected answer, so the call has to write them.
  const char* preferred = nullptr;
  bool floating = true;
  ASSERT_TRUE(gui->get_preferred_api(instance.plugin, &preferred, &floating));
  EXPECT_STREQ(preferred, native);
  EXPECT_FALSE(floating);

  // Before create: nothing to size, parent, show or hide; destroy does nothing.
  uint32_t width = 0, height = 0;
  EXPECT_FALSE(gui->get_size(instance.plugin, &width, &height));
  EXPECT_FALSE(gui->set_scale(instance.plugin, 2.0));
  clap_window window{native, {}};
  // A made-up handle that is not null, so the refusals below cannot come from a missing window. No
  // call here may get as far as using it.
  window.ptr = reinterpret_cast<void*>(uintptr_t{0x1234});
  EXPECT_FALSE(gui->set_parent(instance.plugin, &window));
  EXPECT_FALSE(gui->show(instance.plugin));
  EXPECT_FALSE(gui->hide(instance.plugin));
  gui->destroy(instance.plugin);

  EXPECT_FALSE(gui->create(instance.plugin, other, false));
  EXPECT_FALSE(gui->create(instance.plugin, native, true));
  ASSERT_TRUE(gui->create(instance.plugin, native, false));
  // One gui per instance: a second create is refused until destroy.
  EXPECT_FALSE(gui->create(instance.plugin, native, false));
  ASSERT_TRUE(gui->get_size(instance.plugin, &width, &height));
  EXPECT_EQ(width, 736u);
  EXPECT_EQ(height, 512u);
  EXPECT_TRUE(gui->set_scale(instance.plugin, 1.0)) << "the host's scale is taken";
  EXPECT_FALSE(gui->can_resize(instance.plugin));
  clap_gui_resize_hints hints{};
  EXPECT_FALSE(gui->get_resize_hints(instance.plugin, &hints));
  EXPECT_FALSE(gui->adjust_size(instance.plugin, &width, &height));
  EXPECT_TRUE(gui->set_size(instance.plugin, 736, 512));
  // The window cannot be resized freely, so a size is accepted when it is the editor's own and
  // refused otherwise.
  EXPECT_FALSE(gui->set_size(instance.plugin, 800, 600));
  EXPECT_FALSE(gui->set_transient(instance.plugin, &window));
  gui->suggest_title(instance.plugin, "title");
  // A window of another interface, or none.
  clap_window foreign{other, {}};
  foreign.ptr = window.ptr;
  EXPECT_FALSE(gui->set_parent(instance.plugin, &foreign));
  EXPECT_FALSE(gui->set_parent(instance.plugin, nullptr));
  // Created but without a parent, the gui has no place to show itself.
  EXPECT_FALSE(gui->show(instance.plugin));
  gui->destroy(instance.plugin);
  EXPECT_FALSE(gui->get_size(instance.plugin, &width, &height));
  // The gui was not shown, so no timer may be left with the host.
  EXPECT_TRUE(instance.host.timers.empty());
  // Left open on purpose of the check: the instance is destroyed next, and the plug-in has to cope
  // with a host that did not destroy the gui first.
  ASSERT_TRUE(gui->create(instance.plugin, native, false));
}
#endif

}  // namespace
}  // namespace claptest
