#pragma once
// The delay plug-in with its editor open in a host window of the test's own, on the test program's
// own X server: built in the test's process through the plug-in factory (so that the test can also
// look at the editor's back buffer) and driven through its effect record only, as a host does,
// with the test host recording every call.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestHost.h"
#include "editor/IRectangle.h"
#include "tests/editor/EditorGestures.h"
#include "vst/VstAbi.h"

class IGraphics;
class IPlugVST;

namespace x11test {

class XvfbServer;
class TestHostWindow;
class SyntheticInput;

/// The server every test of the program shares, started before the first test and stopped after
/// the last; DISPLAY names it meanwhile, as a host's environment does.
XvfbServer& SharedServer();

/// Where the host window lies on the screen: not at the origin, so that window and screen
/// coordinates differ.
constexpr int kHostX = 40;
constexpr int kHostY = 30;
constexpr int kHostWidth = 800;
constexpr int kHostHeight = 600;

class X11EditorSession {
public:
  /// A plug-in instance and a host window on the shared server, or on the server of `displayName`
  /// (the editor not yet open; DISPLAY must name the same server when it opens).
  X11EditorSession();
  explicit X11EditorSession(const std::string& displayName, int hostX = kHostX, int hostY = kHostY);
  ~X11EditorSession();
  X11EditorSession(const X11EditorSession&) = delete;
  X11EditorSession& operator=(const X11EditorSession&) = delete;

  AEffect* Effect() const { return mEffect; }
  TestHost& Host() { return mHost; }
  TestHostWindow& HostWindow() { return *mWindow; }
  SyntheticInput& Input() { return *mInput; }
  /// The plug-in's editor, for its back buffer; null when the build has none.
  IGraphics* Editor() const;

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr);
  /// effEditOpen with the host window; true when the plug-in answered 1.
  bool Open();
  /// effEditClose.
  void Close() { Dispatch(effEditClose); }
  /// effClose now (the session then holds no instance).
  void CloseInstance();
  /// The sample rate, the block size and processing on, as a host does before it processes.
  void StartProcessing();

  /// Calls effEditIdle, as a host's idle timer does, until `done` holds or `milliseconds` pass;
  /// whether it held.
  bool IdleUntil(const std::function<bool()>& done, int milliseconds = 2000);
  /// Calls effEditIdle for `milliseconds`.
  void IdleFor(int milliseconds);
  /// Idles until the window shows exactly the back buffer; whether it came to.
  bool IdleUntilWindowShowsBackBuffer();
  /// The same for one area of the window, the rest left aside (another window may cover it).
  bool IdleUntilWindowShowsBackBuffer(const IRectangle& area);

  /// The normalised value the host reads for a parameter.
  double ParameterValue(int index) const { return mEffect->getParameter(mEffect, index); }

  /// Moves the pointer to (x, y) of the editor (the editor window's top-left corner is the host
  /// window's, until a test moves it).
  void PointAt(int x, int y);

  /// The edit calls (begin, automate, end) the plug-in made since the last ForgetCalls.
  std::vector<editorgestures::ExpectedCall> EditCalls() const;
  void ForgetCalls() { mHost.ForgetCalls(); }

private:
  TestHost mHost;
  IPlugVST* mPlug = nullptr;
  AEffect* mEffect = nullptr;
  std::unique_ptr<TestHostWindow> mWindow;
  std::unique_ptr<SyntheticInput> mInput;
};

/// Processes blocks of silence on a thread of its own, as a host's audio thread does, and counts
/// them, until destroyed.
class AudioThread {
public:
  explicit AudioThread(AEffect* effect);
  ~AudioThread();
  AudioThread(const AudioThread&) = delete;
  AudioThread& operator=(const AudioThread&) = delete;
  long Blocks() const { return mBlocks; }

private:
  void Run(AEffect* effect);

  std::atomic<bool> mStop{false};
  std::atomic<long> mBlocks{0};
  std::thread mThread;
};

/// Everything written to the process's standard error while it exists (Xlib prints its errors
/// there).
class StandardErrorCapture {
public:
  StandardErrorCapture();
  ~StandardErrorCapture();
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
  /// What was written so far.
  std::string Text();

private:
  int mSaved = -1;
  int mFile = -1;
};

/// Compares the recorded calls with the expected ones, value for value.
void ExpectCalls(const std::vector<editorgestures::ExpectedCall>& actual,
                 const std::vector<editorgestures::ExpectedCall>& expected);

}  // namespace x11test
