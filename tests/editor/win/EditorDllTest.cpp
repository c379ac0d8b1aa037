// The built plug-in DLL's editor as a host meets it: loaded by path, opened in the host's window,
// driven with real messages, closed, and unloaded and loaded again.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PluginModule.h"
#include "TestHost.h"
#include "WindowTestSupport.h"
#include "raster/IPngDecoder.h"

namespace {

// The editor's client size in pixels. kWidth is also the row length of the flat pixel array that
// ReadWindowPixels returns.
constexpr int kWidth = 736;
constexpr int kHeight = 512;
// Parameter indices as a host passes them to getParameter and setParameter. The tests see only the
// DLL's interface, so these numbers must follow the DLL's own parameter order.
constexpr int kDelayTime = 0;
constexpr int kDriftAmount = 3;
constexpr int kTempoSync = 5;
constexpr int kPanMode = 8;
// Places of the layout's controls: the "Delay time" knob and the "Pan mode" selector.
constexpr POINT kDelayKnobCentre{186, 120};
constexpr POINT kPanSelectorCentre{400, 296};
// The selector's lower left corner in the editor's client area, where its menu is expected to
// open: 32 pixels left of the centre above and 16 below it.
constexpr POINT kPanSelectorBelowLeft{368, 312};
// The float argument is fixed at 0, so an opcode that carries its value there, such as
// effSetSampleRate, has to go to the dispatcher directly.
VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr) {
  return effect->dispatcher(effect, opcode, index, value, ptr, 0.f);
}

// Packs a client position as mouse messages carry it, x in the low word and y in the high one:
// {186, 120} becomes 0x007800ba.
LPARAM At(POINT at) { return MAKELPARAM(at.x, at.y); }

// A window class belongs to the module that registered it, so the lookup names the DLL's handle. A
// null handle is answered first, because GetClassInfoA would take it as a question about the
// system's own classes.
bool ClassRegisteredIn(HINSTANCE module) {
  WNDCLASSA found{};
  return module && GetClassInfoA(module, "IPlugWndClass", &found);
}

// Collects the file in blocks of 64 KiB and decodes it from memory. A file that does not open
// gives null, so the caller has to check before reading pixels.
std::unique_ptr<IMemoryBitmap> ReadPng(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return nullptr;
  std::vector<unsigned char> bytes;
  unsigned char block[65536];
  size_t count;
  while ((count = std::fread(block, 1, sizeof(block), file)) > 0) bytes.insert(bytes.end(), block, block + count);
  std::fclose(file);
  return DecodePng(bytes.data(), bytes.size());
}

// Compares the three low bytes and leaves out the top one: 0xff102030 against 0x00102233 differs
// by 3, 2 and 0, which gives 3. The bytes become int before the subtraction, as unsigned values
// would wrap below zero.
int LargestChannelDifference(uint32_t a, uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference = std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    if (difference > largest) largest = difference;
  }
  return largest;
}

