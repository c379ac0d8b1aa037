#pragma once
// The seed corpus of every fuzz target, made from the real plug-in: the program chunk of each
// distinct factory preset, the factory bank and a renamed bank, the display texts of every
// parameter and the preset names, and host sessions that restore those chunks and play audio.

#include <string>
#include <vector>

struct SeedInput {
  std::string target;  ///< the FuzzTargetEntry name it belongs to
  std::string name;    ///< a file name: letters, digits, '-' and '_'
  std::vector<uint8_t> bytes;
};

/// Builds the corpus by asking a fresh instance of the built module for its chunks and texts.
std::vector<SeedInput> BuildSeedCorpus();
