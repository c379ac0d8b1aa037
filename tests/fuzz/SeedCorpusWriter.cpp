// Writes the seed corpus of every fuzz target into DIRECTORY/<target>/, one file per seed.
// Usage: fuzz_seed_writer DIRECTORY

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "SeedCorpus.h"

// Builds the whole corpus in memory first, then writes the bytes of each seed to a file of its own
// and stops at the first one whose stream reports failure. The exit status is 2 for wrong
// arguments and 1 for an empty corpus or a failed stream.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::vector<SeedInput> seeds = BuildSeedCorpus();
  if (seeds.empty()) {
    std::fprintf(stderr, "the plug-in gave no effect record: no seeds written\n");
    return 1;
  }
  for (const SeedInput& seed : seeds) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / seed.target;
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / seed.name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    // A file that could not be opened also shows up here.
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", (folder / seed.name).c_str());
      return 1;
    }
  }
  std::printf("%zu seeds written to %s\n", seeds.size(), argv[1]);
  return 0;
}
