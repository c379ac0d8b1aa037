// `compare`: whether two renders agree sample by sample, within a tolerance.

#include <cmath>
#include <cstdio>

#include "AudioFile.h"
#include "AudioStats.h"
#include "Commands.h"

// Scans every sample for the largest absolute difference and the frame where it occurs, then
// judges that one figure against the tolerance.
int RunCompare(const HostOptions& options, Console& console) {
  Result<AudioData> first = ReadAudioFile(options.arguments[0]);
  if (!first) return ReportFailure(console, first.Message());
  Result<AudioData> second = ReadAudioFile(options.arguments[1]);
  if (!second) return ReportFailure(console, second.Message());
  // Equal shapes let the loops below index both files with the first one's bounds.
  if (first->channels.size() != second->channels.size() || first->Frames() != second->Frames() ||
      first->sampleRate != second->sampleRate) {
    return ReportFailure(console, "the files differ in channels, length or sample rate");
  }
  double largest = 0.0;
  std::size_t where = 0;
  for (std::size_t channel = 0; channel < first->channels.size(); ++channel) {
    for (std::size_t frame = 0; frame < first->Frames(); ++frame) {
      const double difference = std::fabs(first->channels[channel][frame] - second->channels[channel][frame]);
      // A NaN on either side is a difference larger than any tolerance.
      if (!(difference <= largest)) {
        // Infinity stands in for NaN because a stored NaN would make the next comparison fail too,
        // and an ordinary difference would then replace it.
        largest = std::isnan(difference) ? INFINITY : difference;
        where = frame;
      }
    }
  }
  char summary[160];
  std::snprintf(summary, sizeof(summary), "largest difference %.3g (%s dBFS) at %.4f s", largest,
                std::isinf(ToDecibels(largest)) ? "-inf" : std::to_string(ToDecibels(largest)).c_str(),
                static_cast<double>(where) / first->sampleRate);
  // A difference equal to the tolerance passes, so a tolerance of 0 accepts identical files.
  // Infinity always fails, since the command line allows at most 2.
  if (!(largest <= options.tolerance)) return ReportFailure(console, std::string(summary) + ", more than the tolerance");
  console.out << summary << "\n";
  return 0;
}
