#pragma once
// Files the host writes appear under their names only when complete: a render or a preset that
// fails half-way leaves no file that looks finished.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Result.h"

/// A file written under a temporary name beside its destination and renamed into place by
/// `Commit`. Dropped without a commit, the temporary file is removed.
class OutputFile final {
 public:
  explicit OutputFile(std::string path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  const std::string& Path() const { return mPath; }
  const std::string& TemporaryPath() const { return mTemporaryPath; }
  /// Renames the finished temporary file to the destination, replacing any file there.
  Status Commit();

 private:
  std::string mPath;
  std::string mTemporaryPath;
  bool mCommitted = false;
};

/// Whether `path` ends in `extension` (given in lower case, with its dot), letter case ignored.
bool HasExtension(const std::string& path, const std::string& extension);
/// Writes the bytes to `path` through an OutputFile.
Status WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);
/// Reads a whole file into memory.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);