// Each test gets a freshly loaded DLL with one instance. NewInstance records what it creates and
// Close strikes it off, so that TearDown sends effClose once to the instances still alive, before
// the DLL's code is unloaded.
class EditorDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestHost::Shared().Reset();
    module = std::make_unique<vsttest::PluginModule>(TAVRO_PLUGIN_PATH);
    // A fatal failure here skips the test body but not TearDown, which copes: no instance is
    // recorded yet and ClassRegisteredIn accepts a null handle.
    ASSERT_TRUE(module->Loaded()) << TAVRO_PLUGIN_PATH;
    // GetModuleHandleA adds no reference to the library, so resetting module can really unload the
    // DLL.
    dll = GetModuleHandleA("TavroDelay.dll");
    effect = NewInstance();
    ASSERT_TRUE(effect);
  }
  void TearDown() override {
    for (AEffect* instance : instances) Dispatch(instance, effClose);
    // Messages still queued are delivered while the window procedure they lead to is loaded. For
    // the same reason the class has to be gone before the library is.
    PumpMessages(10);
    EXPECT_FALSE(ClassRegisteredIn(dll));
    module.reset();
  }

  /// opened: sent effOpen, as hosts do first.
  AEffect* NewInstance(bool opened = true) {
    AEffect* instance = module->Entry("VSTPluginMain")(&TestHost::Callback);
    if (instance) {
      // Recorded before effOpen is sent, so TearDown closes an instance whether it was opened or
      // not.
      instances.push_back(instance);
      if (opened) Dispatch(instance, effOpen);
    }
    return instance;
  }
  // The instance ends with effClose and leaves the list, or TearDown would dispatch through a dead
  // pointer. The caller's own pointer keeps its old value: after Close(effect), effect needs a new
  // instance before it is used again.
  void Close(AEffect* instance) {
    Dispatch(instance, effClose);
    std::erase(instances, instance);
  }
  HWND Open(AEffect* instance, HWND parent) {
    // An ASSERT would need a function that returns void. A refused opening is reported here and
    // shows again as a null window in the caller.
    EXPECT_EQ(Dispatch(instance, effEditOpen, 0, 0, parent), 1);
    PumpMessages(150);
    return FindWindowExA(parent, nullptr, "IPlugWndClass", nullptr);
  }
  int CountOf(VstInt32 opcode, VstInt32 index) {
    int count = 0;
    for (const HostCall& call : TestHost::Shared().Calls()) count += call.opcode == opcode && call.index == index;
    return count;
  }

  std::unique_ptr<vsttest::PluginModule> module;
  HINSTANCE dll = nullptr;
  std::vector<AEffect*> instances;
  AEffect* effect = nullptr;
  // Destroyed with the fixture, after TearDown, so the host's window still stands while the
  // instances are closed.
  HostFrame frame;
};

}  // namespace

// An instance not yet sent effOpen: effOpen notifies every parameter's change, which greys the
// controls whose governing parameter is at 0, and the reference picture shows none greyed.
TEST_F(EditorDllTest, TheEditorOpensInTheHostsWindowShowingTheEditorAtItsDefaults) {
  Close(effect);
  effect = NewInstance(false);
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->flags, 0x1011);
  // effEditGetRect hands back the address of a rectangle the plug-in keeps, hence the pointer to a
  // pointer. The test does not free it.
  ERect* rect = nullptr;
  ASSERT_EQ(Dispatch(effect, effEditGetRect, 0, 0, &rect), 1);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->right - rect->left, kWidth);
  EXPECT_EQ(rect->bottom - rect->top, kHeight);
  const HWND window = Open(effect, frame.Window());
  ASSERT_TRUE(window);
  EXPECT_TRUE(IsWindowVisible(window));
  // RECT has no equality operator, so the two places are compared as text.
  EXPECT_EQ(Text(PlaceIn(window, frame.Window())), Text(RECT{0, 0, kWidth, kHeight}));
  EXPECT_TRUE(ClassRegisteredIn(dll));

  const std::unique_ptr<IMemoryBitmap> preview = ReadPng(TAVRO_PREVIEW_PNG);
  ASSERT_TRUE(preview);
  ASSERT_EQ(preview->Width(), kWidth);
  const std::vector<uint32_t> shown = ReadWindowPixels(window, kWidth, kHeight);
  // One maximum over 736 x 512 = 376,832 pixels gives a single result instead of a failure for
  // each pixel.
  int worst = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int difference = LargestChannelDifference(shown[static_cast<size_t>(y) * kWidth + x], preview->Row(y)[x]);
      if (difference > worst) worst = difference;
    }
  }
  EXPECT_LE(worst, 1) << "the window shows the editor's picture at the defaults";
}

