// The module as a host's scanner sees it: exports, factory, class, interfaces, buses, parameters,
// programs and the view's size.
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Vst3TestHost.h"

namespace vst3test {
namespace {

// Loads the built VST 3 module and checks what it reports about itself, without processing any
// audio. One module is loaded for the whole suite and held in a static pointer, so its factory
// outlives the objects each test makes from it. A test either calls the factory directly or builds
// an Instance, then questions the object through its raw interfaces. Constructing an Instance does
// not initialize the component: the bus test does that itself, while the parameter, program and
// view tests use the interfaces straight away. Interfaces obtained by query carry a reference that
// the test must release.
class ModuleTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { module = new Vst3Module(TAVRO_VST3_PATH); }
  static void TearDownTestSuite() {
    delete module;
    module = nullptr;
  }
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can use the
  // factory without checking it again. The path is printed because a module that failed to load is
  // the likeliest cause.
  void SetUp() override { ASSERT_NE(module->Factory(), nullptr) << TAVRO_VST3_PATH; }
  static Vst3Module* module;
};

// Null except between SetUpTestSuite and TearDownTestSuite, so nothing outside a running test may
// use it.
Vst3Module* ModuleTest::module = nullptr;

TEST_F(ModuleTest, ExportsTheFactoryAndThePlatformsEntryFunctions) {
  // This export has the same name on every platform; only the pair of entry and exit functions
  // below differs.
  EXPECT_NE(module->Export("GetPluginFactory"), nullptr);
#if defined(_WIN32)
  EXPECT_NE(module->Export("InitDll"), nullptr);
  EXPECT_NE(module->Export("ExitDll"), nullptr);
#else
  // Every platform other than Windows is expected to use these two names, which are the ones the
  // format gives for Linux.
  EXPECT_NE(module->Export("ModuleEntry"), nullptr);
  EXPECT_NE(module->Export("ModuleExit"), nullptr);
#endif
}

TEST_F(ModuleTest, FactoryAndClassInfo) {
  Vst3::IPluginFactory3* factory = module->Factory();
  Vst3::PFactoryInfo info{};
  ASSERT_EQ(factory->getFactoryInfo(&info), Vst3::kResultOk);
  EXPECT_STREQ(info.vendor, "Veskaro");
  EXPECT_EQ(info.flags, Vst3::kFactoryUnicode);
  // With exactly one class, index 0 is the only valid one. The calls with index 0 in this test and
  // the next rely on that, as do the out-of-range checks with 1 and -1.
  ASSERT_EQ(factory->countClasses(), 1);

  Vst3::PClassInfo basic{};
  ASSERT_EQ(factory->getClassInfo(0, &basic), Vst3::kResultOk);
  EXPECT_STREQ(basic.category, "Audio Module Class");
  EXPECT_STREQ(basic.name, "Tavro Delay");
  // The largest 32-bit signed value is the format's way of saying that a host may create any
  // number of instances.
  EXPECT_EQ(basic.cardinality, 0x7FFFFFFF);
  // The class ID, fixed for ever, in this platform's byte order.
  EXPECT_EQ(std::memcmp(basic.cid.bytes, Vst3::MakeUid(0x10AEF71F, 0xF34853F6, 0xE8752DB3, 0x92D5DE54).bytes, 16), 0);

  Vst3::PClassInfo2 second{};
  ASSERT_EQ(factory->getClassInfo2(0, &second), Vst3::kResultOk);
  // The three class info calls describe one class, so the ID must not depend on which version of
  // the structure a host asks for.
  EXPECT_EQ(std::memcmp(second.cid.bytes, basic.cid.bytes, 16), 0);
  EXPECT_STREQ(second.subCategories, "Fx|Delay");
  EXPECT_STREQ(second.vendor, "Veskaro");
  EXPECT_STREQ(second.version, "1.0.0");
  EXPECT_STREQ(second.sdkVersion, "VST 3.7.14");

  Vst3::PClassInfoW wide{};
  ASSERT_EQ(factory->getClassInfoUnicode(0, &wide), Vst3::kResultOk);
  // Name, vendor and version are 16-bit strings in this structure and are narrowed for the
  // comparison; the subcategories stay plain char and can be compared directly.
  EXPECT_EQ(Narrow(wide.name), "Tavro Delay");
  EXPECT_EQ(Narrow(wide.vendor), "Veskaro");
  EXPECT_EQ(Narrow(wide.version), "1.0.0");
  EXPECT_STREQ(wide.subCategories, "Fx|Delay");

  // One past the last class, then an index below zero: both ends of the range have to be checked
  // by the factory.
  EXPECT_EQ(factory->getClassInfo(1, &basic), Vst3::kInvalidArgument);
  EXPECT_EQ(factory->getClassInfo2(-1, &second), Vst3::kInvalidArgument);
  EXPECT_EQ(factory->getFactoryInfo(nullptr), Vst3::kInvalidArgument);
}

TEST_F(ModuleTest, CreateInstanceRefusesOtherClassesAndInterfaces) {
  Vst3::IPluginFactory3* factory = module->Factory();
  Vst3::PClassInfo info{};
  factory->getClassInfo(0, &info);
  // A non-null marker that is never dereferenced. If the failed call left the pointer alone, it
  // would still be 1, so the null check below proves that createInstance clears it.
  void* made = reinterpret_cast<void*>(1);
  const Vst3::Uid other = Vst3::MakeUid(1, 2, 3, 4);
  EXPECT_EQ(factory->createInstance(other.bytes, Vst3::kIComponentIid.bytes, &made), Vst3::kNoInterface);
  EXPECT_EQ(made, nullptr);
  // The marker has to be set again, since the refusal before has already cleared the pointer.
  made = reinterpret_cast<void*>(1);
  // Here the class ID is right and only the interface is wrong: a view comes from the controller's
  // createView, not from the factory.
  EXPECT_EQ(factory->createInstance(info.cid.bytes, Vst3::kIPlugViewIid.bytes, &made), Vst3::kNoInterface);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(factory->createInstance(info.cid.bytes, Vst3::kIComponentIid.bytes, nullptr), Vst3::kInvalidArgument);
}

TEST_F(ModuleTest, EveryInterfaceIsFoundFromEveryOtherAndUnknownOnesAreRefused) {
  Instance instance(module->Factory());
  ASSERT_NE(instance.component, nullptr);
  // Every entry here is used both as a starting point and as a target, which makes 8 times 8
  // queries. An interface added to the object belongs in this list, so that it is checked in both
  // directions.
  const Vst3::Uid ours[] = {Vst3::kFUnknownIid, Vst3::kIPluginBaseIid, Vst3::kIComponentIid,
                            Vst3::kIAudioProcessorIid, Vst3::kIProcessContextRequirementsIid,
                            Vst3::kIEditControllerIid, Vst3::kIEditController2Iid, Vst3::kIUnitInfoIid};
  // Real interfaces that this object does not offer, and one made-up ID at the end. An interface
  // the object starts to offer has to leave this list.
  const Vst3::Uid theirs[] = {Vst3::kIConnectionPointIid, Vst3::kIBStreamIid, Vst3::kIPlugViewIid,
                              Vst3::kIEventListIid, Vst3::kIPluginFactoryIid, Vst3::MakeUid(9, 9, 9, 9)};
  // The address to compare with later. The reference from the query is given back at once, because
  // the instance keeps the object alive and only the pointer's value is needed.
  void* identity = nullptr;
  ASSERT_EQ(instance.component->queryInterface(Vst3::kFUnknownIid.bytes, &identity), Vst3::kResultOk);
  static_cast<Vst3::FUnknown*>(identity)->release();
  for (const Vst3::Uid& from : ours) {
    void* start = nullptr;
    ASSERT_EQ(instance.component->queryInterface(from.bytes, &start), Vst3::kResultOk);
    auto* object = static_cast<Vst3::FUnknown*>(start);
    for (const Vst3::Uid& asked : ours) {
      void* found = nullptr;
      EXPECT_EQ(object->queryInterface(asked.bytes, &found), Vst3::kResultOk);
      ASSERT_NE(found, nullptr);
      // A successful query adds a reference. Without this release the object would outlive the
      // instance that owns it.
      static_cast<Vst3::FUnknown*>(found)->release();
    }
    void* same = nullptr;
    // The COM identity rule: whichever interface is asked, FUnknown must come back as the same
    // pointer, because hosts compare these pointers to tell whether two interfaces belong to one
    // object.
    object->queryInterface(Vst3::kFUnknownIid.bytes, &same);
    EXPECT_EQ(same, identity) << "one FUnknown for the object";
    static_cast<Vst3::FUnknown*>(same)->release();
    for (const Vst3::Uid& asked : theirs) {
      // Non-null beforehand, so that the null check shows the refused query cleared it.
      void* found = reinterpret_cast<void*>(1);
      EXPECT_EQ(object->queryInterface(asked.bytes, &found), Vst3::kNoInterface);
      EXPECT_EQ(found, nullptr);
    }
    EXPECT_EQ(object->queryInterface(Vst3::kIComponentIid.bytes, nullptr), Vst3::kInvalidArgument);
    // Pairs with the query that filled start at the top of the loop.
    object->release();
  }
}

TEST_F(ModuleTest, OneStereoBusEachWayAndOnlyStereoIsAccepted) {
  Instance instance(module->Factory());
  // The pointers are checked first because the calls below dereference them.
  ASSERT_TRUE(instance.component && instance.processor);
  ASSERT_EQ(instance.component->initialize(nullptr), Vst3::kResultOk);
  Vst3::IComponent& component = *instance.component;
  EXPECT_EQ(component.getBusCount(Vst3::kAudio, Vst3::kInput), 1);
  EXPECT_EQ(component.getBusCount(Vst3::kAudio, Vst3::kOutput), 1);
  EXPECT_EQ(component.getBusCount(Vst3::kEvent, Vst3::kInput), 0);
  for (int32_t dir : {Vst3::kInput, Vst3::kOutput}) {
    SCOPED_TRACE(dir);
    Vst3::BusInfo first, again;
    // The two structures start with different bytes. A byte that getBusInfo leaves unwritten, such
    // as the rest of the name after its terminator, would stay 0xAB in one and 0xCD in the other,
    // and the comparison below would fail.
    std::memset(&first, 0xAB, sizeof first);
    std::memset(&again, 0xCD, sizeof again);
    ASSERT_EQ(component.getBusInfo(Vst3::kAudio, dir, 0, &first), Vst3::kResultOk);
    ASSERT_EQ(component.getBusInfo(Vst3::kAudio, dir, 0, &again), Vst3::kResultOk);
    EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0) << "byte for byte the same";
    EXPECT_EQ(first.channelCount, 2);
    EXPECT_EQ(first.direction, dir);
    EXPECT_EQ(first.busType, Vst3::kMain);
    EXPECT_EQ(first.flags, Vst3::kDefaultActive);
    EXPECT_FALSE(Narrow(first.name).empty());
    EXPECT_EQ(component.getBusInfo(Vst3::kAudio, dir, 1, &first), Vst3::kInvalidArgument);
    // Switched off and then on again, so the bus is left active for the rest of the test.
    EXPECT_EQ(component.activateBus(Vst3::kAudio, dir, 0, 0), Vst3::kResultOk);
    EXPECT_EQ(component.activateBus(Vst3::kAudio, dir, 0, 1), Vst3::kResultOk);
    EXPECT_EQ(component.activateBus(Vst3::kAudio, dir, 1, 1), Vst3::kInvalidArgument);
  }

