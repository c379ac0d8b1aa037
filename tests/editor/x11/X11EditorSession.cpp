/*
 * Runs a plug-in instance inside the test process and drives it through its effect record, with a
 * window on an Xvfb server as the editor's parent. The server belongs to a global test
 * environment, so a session can be built only once that environment is set up. A session creates
 * the instance, sends effOpen, then makes the host window and the synthetic input; Open comes
 * later. Nothing here idles in the background: the waiting helpers send effEditIdle themselves,
 * then look at recorded calls or captured pixels.
 */
#include "X11EditorSession.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "SyntheticInput.h"
#include "TestHostWindow.h"
#include "WindowCapture.h"
#include "XvfbServer.h"
#include "core/IPluginLock.h"
#include "editor/IGraphics.h"
#include "vst/IPlugFactory.h"
#include "vst/IPlugVST.h"

namespace x11test {
namespace {

using Clock = std::chrono::steady_clock;

// A host calls effEditIdle every 10 to 50 ms; the tests call it more often, to be quick.
constexpr auto kIdlePeriod = std::chrono::milliseconds(2);

class SharedServerEnvironment final : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_TRUE(mServer.Start()) << mServer.Failure();
    mDisplay = std::make_unique<DisplayEnvironment>(mServer.DisplayName());
  }
  // Undoes SetUp in reverse. After a failed start mDisplay is still null and the reset does
  // nothing.
  void TearDown() override {
    mDisplay.reset();
    mServer.Stop();
  }
  XvfbServer& Server() { return mServer; }

private:
  XvfbServer mServer;
  std::unique_ptr<DisplayEnvironment> mDisplay;
};

// GoogleTest owns and deletes the environment; this pointer only lets SharedServer reach it.
SharedServerEnvironment* const gEnvironment =
    static_cast<SharedServerEnvironment*>(::testing::AddGlobalTestEnvironment(new SharedServerEnvironment));

}  // namespace

XvfbServer& SharedServer() { return gEnvironment->Server(); }

X11EditorSession::X11EditorSession() : X11EditorSession(SharedServer().DisplayName()) {}

X11EditorSession::X11EditorSession(const std::string& displayName, int hostX, int hostY) {
  {
    TestHost::Construction building(mHost);
    mPlug = CreatePlugin(&TestHost::Callback);
    mEffect = mPlug->Effect();
  }
  mHost.Adopt(mEffect);
  Dispatch(effOpen);
  mWindow = std::make_unique<TestHostWindow>(displayName, kHostWidth, kHostHeight, hostX, hostY);
  mInput = std::make_unique<SyntheticInput>(mWindow->Connection());
}

// effClose goes out in the destructor body, while the host, window and input members still exist.
X11EditorSession::~X11EditorSession() { CloseInstance(); }

IGraphics* X11EditorSession::Editor() const {
  return mPlug ? dynamic_cast<IGraphics*>(mPlug->Editor()) : nullptr;
}

VstIntPtr X11EditorSession::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr) {
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, 0.f);
}

bool X11EditorSession::Open() { return Dispatch(effEditOpen, 0, 0, mWindow->ParentHandle()) == 1; }

// A second call returns at once, so a test may close early and the destructor still run.
// Afterwards Editor gives null, but Dispatch must not be called, as it dereferences mEffect.
void X11EditorSession::CloseInstance() {
  if (!mEffect) return;
  Dispatch(effClose);
  mEffect = nullptr;
  mPlug = nullptr;
}

void X11EditorSession::StartProcessing() {
  // Dispatch always passes 0 as the float argument, which is where the sample rate travels, so
  // this call bypasses it.
  mEffect->dispatcher(mEffect, effSetSampleRate, 0, 0, nullptr, 44100.f);
  Dispatch(effSetBlockSize, 0, 256);
  Dispatch(effMainsChanged, 0, 1);
}

// Idles before the first check, so even 0 milliseconds gives one effEditIdle, and a condition met
// on the last round still counts.
bool X11EditorSession::IdleUntil(const std::function<bool()>& done, int milliseconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    Dispatch(effEditIdle);
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kIdlePeriod);
  }
}