TEST_F(EditorDllTest, AKnobDragIsOneEditOfItsParameter) {
  const HWND window = Open(effect, frame.Window());
  ASSERT_TRUE(window);
  const float before = effect->getParameter(effect, kDelayTime);
  // Forgotten only after the opening, so what that told the host is not counted as part of the
  // drag.
  TestHost::Shared().ForgetCalls();
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(kDelayKnobCentre));
  // Window y grows downwards, so this is a drag ten pixels up, which raises the value by 10/96/4,
  // about 0.026. The release comes at the same place and must add no second automate call.
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, At(POINT{kDelayKnobCentre.x, kDelayKnobCentre.y - 10}));
  SendMessageA(window, WM_LBUTTONUP, 0, At(POINT{kDelayKnobCentre.x, kDelayKnobCentre.y - 10}));
  EXPECT_NEAR(effect->getParameter(effect, kDelayTime), before + 10.0 / 96.0 / 4.0, 1e-6);
  EXPECT_EQ(CountOf(audioMasterBeginEdit, kDelayTime), 1);
  EXPECT_EQ(CountOf(audioMasterAutomate, kDelayTime), 1);
  EXPECT_EQ(CountOf(audioMasterEndEdit, kDelayTime), 1);
}

// What the user hears after a drag is what the host gives back: the value it was told, a 32-bit
// float, set on another instance renders the same, sample for sample.
TEST_F(EditorDllTest, ARenderAfterAKnobDragEqualsOneAfterTheHostSetsTheValueItReceived) {
  AEffect* other = NewInstance();
  ASSERT_TRUE(other);
  // Without drift both instances render alike although they share the process's random sequence.
  for (AEffect* instance : {effect, other}) instance->setParameter(instance, kDriftAmount, 0.f);
  const HWND window = Open(effect, frame.Window());
  ASSERT_TRUE(window);
  TestHost::Shared().ForgetCalls();
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(kDelayKnobCentre));
  // 37 pixels raise the value by 37/96/4, about 0.0964, which has no exact binary form, so the
  // step to the host's 32-bit float can lose digits.
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, At(POINT{kDelayKnobCentre.x, kDelayKnobCentre.y - 37}));
  SendMessageA(window, WM_LBUTTONUP, 0, At(POINT{kDelayKnobCentre.x, kDelayKnobCentre.y - 37}));
  // Normalised values lie from 0 to 1, so a -1 left standing shows that no automate call came. If
  // there are several, the last one counts.
  float told = -1.f;
  for (const HostCall& call : TestHost::Shared().Calls()) {
    if (call.opcode == audioMasterAutomate && call.index == kDelayTime) told = call.opt;
  }
  ASSERT_GE(told, 0.f);
  other->setParameter(other, kDelayTime, told);

  // Sets the instance up for processing, runs a one-sample impulse through it for one second at
  // 44,100 Hz and returns the left output followed by the right, so that one comparison covers
  // 88,200 samples.
  auto render = [](AEffect* instance) {
    instance->dispatcher(instance, effSetSampleRate, 0, 0, nullptr, 44100.f);
    Dispatch(instance, effSetBlockSize, 0, 512);
    Dispatch(instance, effMainsChanged, 0, 1);
    std::vector<float> left(44100), right(44100), outLeft(44100), outRight(44100);
    left[0] = right[0] = 1.f;
    // 44,100 samples make exactly 100 blocks of 441, each within the announced block size of 512,
    // so no remainder is left.
    for (int start = 0; start < 44100; start += 441) {
      float* inputs[] = {left.data() + start, right.data() + start};
      float* outputs[] = {outLeft.data() + start, outRight.data() + start};
      instance->processReplacing(instance, inputs, outputs, 441);
    }
    outLeft.insert(outLeft.end(), outRight.begin(), outRight.end());
    return outLeft;
  };
  // Compared without tolerance: the dragged instance has to run on the value as rounded for the
  // host, not on a more precise one of its own.
  EXPECT_EQ(render(effect), render(other));
}

