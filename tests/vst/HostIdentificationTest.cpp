// Host identification: the product text classified once, the vendor version repacked, and the
// one-time preparation at effOpen.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPlugVST.h"
#include "vst/HostKindFromName.h"

namespace vsttest {
namespace {

TEST(HostKindFromNameTest, FirstKnownNameAnywhereInTheTextWins) {
  struct Case {
    const char* text;
    IHostKind kind;
  };
  // Case does not matter, and the order of the search decides, not the place in the text: "Logic
  // and Live" names Logic first and still gives Live.
  const Case cases[] = {
      {"REAPER", IHostKind::Reaper},
      {"Cubase VST", IHostKind::Cubase},
      {"Nuendo", IHostKind::Nuendo},
      {"Logic and Live", IHostKind::Live},  // "live" is searched before "logic"
      {"An olive tree", IHostKind::Live},   // plain substring search
      {"Cubase and Reaper", IHostKind::Cubase},
      {"OpenMPT", IHostKind::OpenMpt},
      {"VST3PluginTestHost", IHostKind::Vst3PluginTestHost},
      {"Pro Tools", IHostKind::UnrecognisedHost},
      {"", IHostKind::UnrecognisedHost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HostKindFromName(c.text), c.kind);
  }
  // A null text is accepted and treated like an unknown name.
  EXPECT_EQ(HostKindFromName(nullptr), IHostKind::UnrecognisedHost);
}

TEST(HostKindFromNameTest, ALongTextIsReadUpToItsProductLength) {
  // Here the name starts at offset 300 and is not found; in the next text it ends at 206 and is.
  // The limit lies between the two.
  const std::string longText = std::string(300, 'x') + "reaper";
  EXPECT_EQ(HostKindFromName(longText.c_str()), IHostKind::UnrecognisedHost);
  EXPECT_EQ(HostKindFromName((std::string(200, 'x') + "Reaper").c_str()), IHostKind::Reaper);
}

using HostIdentificationTest = HostedPlugTest;

TEST_F(HostIdentificationTest, TheHostIsAskedOnceAndItsVersionRepacked) {
  Host().product = "Reaper";
  Host().vendorVersion = 2400;
  EXPECT_EQ(plug->HostKind(), IHostKind::Reaper);
  // 2400 splits into the decimal pairs 0, 24 and 00, and the middle one goes into the second byte:
  // 24 * 256 = 0x1800.
  EXPECT_EQ(plug->HostVersion(), 24 * 256);
  // Changing the answer after the first question shows that the kind is remembered and not looked
  // up again.
  Host().product = "Cubase";
  EXPECT_EQ(plug->HostKind(), IHostKind::Reaper);
  EXPECT_EQ(Host().CountOf(audioMasterGetProductString), 1);
  EXPECT_EQ(Host().CountOf(audioMasterGetVendorVersion), 1);
}

TEST_F(HostIdentificationTest, VersionsArePackedFromTheirDecimalParts) {
  struct Case {
    VstIntPtr decimal;
    int32_t packed;
  };
  // Each pair of decimal digits becomes one byte: 10203 is 1, 02, 03 and packs to 0x010203. At
  // 999999 every part has its largest two-digit value, and negative answers give 0.
  std::vector<Case> cases = {{2400, 0x001800}, {10203, 0x010203}, {0, 0},
                             {999999, (99 << 16) | (99 << 8) | 99}, {-1, 0}, {INT32_MIN, 0}};
  // Hosts answer with a 32-bit number; whatever a 64-bit result carries above it is not part of it.
  if constexpr (sizeof(VstIntPtr) == 8) {
    // The low 32 bits are 2400 again, so the expected result is that of the first case. A 32-bit
    // VstIntPtr could not hold this number.
    cases.push_back({static_cast<VstIntPtr>((int64_t{1} << 32) + 2400), 0x001800});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decimal);
    bool gone = false;
    // Every case needs a new plug-in because the first identification is kept. There is no delete:
    // effClose destroys the object, which then writes to gone, so the flag must still be in scope.
    auto* fresh = new TestPlugVST("2-2", &gone);
    // The text must not be empty, or the version would never be asked for.
    Host().product = "Some host";
    Host().vendorVersion = c.decimal;
    fresh->HostKind();
    EXPECT_EQ(fresh->HostVersion(), c.packed);
    fresh->Effect()->dispatcher(fresh->Effect(), effClose, 0, 0, nullptr, 0.f);
  }
}

TEST_F(HostIdentificationTest, AnEmptyProductTextIsUnrecognisedWithoutAskingTheVersion) {
  Host().vendorVersion = 2400;
  EXPECT_EQ(plug->HostKind(), IHostKind::UnrecognisedHost);
  EXPECT_EQ(plug->HostVersion(), 0);
  EXPECT_EQ(Host().CountOf(audioMasterGetVendorVersion), 0);
  // An unrecognised host is remembered too: the second call does not ask for the product text
  // again.
  plug->HostKind();
  EXPECT_EQ(Host().CountOf(audioMasterGetProductString), 1);
}

TEST_F(HostIdentificationTest, OpenPreparesForTheHostOnlyOnce) {
  Host().product = "Renoise";
  Dispatch(effOpen);
  Dispatch(effOpen);
  // Counts runs of the HostIdentified hook, which the second effOpen must not trigger again.
  EXPECT_EQ(plug->hostIdentified, 1);
  EXPECT_EQ(Host().CountOf(audioMasterGetProductString), 1);
  EXPECT_EQ(plug->StoredHostKind(), IHostKind::Renoise);
}

TEST(HostPreparationTest, StereoOnlyHostsSeeTwoInputsOfAWiderPlugIn) {
  struct Case {
    const char* product;
    bool thirdInputConnected;
  };
  const Case cases[] = {{"Forte", false}, {"Adobe Audition", false}, {"Orion", false},
                        {"SAWStudio", false}, {"Reaper", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    TestHost::Shared().Reset();
    // Must be set before effOpen, which is where the host is identified and the channels are
    // prepared.
    TestHost::Shared().product = c.product;
    auto* plug = new TestPlugVST("4-4", nullptr);
    AEffect* effect = plug->Effect();
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.f);
    // Index 2 is the third input. Only its connected flag changes for a stereo-only host; the
    // effect record and the speaker arrangement go on reporting four channels.
    EXPECT_EQ(plug->InputChannel(2)->connected, c.thirdInputConnected);
    EXPECT_TRUE(plug->OutputChannel(3)->connected);
    EXPECT_EQ(effect->numInputs, 4);
    EXPECT_EQ(effect->numOutputs, 4);
    VstSpeakerArrangement* inputs = nullptr;
    VstSpeakerArrangement* outputs = nullptr;
    effect->dispatcher(effect, effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&inputs), &outputs, 0.f);
    EXPECT_EQ(inputs->numChannels, 4);
    EXPECT_EQ(inputs->type, kSpeakerArrUserDefined);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
  }
}

}  // namespace
}  // namespace vsttest