  // The lengths of the two vectors are the bus counts passed to the call, so an empty vector
  // stands for no buses in that direction.
  struct Case {
    const char* name;
    std::vector<Vst3::SpeakerArrangement> in, out;
    Vst3::tresult expected;
  };
  const Case cases[] = {
      {"stereo to stereo", {Vst3::kSpeakerStereo}, {Vst3::kSpeakerStereo}, Vst3::kResultTrue},
      {"mono to mono", {Vst3::kSpeakerMono}, {Vst3::kSpeakerMono}, Vst3::kResultFalse},
      {"mono to stereo", {Vst3::kSpeakerMono}, {Vst3::kSpeakerStereo}, Vst3::kResultFalse},
      {"two inputs", {Vst3::kSpeakerStereo, Vst3::kSpeakerStereo}, {Vst3::kSpeakerStereo}, Vst3::kResultFalse},
      {"no buses", {}, {}, Vst3::kResultFalse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The call takes pointers to non-const arrangements, so each case hands over copies and the
    // table stays as written.
    std::vector<Vst3::SpeakerArrangement> in = c.in, out = c.out;
    EXPECT_EQ(instance.processor->setBusArrangements(in.data(), static_cast<int32_t>(in.size()), out.data(),
                                                     static_cast<int32_t>(out.size())),
              c.expected);
    // Asked after every case, accepted or refused: a refused arrangement must not leave the buses
    // half changed. The zero start value shows that the call really writes its answer.
    for (int32_t dir : {Vst3::kInput, Vst3::kOutput}) {
      Vst3::SpeakerArrangement arrangement = 0;
      EXPECT_EQ(instance.processor->getBusArrangement(dir, 0, &arrangement), Vst3::kResultTrue);
      EXPECT_EQ(arrangement, Vst3::kSpeakerStereo) << "stereo stays";
    }
  }
  EXPECT_EQ(instance.processor->canProcessSampleSize(Vst3::kSample32), Vst3::kResultTrue);
  EXPECT_EQ(instance.processor->canProcessSampleSize(Vst3::kSample64), Vst3::kResultTrue);
  // The first value after the two sample sizes the format defines.
  EXPECT_EQ(instance.processor->canProcessSampleSize(2), Vst3::kResultFalse);
  EXPECT_EQ(instance.processor->getLatencySamples(), 0u);
}

TEST_F(ModuleTest, TheParametersKeepTheirIdsNamesStepsAndFlags) {
  Instance instance(module->Factory());
  ASSERT_TRUE(instance.controller);
  Vst3::IEditController& controller = *instance.controller;
  // The effect's own 22 parameters, then the program selector at index 22 and bypass at index 23.
  ASSERT_EQ(controller.getParameterCount(), 24);
  // The step count is one less than the number of values: Pan mode has 2 steps and so three
  // choices, and 0 means continuous.
  struct Expected {
    const char* title;
    const char* units;
    int32_t steps;
    bool list;
  };
  // In ID order; only the selectors are lists, the iteration count counts whole steps.
  const Expected expected[22] = {
      {"Delay time", "", 0, false},        {"LFO amount", "", 0, false},       {"LFO frequency", "hz", 0, false},
      {"Drift amount", "", 0, false},      {"Drift speed", "", 0, false},      {"Tempo sync delay time", "", 19, true},
      {"Feedback amount", "", 0, false},   {"Stereo offset", "", 0, false},    {"Pan mode", "", 2, true},
      {"Panning", "", 0, false},           {"Ducking amount", "", 0, false},   {"Ducking attack", "", 0, false},
      {"Ducking release", "", 0, false},   {"Filter mode", "", 3, true},       {"Low pass cutoff", "", 0, false},
      {"High pass cutoff", "", 0, false},  {"Drive amount", "", 0, false},     {"Drive mix", "", 0, false},
      {"Drive filter cutoff", "", 0, false}, {"Drive iterations", "", 15, false}, {"Dry volume", "", 0, false},
      {"Wet volume", "", 0, false}};
  for (int32_t i = 0; i < 22; ++i) {
    SCOPED_TRACE(expected[i].title);
    Vst3::ParameterInfo info{};
    ASSERT_EQ(controller.getParameterInfo(i, &info), Vst3::kResultOk);
    // For these parameters the ID equals the index. Other tests use the IDs as plain numbers, and
    // hosts store automation by ID, so an insertion in the middle would break both.
    EXPECT_EQ(info.id, static_cast<Vst3::ParamID>(i));
    EXPECT_EQ(Narrow(info.title), expected[i].title);
    EXPECT_EQ(Narrow(info.units), expected[i].units);
    EXPECT_EQ(info.stepCount, expected[i].steps);
    // An exact comparison, so an extra flag fails just as a missing one does.
    EXPECT_EQ(info.flags, Vst3::kCanAutomate | (expected[i].list ? Vst3::kIsList : 0));
    EXPECT_EQ(info.unitId, Vst3::kRootUnitId);
    EXPECT_EQ(info.defaultNormalizedValue, controller.getParamNormalized(info.id)) << "a fresh instance is at its defaults";
  }
  Vst3::ParameterInfo program{}, bypass{};
  ASSERT_EQ(controller.getParameterInfo(22, &program), Vst3::kResultOk);
  ASSERT_EQ(controller.getParameterInfo(23, &bypass), Vst3::kResultOk);
  // Again exact, so the program parameter must not carry kCanAutomate, unlike bypass. Its 127
  // steps give the 128 programs.
  EXPECT_EQ(program.flags, Vst3::kIsProgramChange | Vst3::kIsList);
  EXPECT_EQ(program.stepCount, 127);
  EXPECT_EQ(bypass.flags, Vst3::kIsBypass | Vst3::kCanAutomate);
  EXPECT_EQ(bypass.stepCount, 1);
  EXPECT_EQ(bypass.defaultNormalizedValue, 0.0);
  Vst3::ParameterInfo none{};
  EXPECT_EQ(controller.getParameterInfo(24, &none), Vst3::kInvalidArgument);
  EXPECT_EQ(controller.getParameterInfo(-1, &none), Vst3::kInvalidArgument);
}

TEST_F(ModuleTest, DisplayTextsAndTextToValueAreTheEffectsOwn) {
  Instance instance(module->Factory());
  Vst3::IEditController& controller = *instance.controller;
  // The value is turned into text and back, so it must be one that its text gives back exactly,
  // such as a step of a list or the end of a range.
  struct Case {
    Vst3::ParamID id;
    double normalised;
    const char* text;
  };
  // Parameter 8 has 2 steps, so 0.5 is step 1, "Ping pong", and 1.0 is step 2, "Circular". For the
  // program parameter 1/127 is step 1, the second program.
  const Case cases[] = {{8, 1.0, "Circular"}, {8, 0.5, "Ping pong"}, {13, 0.0, "1 pole"}, {5, 0.0, "Off"}, {2, 0.0, "0.10"},
                        {kBypassId, 1.0, "On"}, {kProgramId, 1.0 / 127, "Blue Skies"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Vst3::char16 text[128];
    ASSERT_EQ(controller.getParamStringByValue(c.id, c.normalised, text), Vst3::kResultOk);
    EXPECT_EQ(Narrow(text), c.text);
    double back = -1.0;
    ASSERT_EQ(controller.getParamValueByString(c.id, text, &back), Vst3::kResultOk);
    // The tolerance only allows for floating-point rounding; the neighbouring step of the program
    // list is already about 0.008 away.
    EXPECT_NEAR(back, c.normalised, 1e-12);
  }
  Vst3::char16 unknown[] = {'S', 'i', 'd', 'e', 'w', 'a', 'y', 's', 0};
  double value = 0.25;
  EXPECT_EQ(controller.getParamValueByString(8, unknown, &value), Vst3::kResultFalse);
  // A text that cannot be read must leave the caller's value as it was, here the 0.25 set before
  // the call.
  EXPECT_EQ(value, 0.25);
  Vst3::char16 text[128];
  // An ID that no parameter has, refused when read and when set.
  EXPECT_EQ(controller.getParamStringByValue(4711, 0.5, text), Vst3::kInvalidArgument);
  EXPECT_EQ(controller.setParamNormalized(4711, 0.5), Vst3::kInvalidArgument);
  // The plain value of a list is its step number: 0.5 of 2 steps is 1, step 2 of 2 is 1.0 again,
  // and the end of the program parameter is 127.
  EXPECT_EQ(controller.normalizedParamToPlain(8, 0.5), 1.0);
  EXPECT_EQ(controller.plainParamToNormalized(8, 2.0), 1.0);
  EXPECT_EQ(controller.normalizedParamToPlain(kProgramId, 1.0), 127.0);
}

TEST_F(ModuleTest, OneProgramListOfTheHundredAndTwentyEightSlots) {
  Instance instance(module->Factory());
  Vst3::IUnitInfo& units = *instance.units;
  ASSERT_EQ(units.getUnitCount(), 1);
  Vst3::UnitInfo unit{};
  ASSERT_EQ(units.getUnitInfo(0, &unit), Vst3::kResultOk);
  EXPECT_EQ(unit.id, Vst3::kRootUnitId);
  // The root unit has no parent, which the format writes as -1.
  EXPECT_EQ(unit.parentUnitId, -1);
  ASSERT_EQ(units.getProgramListCount(), 1);
  Vst3::ProgramListInfo list{};
  ASSERT_EQ(units.getProgramListInfo(0, &list), Vst3::kResultOk);
  // A host gets from the unit to its programs through this ID, so the two calls must agree on it.
  EXPECT_EQ(list.id, unit.programListId);
  EXPECT_EQ(list.programCount, 128);
  EXPECT_FALSE(Narrow(list.name).empty());
  const char* factoryNames[] = {"Init", "Blue Skies", "Hard Sell", "Claustrophobic", "Syncopated Drummer",
                                "Gentle Comb", "What"};
  for (int i = 0; i < 128; ++i) {
    Vst3::char16 name[128];
    ASSERT_EQ(units.getProgramName(list.id, i, name), Vst3::kResultOk);
    // The slots after the factory presets carry the effect's name for an unused program.
    EXPECT_EQ(Narrow(name), i < 7 ? factoryNames[i] : "-") << i;
  }
  Vst3::char16 name[128];
  // The index just past the last slot, then a list ID that does not exist with a valid index.
  EXPECT_EQ(units.getProgramName(list.id, 128, name), Vst3::kInvalidArgument);
  EXPECT_EQ(units.getProgramName(list.id + 1, 0, name), Vst3::kInvalidArgument);
}

#if !defined(TAVRO_NO_EDITOR)
// The host's content scale as a host sends it before it attaches the view: getSize is the
// editor's size at the nearest scale.
TEST_F(ModuleTest, TheHostsContentScaleSizesTheView) {
  Instance instance(module->Factory());
  Vst3::IPlugView* view = instance.controller->createView("editor");
  ASSERT_NE(view, nullptr);
  void* found = nullptr;
  // The second interface belongs to the same view, and the query adds a reference that is released
  // separately below.
  ASSERT_EQ(view->queryInterface(Vst3::kIPlugViewContentScaleSupportIid.bytes, &found), Vst3::kResultOk);
  auto* scale = static_cast<Vst3::IPlugViewContentScaleSupport*>(found);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float said;
    int width, height;
  };
  // The base size is 736 by 512, so 1.5 gives 1104 by 768. 1.8 is nearer to 2 than to 1.5, and 6
  // ends at the largest scale, 2. Zero, negative and NaN factors give scale 1; as 0 comes right
  // after 1.8, it also shows that a bad factor does not keep the previous size.
  const Case cases[] = {{1.5f, 1104, 768}, {2.f, 1472, 1024}, {1.f, 736, 512},    {1.8f, 1472, 1024},
                        {0.f, 736, 512},   {-2.f, 736, 512},  {nan, 736, 512},    {6.f, 1472, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    // Even the unusable factors are answered with kResultTrue; only the size shows how they were
    // taken.
    EXPECT_EQ(scale->setContentScaleFactor(c.said), Vst3::kResultTrue);
    Vst3::ViewRect rect{};
    ASSERT_EQ(view->getSize(&rect), Vst3::kResultOk);
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, c.height);
  }
  // This reference goes first, so that the release of the view below is the last one and returns
  // 0.
  scale->release();
  EXPECT_EQ(view->release(), 0u);
}
#endif

TEST_F(ModuleTest, TheViewHasTheEditorsSizeAndThisPlatformsWindowType) {
  Instance instance(module->Factory());
  Vst3::IPlugView* view = instance.controller->createView("editor");
#if defined(TAVRO_NO_EDITOR)
  // A build without the editor still has a controller, and it must answer the request for a view
  // with null.
  EXPECT_EQ(view, nullptr);
#else
  ASSERT_NE(view, nullptr);
  // Only the view name "editor" gives a view.
  EXPECT_EQ(instance.controller->createView("other"), nullptr);
  Vst3::ViewRect rect{};
  ASSERT_EQ(view->getSize(&rect), Vst3::kResultOk);
  // The size before any content scale has been set, equal to the size at scale 1.
  EXPECT_EQ(rect.right - rect.left, 736);
  EXPECT_EQ(rect.bottom - rect.top, 512);
  EXPECT_EQ(view->canResize(), Vst3::kResultFalse);
#if defined(_WIN32)
  EXPECT_EQ(view->isPlatformTypeSupported("HWND"), Vst3::kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), Vst3::kResultFalse);
#else
  EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), Vst3::kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported("HWND"), Vst3::kResultFalse);
