/*
 * Draws a percentage over itself with a carriage return, and stays silent until the mode and the
 * start delay allow it. A shown percentage of -1 means that no line is open, which lets Finish be
 * called repeatedly.
 */
#include "ProgressLine.h"

#include <unistd.h>

namespace {

constexpr std::chrono::seconds kQuietStart{1};

// A progress line is redrawn in place, which only a terminal shows as intended.
bool ErrorStreamIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace

ProgressLine::ProgressLine(std::ostream& stream, ProgressMode mode)
    : mStream(stream),
      mEnabled(mode == ProgressMode::Always || (mode == ProgressMode::Automatic && ErrorStreamIsTerminal())),
      mShowFrom(std::chrono::steady_clock::now() + (mode == ProgressMode::Always ? std::chrono::seconds(0) : kQuietStart)) {}

void ProgressLine::Update(double done, double total) {
  if (!mEnabled || total <= 0.0 || std::chrono::steady_clock::now() < mShowFrom) return;
  // Truncated, so 999 of 1000 frames still shows 99%.
  const int percent = static_cast<int>(100.0 * done / total);
  if (percent == mShownPercent) return;
  mShownPercent = percent;
  mStream << "\rrendering " << percent << "%" << std::flush;
}

void ProgressLine::Finish() {
  if (mShownPercent < 0) return;
  mStream << "\n" << std::flush;
  mShownPercent = -1;
}
