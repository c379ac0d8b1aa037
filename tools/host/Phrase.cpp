#include "Phrase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct Note {
  double start;      // seconds
  double frequency;  // hertz
  double pan;        // -1 left .. 1 right
};

// Two bars at 120 beats per minute, ending on the tonic with time left for the echoes.
constexpr Note kNotes[] = {
    {0.00, 220.00, -0.5}, {0.50, 261.63, 0.4}, {0.75, 329.63, -0.2}, {1.25, 392.00, 0.5},
    {1.50, 329.63, -0.4}, {2.00, 440.00, 0.0}, {2.25, 220.00, 0.3},
};
constexpr double kClicks[] = {0.0, 1.0, 2.0};
constexpr double kNoteSeconds = 0.45;
constexpr double kNoteGain = 0.35;
constexpr double kClickGain = 0.6;

// A small linear congruential generator: the same numbers on every target.
class NoiseSource {
 public:
  double Next() {
    mState = mState * 1664525u + 1013904223u;
    return static_cast<double>(mState >> 8) / 8388608.0 - 1.0;
  }

 private:
  std::uint32_t mState = 0x5EED1234u;
};

// A plucked string: a noise burst circulating through a delay line with a gentle averaging filter.
void AddPluck(AudioData& audio, const Note& note, NoiseSource& noise) {
  const int rate = audio.sampleRate;
  const auto period = static_cast<std::size_t>(std::lround(rate / note.frequency));
  std::vector<double> line(period);
  for (double& sample : line) sample = noise.Next();
  const auto first = static_cast<std::size_t>(note.start * rate);
  const auto length = static_cast<std::size_t>(kNoteSeconds * rate);
  const double left = kNoteGain * std::sqrt(0.5 * (1.0 - note.pan));
  const double right = kNoteGain * std::sqrt(0.5 * (1.0 + note.pan));
  std::size_t position = 0;
  for (std::size_t i = 0; i < length && first + i < audio.Frames(); ++i) {
    const std::size_t next = (position + 1) % period;
    const double sample = line[position];
    line[position] = 0.498 * (sample + line[next]);
    position = next;
    // A short fade at the end keeps the note from stopping with a click of its own.
    const double fade = std::min(1.0, static_cast<double>(length - i) / (0.01 * rate));
    audio.channels[0][first + i] += left * sample * fade;
    audio.channels[1][first + i] += right * sample * fade;
  }
}

void AddClick(AudioData& audio, double start) {
  const int rate = audio.sampleRate;
  const auto first = static_cast<std::size_t>(start * rate);
  const auto length = static_cast<std::size_t>(0.002 * rate);
  for (std::size_t i = 0; i < length && first + i < audio.Frames(); ++i) {
    const double sample = kClickGain * std::exp(-static_cast<double>(i) / (0.0004 * rate));
    audio.channels[0][first + i] += sample;
    audio.channels[1][first + i] += sample;
  }
}

}  // namespace

AudioData GeneratePhrase(int sampleRate) {
  AudioData audio;
  audio.sampleRate = sampleRate;
  audio.format = SampleFormat::Float32;
  audio.channels.assign(2, std::vector<double>(static_cast<std::size_t>(kPhraseSeconds * sampleRate)));
  NoiseSource noise;
  for (const Note& note : kNotes) AddPluck(audio, note, noise);
  for (double click : kClicks) AddClick(audio, click);
  return audio;
}