// Typing a value as a user does in a host: a right click on the knob, the value typed into the box
// the editor opens, then Enter or Escape. The host sees one gesture for a value (limited to the
// range), none for a text that is no value or for Escape.
TEST_F(EditorDllTest, ATypedValueIsOneGestureAndATextThatIsNoValueOrEscapeIsNone) {
  struct Case {
    const char* name;
    const char* typed;
    bool escape;
    double seconds;  ///< "Delay time" the host is told; negative: nothing
  };
  // The cases share one window and build on each other: "5" leaves the value at the end of the
  // range, and the two cases after it must leave it there.
  const Case cases[] = {{"a value", "0.35", false, 0.35},
                        {"out of the range", "5", false, 2.0},
                        {"no number", "-", false, -1.0},
                        {"Escape", "0.35", true, -1.0}};
  const HWND window = Open(effect, frame.Window());
  ASSERT_TRUE(window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float before = effect->getParameter(effect, kDelayTime);
    SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, At(kDelayKnobCentre));
    SendMessageA(window, WM_RBUTTONUP, 0, At(kDelayKnobCentre));
    const HWND box = FindWindowExA(window, nullptr, "EDIT", nullptr);
    ASSERT_TRUE(box);
    // Forgotten after the right click, so that only what the typing and the closing key bring is
    // counted.
    TestHost::Shared().ForgetCalls();
    for (const char* key = c.typed; *key; ++key) SendMessageA(box, WM_CHAR, static_cast<WPARAM>(*key), 1);
    SendMessageA(box, WM_KEYDOWN, c.escape ? VK_ESCAPE : VK_RETURN, 0);
    // The result is not asserted, since a refused text keeps its box open; the block below deals
    // with that.
    PumpUntil([&] { return !IsWindow(box); }, 300);
    if (IsWindow(box)) {
      EXPECT_LT(c.seconds, 0.0) << "only a text that is no value keeps the box open";
      // Closes the refused box, so that the next case's lookup finds a new box and not this one.
      SendMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
      ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 500));
    }
    if (c.seconds < 0.0) {
      EXPECT_EQ(CountOf(audioMasterBeginEdit, kDelayTime) + CountOf(audioMasterAutomate, kDelayTime) +
                    CountOf(audioMasterEndEdit, kDelayTime),
                0);
      EXPECT_EQ(effect->getParameter(effect, kDelayTime), before);
      continue;
    }
    // "Delay time" runs from 0.001 to 2 seconds through a square-root shape.
    const float told = static_cast<float>(std::sqrt((c.seconds - 0.001) / (2.0 - 0.001)));
    // Only the edit opcodes are kept, so other calls to the host do not disturb the expected
    // order. For 0.35 seconds told is the root of 0.349 / 1.999, about 0.418; for the limited 2
    // seconds it is 1.
    std::vector<HostCall> edits;
    for (const HostCall& call : TestHost::Shared().Calls()) {
      if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterAutomate || call.opcode == audioMasterEndEdit) {
        edits.push_back(call);
      }
    }
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(edits[1].opcode, audioMasterAutomate);
    EXPECT_NEAR(edits[1].opt, told, 1e-6);
    EXPECT_EQ(edits[2].opcode, audioMasterEndEdit);
    for (const HostCall& call : edits) EXPECT_EQ(call.index, kDelayTime);
    EXPECT_NEAR(effect->getParameter(effect, kDelayTime), told, 1e-6);
  }
}

// A delay time the host set through its float (0.375 s, a little off once normalised) opens as
// "0.375"; Enter on it unchanged closes the box and leaves the value exactly as the host set it.
TEST_F(EditorDllTest, EnterOnTheBoxsInitialTextLeavesTheValueExactly) {
  const HWND window = Open(effect, frame.Window());
  ASSERT_TRUE(window);
  const float set = static_cast<float>(std::sqrt((0.375 - 0.001) / (2.0 - 0.001)));
  effect->setParameter(effect, kDelayTime, set);
  SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, At(kDelayKnobCentre));
  SendMessageA(window, WM_RBUTTONUP, 0, At(kDelayKnobCentre));
  const HWND box = FindWindowExA(window, nullptr, "EDIT", nullptr);
  ASSERT_TRUE(box);
  char text[16] = {};
  GetWindowTextA(box, text, sizeof text);
  EXPECT_STREQ(text, "0.375");
  TestHost::Shared().ForgetCalls();
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 500));
  EXPECT_EQ(CountOf(audioMasterBeginEdit, kDelayTime) + CountOf(audioMasterAutomate, kDelayTime) +
                CountOf(audioMasterEndEdit, kDelayTime),
            0);
  // Compared exactly: reading "0.375" back as a new value could change the last digits of what the
  // host set.
  EXPECT_EQ(effect->getParameter(effect, kDelayTime), set);
}