#endif
  EXPECT_EQ(view->isPlatformTypeSupported("NSView"), Vst3::kResultFalse);
  // Attaching to nothing, or to a window of another platform's type, is refused; removing a view
  // never attached is refused too.
  EXPECT_EQ(view->attached(nullptr, "HWND"), Vst3::kInvalidArgument);
  // The handle is made up, so the type must be refused before the handle is used. The call before
  // this one passes "HWND" on every platform and expects kInvalidArgument, so a null parent is
  // found before the type is looked at.
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(0x1234), "NSView"), Vst3::kResultFalse);
  EXPECT_EQ(view->removed(), Vst3::kResultFalse);
  // The host's content scale is taken: the view offers it from its own interface.
  void* scale = nullptr;
  ASSERT_EQ(view->queryInterface(Vst3::kIPlugViewContentScaleSupportIid.bytes, &scale), Vst3::kResultOk);
  ASSERT_NE(scale, nullptr);
  // The count left is 1, the reference from createView: both interfaces share one count. The
  // release after it must then reach 0, which shows that the refused attach and remove calls kept
  // no reference.
  EXPECT_EQ(static_cast<Vst3::IPlugViewContentScaleSupport*>(scale)->release(), 1u);
  EXPECT_EQ(view->release(), 0u);
#endif
}

}  // namespace
}  // namespace vst3test
