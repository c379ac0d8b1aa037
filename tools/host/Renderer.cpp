/*
 * Runs a whole input plus a silent tail through a plug-in and collects what comes out. RenderAudio
 * checks that input and plug-in fit together, starts the plug-in in the wanted precision, lets
 * RenderBlocks do the work in float or double, and stops it again. RenderBlocks fills one reusable
 * set of block buffers from the input, has the plug-in process them and appends the outputs, until
 * the frames are used up or QuietWatch finds the tail quiet for long enough. After the checks no
 * step returns a failure.
 */
#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Planar buffers of one block, and the channel pointer tables the process callbacks take.
template <class Sample>
class BlockBuffers {
 public:
  BlockBuffers(int channels, int frames)
      : mData(static_cast<std::size_t>(channels), std::vector<Sample>(static_cast<std::size_t>(frames))) {
    // The table points into mData, so the channel vectors must keep their size after this, and a
    // copy of the object would still point at the samples of the first one.
    for (auto& channel : mData) mPointers.push_back(channel.data());
    // A plug-in without inputs still gets a valid table.
    if (mPointers.empty()) mPointers.push_back(nullptr);
  }
  Sample** Pointers() { return mPointers.data(); }
  std::vector<Sample>& Channel(std::size_t index) { return mData[index]; }
  const std::vector<std::vector<Sample>>& Channels() const { return mData; }
  std::size_t Count() const { return mData.size(); }

 private:
  std::vector<std::vector<Sample>> mData;
  std::vector<Sample*> mPointers;
};

// Which input channel feeds each plug-in input: a mono file feeds them all, otherwise channel by
// channel, with silence (-1) for inputs the file does not have.
std::vector<int> InputRouting(std::size_t fileChannels, int pluginInputs) {
  // A stereo file into four inputs gives 0, 1, -1, -1; a mono file gives 0, 0, 0, 0.
  std::vector<int> routing(static_cast<std::size_t>(pluginInputs), -1);
  for (std::size_t input = 0; input < routing.size(); ++input) {
    if (fileChannels == 1) routing[input] = 0;
    else if (input < fileChannels) routing[input] = static_cast<int>(input);
  }
  return routing;
}

Status CheckCanRender(PluginInstance& plugin, const AudioData& input, const RenderOptions& options) {
  if (plugin.InputCount() < 0 || plugin.OutputCount() <= 0) return Failure{"the plug-in has no audio outputs"};
  // A mono file passes even when the plug-in has no inputs; its audio then goes nowhere.
  if (input.channels.size() > 1 && static_cast<int>(input.channels.size()) > plugin.InputCount()) {
    return Failure{"the input has " + std::to_string(input.channels.size()) + " channels, the plug-in takes " +
                   std::to_string(plugin.InputCount())};
  }
  if (input.sampleRate != static_cast<int>(plugin.Settings().sampleRate)) {
    return Failure{"the input's sample rate differs from the render's"};
  }
  return plugin.CanProcess(options.doublePrecision);
}

// Counts how long the outputs have stayed quiet after the input ended.
class QuietWatch {
 public:
  // At 48000 Hz, 4 seconds need 192000 quiet frames in a row. The threshold of -60 dB is an
  // amplitude of 0.001.
  QuietWatch(std::size_t inputFrames, double seconds, double sampleRate)
      : mInputFrames(inputFrames),
        mNeeded(static_cast<std::size_t>(seconds * sampleRate)),
        mThreshold(std::pow(10.0, kTailThresholdDb / 20.0)) {}

  /// Looks at the frames of one block that starts at `start`; true once the tail may end.
  template <class Sample>
  bool Quiet(const std::vector<std::vector<Sample>>& channels, std::size_t start, int frames) {
    if (mNeeded == 0) return false;
    // Input frames count as loud whatever the outputs do, so a pause in the input never ends the
    // render. The run of quiet frames carries over from block to block, and a single loud channel
    // resets it. With 192000 frames needed, blocks of 512 and an input ending on a block boundary,
    // the answer turns true after 375 quiet blocks.
    for (int i = 0; i < frames; ++i) {
      bool loud = start + static_cast<std::size_t>(i) < mInputFrames;
      for (const auto& channel : channels) loud = loud || std::fabs(channel[static_cast<std::size_t>(i)]) > mThreshold;
      mQuietFrames = loud ? 0 : mQuietFrames + 1;
    }
    return mQuietFrames >= mNeeded;
  }