TEST_F(EditorDllTest, AGreyedKnobsPressGoesToTheBackground) {
  const HWND window = Open(effect, frame.Window());
  ASSERT_TRUE(window);
  effect->setParameter(effect, kTempoSync, 0.5f);  // a note value replaces "Delay time": greyed
  TestHost::Shared().ForgetCalls();
  // No messages are pumped after setParameter, so the knob must refuse the press at once, not from
  // the next redraw tick on.
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(kDelayKnobCentre));
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, At(POINT{kDelayKnobCentre.x, kDelayKnobCentre.y - 30}));
  SendMessageA(window, WM_LBUTTONUP, 0, At(kDelayKnobCentre));
  EXPECT_TRUE(TestHost::Shared().Calls().empty());
}

TEST_F(EditorDllTest, ThePanModeMenuListsTheModesInTheirAddedOrderAndSetsTheChosenOne) {
  const HWND window = Open(effect, frame.Window());
  ASSERT_TRUE(window);
  POINT below = kPanSelectorBelowLeft;
  // The menu's origin is given in screen coordinates, so the expected corner is converted before
  // the comparison.
  ClientToScreen(window, &below);
  // The press does not return until the menu has closed, so the driver that answers it has to be
  // waiting first. Choices count from 0: 1 is "Circular".
  auto driver = std::make_unique<MenuDriver>(GetCurrentThreadId(), 1);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(kPanSelectorCentre));
  SendMessageA(window, WM_LBUTTONUP, 0, At(kPanSelectorCentre));
  const std::vector<ShownMenuItem> items = driver->Items();
  const POINT origin = driver->Origin();
  driver.reset();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "Static");
  EXPECT_EQ(items[1].text, "Circular");
  EXPECT_EQ(items[2].text, "Ping pong");
  // The tick marks the choice in force when the menu opened; the new one shows only in the display
  // text below.
  EXPECT_TRUE(items[0].ticked);
  EXPECT_EQ(origin.x, below.x);
  EXPECT_EQ(origin.y, below.y);
  char shown[32] = {};
  Dispatch(effect, effGetParamDisplay, kPanMode, 0, shown);
  EXPECT_STREQ(shown, "Circular");
}

// The program menu's last item opens the edit box over the program's name, holding it; Enter with
// a new name renames the current program, as the host then reads it.
TEST_F(EditorDllTest, TheProgramMenuRenamesTheCurrentProgramInAnEditBox) {
  const HWND window = Open(effect, frame.Window());
  ASSERT_TRUE(window);
  // Programs count from 0, so this is the second one. The last check sees that renaming it does
  // not change which program is current.
  Dispatch(effect, effSetProgram, 0, 1);
  const POINT plate{300, 20};
  // 130 picks the last of 131 items, as choices count from 0 while the labels in the menu count
  // from 1.
  auto driver = std::make_unique<MenuDriver>(GetCurrentThreadId(), 130);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(plate));
  SendMessageA(window, WM_LBUTTONUP, 0, At(plate));
  const std::vector<ShownMenuItem> items = driver->Items();
  driver.reset();
  ASSERT_EQ(items.size(), 131u);
  EXPECT_EQ(items[130].text, "131: Rename this program");  // the menu numbers its items
  const HWND box = FindWindowExA(window, nullptr, "EDIT", nullptr);
  ASSERT_TRUE(box);
  char text[64] = {};
  GetWindowTextA(box, text, sizeof text);
  EXPECT_STREQ(text, "Blue Skies");
  for (const char* key = "Dub echo"; *key; ++key) SendMessageA(box, WM_CHAR, static_cast<WPARAM>(*key), 1);
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 500));
  char name[kVstMaxProgNameLen + 1] = {};
  Dispatch(effect, effGetProgramName, 0, 0, name);
  EXPECT_STREQ(name, "Dub echo");
  EXPECT_EQ(Dispatch(effect, effGetProgram), 1);
}

