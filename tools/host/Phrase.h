#pragma once
// The host's own test input: a short musical phrase, so that the main job and the tests need no
// audio files. It is computed with integer noise and plain double arithmetic, so every target
// produces the same samples.

#include "AudioData.h"

/// A stereo phrase of kPhraseSeconds: plucked notes, panned apart, over a sparse click pattern.
AudioData GeneratePhrase(int sampleRate);

inline constexpr double kPhraseSeconds = 3.0;
