/*
 * Runs the delay plug-in inside the test process the way a VST host does: it creates the effect
 * through the plug-in factory, sends it opcodes and passes audio through its process callbacks in
 * blocks. The constructor brings the effect to the running state and the destructor shuts it down,
 * so a test only sets values and processes. The free functions at the end make test signals and
 * locate events in the output.
 */
#include "HostedDelay.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <random>

#include "vst/IPlugFactory.h"

namespace enginetest {
namespace {

// Serialises construction, as the entry point's construction lock does.
std::mutex gConstructionMutex;

}  // namespace

HostedDelay::HostedDelay(double sampleRate, int blockSize, double tempo, bool open)
    : mBlockSize(blockSize) {
  mHost.recordsCalls = false;
  mHost.SetTempo(tempo);
  {
    std::lock_guard<std::mutex> constructing(gConstructionMutex);
    TestHost::Construction building(mHost);
    // The lock and the Construction object cover just this block; the host adopts the finished
    // effect after both are gone.
    mPlug = CreatePlugin(&TestHost::Callback);
    mDelay = static_cast<TavroDelay*>(mPlug->AttachedEffect());
    mEffect = mPlug->Effect();
  }
  mHost.Adopt(mEffect);
  if (!open) return;
  // Rate and block size are set before the effect is switched on, as VST 2 expects. With open
  // false none of this is sent.
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

HostedDelay::~HostedDelay() {
  // The reverse of the start: switched off first, closed last.
  Dispatch(effMainsChanged, 0, 0);
  Dispatch(effClose);
}

VstIntPtr HostedDelay::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

void HostedDelay::Restore(std::initializer_list<IPresetValue> values) {
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effGetChunk, 1, 0, &data);
  std::vector<unsigned char> chunk(static_cast<const unsigned char*>(data),
                                   static_cast<const unsigned char*>(data) + size);
  // Value i lies 8 + 8 * i bytes into the chunk, so index 3 is at byte 32. Values not listed go
  // back as they were read.
  for (const IPresetValue& v : values)
    std::memcpy(chunk.data() + 8 + 8 * v.index, &v.value, sizeof(double));
  Dispatch(effSetChunk, 1, static_cast<VstIntPtr>(chunk.size()), chunk.data());
}

double HostedDelay::ValueOf(int index) const { return mPlug->Parameter(index)->Value(); }

std::vector<double> HostedDelay::Values() const {
  std::vector<double> values;
  for (int i = 0; i < mPlug->ParameterCount(); ++i) values.push_back(ValueOf(i));
  return values;
}

namespace {

// Cuts the input into calls, going round blockSizes, or using blockSize if that is empty; sizes
// must be positive. 1000 frames with sizes 256 and 100 give 256, 100, 256, 100, 256 and a last
// call of 32.
template <typename Sample, typename Callback>
Stereo ProcessInCalls(const Stereo& input, const std::vector<int>& blockSizes, int blockSize,
                      AEffect* effect, Callback callback) {
  const int frames = input.Frames();
  std::vector<Sample> inL(input.left.begin(), input.left.end());
  std::vector<Sample> inR(input.right.begin(), input.right.end());
  std::vector<Sample> outL(frames), outR(frames);
  size_t call = 0;
  for (int start = 0; start < frames;) {
    const int wanted = blockSizes.empty() ? blockSize : blockSizes[call++ % blockSizes.size()];
    const int count = std::min(wanted, frames - start);
    Sample* ins[2] = {inL.data() + start, inR.data() + start};
    Sample* outs[2] = {outL.data() + start, outR.data() + start};
    callback(effect, ins, outs, count);
    start += count;
  }
  Stereo output(frames);
  output.left.assign(outL.begin(), outL.end());
  output.right.assign(outR.begin(), outR.end());
  return output;
}

}  // namespace

Stereo HostedDelay::Process(const Stereo& input, const std::vector<int>& blockSizes) {
  return ProcessInCalls<float>(input, blockSizes, mBlockSize, mEffect,
                               mEffect->processReplacing);
}

Stereo HostedDelay::ProcessDouble(const Stereo& input, const std::vector<int>& blockSizes) {
  return ProcessInCalls<double>(input, blockSizes, mBlockSize, mEffect,
                                mEffect->processDoubleReplacing);
}

void HostedDelay::Idle(int frames) { Process(Stereo(frames)); }

Stereo Impulses(int frames, std::initializer_list<int> leftAt, std::initializer_list<int> rightAt) {
  Stereo signal(frames);
  for (int at : leftAt) signal.left[at] = 1.0;
  for (int at : rightAt) signal.right[at] = 1.0;
  return signal;
}

Stereo Noise(int frames, double amplitude, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> sample(-amplitude, amplitude);
  Stereo signal(frames);
  for (int i = 0; i < frames; ++i) {
    // Rounded to float so that Process and ProcessDouble are given the same samples.
    signal.left[i] = static_cast<float>(sample(generator));
    signal.right[i] = static_cast<float>(sample(generator));
  }
  return signal;
}

int FirstAbove(const std::vector<double>& samples, double threshold, int from) {
  for (int i = from; i < static_cast<int>(samples.size()); ++i)
    if (std::fabs(samples[i]) > threshold) return i;
  return -1;
}

// Mean index weighted by the samples, last included: 1 at index 10 and 3 at 11 give 10.75. The
// samples must not sum to 0.
double Centroid(const std::vector<double>& samples, int first, int last) {
  double weighted = 0.0, total = 0.0;
  for (int i = first; i <= last; ++i) {
    weighted += i * samples[i];
    total += samples[i];
  }
  return weighted / total;
}

}  // namespace enginetest