TEST_F(EditorDllTest, KeysReachTheHostThroughAContainerWindow) {
  const HWND container = frame.AddContainer(10, 10, kWidth, kHeight);
  const HWND window = Open(effect, container);
  ASSERT_TRUE(window);
  SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0x00390001);
  // A key release has bits 30 and 31 of its flags set, which makes the value too large for a
  // signed 32-bit number without the cast.
  SendMessageA(window, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xc0390001u));
  ASSERT_EQ(frame.Keys().size(), 2u);
  EXPECT_EQ(frame.Keys()[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(frame.Keys()[0].key, static_cast<WPARAM>(VK_SPACE));
  EXPECT_EQ(frame.Keys()[1].message, static_cast<UINT>(WM_KEYUP));
}

TEST_F(EditorDllTest, TwoInstancesShareTheClassUntilBothEditorsHaveClosed) {
  AEffect* other = NewInstance();
  HostFrame otherFrame;
  Open(effect, frame.Window());
  Open(other, otherFrame.Window());
  Dispatch(effect, effEditClose);
  // Both windows use the one class, so the first closing must leave it registered and the last one
  // must remove it.
  EXPECT_TRUE(ClassRegisteredIn(dll));
  Dispatch(other, effEditClose);
  EXPECT_FALSE(ClassRegisteredIn(dll));
}

TEST_F(EditorDllTest, EffCloseWithTheEditorOpenRemovesTheWindow) {
  const HWND window = Open(effect, frame.Window());
  ASSERT_TRUE(window);
  Close(effect);  // the host never closed the editor
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(ClassRegisteredIn(dll));
  // The handle names no window any more, so neither message may reach the DLL. Pumping gives a
  // stray one the chance to show itself.
  PostMessageA(window, WM_TIMER, 2, 0);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(kDelayKnobCentre));
  PumpMessages(30);
}

TEST_F(EditorDllTest, AHostThatDestroysItsWindowFirstCanStillCloseAndUnload) {
  {
    // Leaving the block destroys the host's window and the editor's with it, as its child, before
    // any effEditClose.
    HostFrame doomed;
    ASSERT_TRUE(Open(effect, doomed.Window()));
  }
  PumpMessages(30);
  EXPECT_EQ(Dispatch(effect, effEditClose), 1);
  Close(effect);
  EXPECT_FALSE(ClassRegisteredIn(dll));
}

TEST_F(EditorDllTest, TheLibraryUnloadsAndLoadsAgainWithAnEditorOpenedInBetween) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const HWND window = Open(effect, frame.Window());
    ASSERT_TRUE(window);
    Dispatch(effect, effEditClose);
    Close(effect);
    module.reset();  // unloaded: no class with a procedure inside it may be left
    // A null handle shows that the library really left the process. With a reference still held,
    // the load below would only hand back the same copy.
    EXPECT_EQ(GetModuleHandleA("TavroDelay.dll"), nullptr);
    module = std::make_unique<vsttest::PluginModule>(TAVRO_PLUGIN_PATH);
    ASSERT_TRUE(module->Loaded());
    // The library may come back at another address, so the handle is fetched again.
    dll = GetModuleHandleA("TavroDelay.dll");
    effect = NewInstance();
    ASSERT_TRUE(effect);
  }
  // A round opens the editor before it unloads, so the copy loaded last still has to be opened
  // here.
  const HWND window = Open(effect, frame.Window());
  ASSERT_TRUE(window);
  EXPECT_TRUE(IsWindowVisible(window));
  Dispatch(effect, effEditClose);
}
