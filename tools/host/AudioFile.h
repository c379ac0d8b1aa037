#pragma once
// Audio files in and out. The Linux host reads and writes them with libsndfile
// (AudioFileSndfile.cpp); the Windows hosts with our own WAV codec (AudioFileWav.cpp).

#include <string>

#include "AudioData.h"
#include "Result.h"

/// Reads a whole audio file. Messages name the file.
Result<AudioData> ReadAudioFile(const std::string& path);

/// Writes a WAV file in the given format under a temporary name, renamed into place when complete.
Status WriteAudioFile(const std::string& path, const AudioData& audio, SampleFormat format);
