#pragma once

// The effect as a host sees it: built through CreatePlugin with the test host, which answers the
// tempo and counts every call, opened and driven through its effect record.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "TestHost.h"
#include "core/IPlugBase.h"
#include "effect/TavroDelay.h"
#include "vst/IPlugVST.h"
#include "vst/VstAbi.h"

namespace enginetest {

/// A stereo signal in 64-bit samples.
struct Stereo {
  std::vector<double> left;
  std::vector<double> right;

  explicit Stereo(int frames = 0) : left(frames, 0.0), right(frames, 0.0) {}
  int Frames() const { return static_cast<int>(left.size()); }
};

/// One effect instance, opened as a host opens it: effOpen, sample rate, block size, processing on.
class HostedDelay {
public:
  explicit HostedDelay(double sampleRate = 44100.0, int blockSize = 512, double tempo = 120.0,
                       bool open = true);
  ~HostedDelay();
  HostedDelay(const HostedDelay&) = delete;
  HostedDelay& operator=(const HostedDelay&) = delete;

  AEffect* Effect() { return mEffect; }
  /// The plugin object the record belongs to, and the effect it carries.
  IPlugVST& Plug() { return *mPlug; }
  TavroDelay& Delay() { return *mDelay; }
  /// Answers the tempo (a NaN tempo without kVstTempoValid) and counts the calls; keeps no list of
  /// them, so that it allocates nothing while the effect processes.
  TestHost& Host() { return mHost; }
  int BlockSize() const { return mBlockSize; }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.f);

  /// Sets exact values the way a host restores a program: the program chunk with these values
  /// patched in, through effSetChunk.
  void Restore(std::initializer_list<IPresetValue> values);
  /// The current value of a parameter, in its own units.
  double ValueOf(int index) const;
  /// All 22 current values.
  std::vector<double> Values() const;

  /// processReplacing over the whole signal, in calls of the block size (the last may be shorter),
  /// or of the given sizes in turn.
  Stereo Process(const Stereo& input, const std::vector<int>& blockSizes = {});
  /// The same through processDoubleReplacing.
  Stereo ProcessDouble(const Stereo& input, const std::vector<int>& blockSizes = {});
  /// Silence through processReplacing.
  void Idle(int frames);

private:
  TestHost mHost;
  AEffect* mEffect = nullptr;
  IPlugVST* mPlug = nullptr;
  TavroDelay* mDelay = nullptr;
  int mBlockSize = 0;
};

/// A signal of zeros with single samples set.
Stereo Impulses(int frames, std::initializer_list<int> leftAt, std::initializer_list<int> rightAt);
/// Uniform noise in -amplitude..amplitude on both channels (different on each), float-exact.
Stereo Noise(int frames, double amplitude, unsigned seed);
/// Index of the first sample at or after from whose magnitude exceeds threshold, or -1.
int FirstAbove(const std::vector<double>& samples, double threshold, int from = 0);
/// The signed centroid of samples from first to last inclusive.
double Centroid(const std::vector<double>& samples, int first, int last);

}  // namespace enginetest