void X11EditorSession::IdleFor(int milliseconds) {
  IdleUntil([] { return false; }, milliseconds);
}

bool X11EditorSession::IdleUntilWindowShowsBackBuffer() {
  const IRasterBitmap* back = Editor()->BackBuffer();
  return IdleUntilWindowShowsBackBuffer(IRectangle{0, 0, back->Width(), back->Height()});
}

bool X11EditorSession::IdleUntilWindowShowsBackBuffer(const IRectangle& area) {
  IGraphics* editor = Editor();
  return IdleUntil([&] {
    const std::vector<Window> children = mWindow->Children();
    if (children.size() != 1) return false;
    const std::unique_ptr<IMemoryBitmap> shown = CaptureWindow(mWindow->Connection(), children[0]);
    const IRasterBitmap* back = editor->BackBuffer();
    if (!shown || shown->Width() != back->Width() || shown->Height() != back->Height()) return false;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        // The back buffer's top byte is forced to ff before comparing, so 0x00112233 matches a
        // captured 0xff112233. The area must lie inside the bitmap; right and bottom are
        // exclusive.
        if ((back->Row(y)[x] | 0xff000000u) != shown->Row(y)[x]) return false;
      }
    }
    return true;
  });
}

void X11EditorSession::PointAt(int x, int y) { mInput->MoveTo(mWindow->X() + x, mWindow->Y() + y); }

std::vector<editorgestures::ExpectedCall> X11EditorSession::EditCalls() const {
  std::vector<editorgestures::ExpectedCall> calls;
  for (const HostCall& call : mHost.Calls()) {
    if (!editorgestures::IsEditCall(call.opcode)) continue;
    // Only automate keeps its float; begin and end get 0, so exact comparison ignores whatever
    // they carried.
    calls.push_back({call.opcode, call.index, call.opcode == audioMasterAutomate ? call.opt : 0.f});
  }
  return calls;
}

// mThread is declared last, so mStop and mBlocks are initialised before Run can touch them.
AudioThread::AudioThread(AEffect* effect) : mThread([this, effect] { Run(effect); }) {}

AudioThread::~AudioThread() {
  mStop = true;
  mThread.join();
}

void AudioThread::Run(AEffect* effect) {
  // Matches the 256-frame block size that StartProcessing announces; the zeroed vectors are the
  // silence.
  std::vector<float> left(256), right(256), outLeft(256), outRight(256);
  float* inputs[] = {left.data(), right.data()};
  float* outputs[] = {outLeft.data(), outRight.data()};
  while (!mStop) {
    effect->processReplacing(effect, inputs, outputs, 256);
    ++mBlocks;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

StandardErrorCapture::StandardErrorCapture() {
  std::fflush(stderr);
  char path[] = "/tmp/tavro-stderr-XXXXXX";
  mFile = mkstemp(path);
  if (mFile < 0) return;
  // The open descriptor keeps the nameless file alive until the destructor closes it.
  unlink(path);
  mSaved = dup(STDERR_FILENO);
  dup2(mFile, STDERR_FILENO);
}

StandardErrorCapture::~StandardErrorCapture() {
  if (mFile < 0) return;
  std::fflush(stderr);
  dup2(mSaved, STDERR_FILENO);
  close(mSaved);
  close(mFile);
}

std::string StandardErrorCapture::Text() {
  if (mFile < 0) return "(standard error could not be captured)";
  std::fflush(stderr);
  std::string text;
  char bytes[512];
  for (off_t at = 0;;) {
    // pread leaves alone the file offset shared with standard error, so later writes still append.
    // 600 bytes arrive as 512, then 88, then 0 ends the loop.
    const ssize_t got = pread(mFile, bytes, sizeof bytes, at);
    if (got <= 0) break;
    text.append(bytes, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

void ExpectCalls(const std::vector<editorgestures::ExpectedCall>& actual,
                 const std::vector<editorgestures::ExpectedCall>& expected) {
  // A size mismatch returns here, keeping the loop from indexing past the shorter list.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].opcode, expected[i].opcode);
    EXPECT_EQ(actual[i].index, expected[i].index);
    EXPECT_EQ(actual[i].value, expected[i].value);
  }
}

}  // namespace x11test
