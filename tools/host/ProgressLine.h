#pragma once

#include <chrono>
#include <ostream>

/// When the progress line is shown: by default on a terminal for long renders, or always, or never.
enum class ProgressMode { Automatic, Always, Never };

/// The progress line of a long render, redrawn in place on the error stream. By default it appears
/// only on a terminal and only once a render has taken more than a second; otherwise it prints
/// nothing at all, which keeps scripts' output clean.
class ProgressLine final {
 public:
  ProgressLine(std::ostream& stream, ProgressMode mode);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { Finish(); }

  /// `done` of `total` frames are rendered; redraws only when the percentage changes.
  void Update(double done, double total);
  /// Ends the line so that what follows starts on a line of its own.
  void Finish();

 private:
  std::ostream& mStream;
  bool mEnabled;
  std::chrono::steady_clock::time_point mShowFrom;
  int mShownPercent = -1;
};