 private:
  std::size_t mInputFrames;
  std::size_t mNeeded;
  double mThreshold;
  std::size_t mQuietFrames = 0;
};

template <class Sample>
void RenderBlocks(PluginInstance& plugin, const AudioData& input, std::size_t totalFrames, const RenderOptions& options,
                  AudioData& output, ProgressLine& progress) {
  const int blockSize = plugin.Settings().blockSize;
  BlockBuffers<Sample> inputs(plugin.InputCount(), blockSize);
  BlockBuffers<Sample> outputs(plugin.OutputCount(), blockSize);
  const std::vector<int> routing = InputRouting(input.channels.size(), plugin.InputCount());
  const std::size_t inputFrames = input.Frames();
  QuietWatch quiet(inputFrames, options.stopAfterQuietSeconds, plugin.Settings().sampleRate);

  for (std::size_t start = 0; start < totalFrames; start += static_cast<std::size_t>(blockSize)) {
    // The last block may be shorter: 1000 frames in blocks of 512 go out as 512 and 488.
    const auto frames = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(blockSize), totalFrames - start));
    for (std::size_t channel = 0; channel < inputs.Count(); ++channel) {
      std::vector<Sample>& buffer = inputs.Channel(channel);
      for (int i = 0; i < frames; ++i) {
        const std::size_t frame = start + static_cast<std::size_t>(i);
        const int source = routing[channel];
        // Zeros must be written explicitly, because the buffer still holds the samples of the
        // block before.
        buffer[static_cast<std::size_t>(i)] =
            source >= 0 && frame < inputFrames ? static_cast<Sample>(input.channels[static_cast<std::size_t>(source)][frame])
                                               : Sample(0);
      }
    }
    // Decided at compile time, since the float and double tables have different pointer types.
    if constexpr (std::is_same_v<Sample, double>) {
      plugin.ProcessDouble(inputs.Pointers(), outputs.Pointers(), frames);
    } else {
      plugin.Process(inputs.Pointers(), outputs.Pointers(), frames);
    }
    for (std::size_t channel = 0; channel < outputs.Count(); ++channel) {
      const std::vector<Sample>& buffer = outputs.Channel(channel);
      output.channels[channel].insert(output.channels[channel].end(), buffer.begin(), buffer.begin() + frames);
    }
    progress.Update(static_cast<double>(start + static_cast<std::size_t>(frames)), static_cast<double>(totalFrames));
    // Tested after the block was appended, so the quiet stretch stays in the output.
    if (quiet.Quiet(outputs.Channels(), start, frames)) break;
  }
  progress.Finish();
}

}  // namespace

Result<AudioData> RenderAudio(PluginInstance& plugin, const AudioData& input, const RenderOptions& options,
                              ProgressLine& progress) {
  Status ready = CheckCanRender(plugin, input, options);
  if (!ready) return ready.TakeFailure();
  const HostSettings& settings = plugin.Settings();
  // Rounded, so a product just under a whole number loses no frame; 1.5 s at 44100 Hz gives 66150.
  const auto tailFrames = static_cast<std::size_t>(std::llround(options.tailSeconds * settings.sampleRate));
  const std::size_t totalFrames = input.Frames() + tailFrames;

  AudioData output;
  output.sampleRate = input.sampleRate;
  output.format = input.format;
  // RenderBlocks appends to these channels by index, so they must exist first.
  output.channels.resize(static_cast<std::size_t>(plugin.OutputCount()));
  for (auto& channel : output.channels) channel.reserve(totalFrames);

  plugin.StartProcessing(options.doublePrecision);
  if (options.doublePrecision) {
    RenderBlocks<double>(plugin, input, totalFrames, options, output, progress);
  } else {
    RenderBlocks<float>(plugin, input, totalFrames, options, output, progress);
  }
  plugin.StopProcessing();
  return output;
}
