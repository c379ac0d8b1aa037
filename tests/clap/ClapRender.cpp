// tavro-clap-render: the host's phrase through one factory preset of a CLAP plug-in, as an offline
// render of a host does it (44.1 kHz, 512-frame calls of 32-bit audio, a transport at 120 BPM),
// into a 32-bit float WAV file. The same render as the command-line host's `render @phrase
// --program N --tail 4 --bits float` of the VST 2 build, for comparing the two builds.
//
//   tavro-clap-render PLUGIN.clap PRESET OUT.wav
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ClapModule.h"
#include "tools/host/Phrase.h"
#include "tools/host/WavCodec.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr uint32_t kBlock = 512;
constexpr double kTailSeconds = 4.0;

int Fail(const std::string& message) {
  std::fprintf(stderr, "tavro-clap-render: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace claptest;
  if (argc != 4) return Fail("usage: tavro-clap-render PLUGIN.clap PRESET OUT.wav");
  ClapModule module(argv[1]);
  if (!module.Loaded()) return Fail(std::string("cannot load ") + argv[1]);
  ClapInstance instance(module);
  if (!instance.plugin) return Fail("the factory made no instance");
  const auto* presets = instance.Extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
  if (!presets || !presets->from_location(instance.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, argv[2])) {
    return Fail(std::string("no preset ") + argv[2]);
  }
  const AudioData input = GeneratePhrase(kSampleRate);
  const std::size_t total = input.Frames() + static_cast<std::size_t>(kTailSeconds * kSampleRate);
  if (!instance.Activate(kSampleRate, 1, kBlock) || !instance.plugin->start_processing(instance.plugin)) {
    return Fail("the plug-in does not start");
  }
  clap_event_transport transport{};
  transport.header = {sizeof transport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
  transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_PLAYING;
  transport.tempo = 120.0;

  AudioData output;
  output.sampleRate = kSampleRate;
  output.format = SampleFormat::Float32;
  output.channels.resize(2);
  for (std::size_t start = 0; start < total; start += kBlock) {
    const auto frames = static_cast<uint32_t>(std::min<std::size_t>(kBlock, total - start));
    ProcessCall call(frames, false);
    call.Record().transport = &transport;
    call.Record().steady_time = static_cast<int64_t>(start);
    for (int channel = 0; channel < 2; ++channel) {
      for (uint32_t i = 0; i < frames; ++i) {
        const std::size_t frame = start + i;
        call.In32(channel)[i] = frame < input.Frames() ? static_cast<float>(input.channels[channel][frame]) : 0.0f;
      }
    }
    if (instance.plugin->process(instance.plugin, &call.Record()) == CLAP_PROCESS_ERROR) return Fail("process failed");
    for (int channel = 0; channel < 2; ++channel) {
      output.channels[channel].insert(output.channels[channel].end(), call.Out32(channel).begin(),
                                      call.Out32(channel).end());
    }
  }
  instance.plugin->stop_processing(instance.plugin);
  const std::vector<uint8_t> bytes = EncodeWav(output, SampleFormat::Float32);
  std::ofstream file(argv[3], std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return file ? 0 : Fail(std::string("cannot write ") + argv[3]);
}
