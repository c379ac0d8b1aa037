/*
 * Reads and writes whole files; what is written stays under a ".partial" name until a rename puts
 * it in place. An OutputFile creates nothing itself: its user writes and closes the temporary
 * file, then calls Commit.
 */
#include "OutputFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Reads errno, so it must be called straight after the call that failed.
Failure SystemFailure(const char* action, const std::string& path) {
  return Failure{std::string("cannot ") + action + " " + path + ": " + std::strerror(errno)};
}

}  // namespace

OutputFile::OutputFile(std::string path) : mPath(std::move(path)), mTemporaryPath(mPath + ".partial") {}

OutputFile::~OutputFile() {
  if (mCommitted) return;
  std::error_code ignored;
  // The error_code form doesn't throw, and a temporary file that was never created is no problem.
  std::filesystem::remove(mTemporaryPath, ignored);
}

Status OutputFile::Commit() {
  std::error_code error;
  // If the rename fails, mCommitted stays false and the destructor removes the temporary file.
  std::filesystem::rename(mTemporaryPath, mPath, error);
  if (error) return Failure{"cannot write " + mPath + ": " + error.message()};
  mCommitted = true;
  return Done{};
}

// Only the path's letters are lowered: "Take.WAV" matches ".wav", but nothing matches ".WAV".
bool HasExtension(const std::string& path, const std::string& extension) {
  if (path.size() < extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

Status WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  OutputFile output(path);
  {
    FileHandle file(std::fopen(output.TemporaryPath().c_str(), "wb"));
    if (!file) return SystemFailure("write", path);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return SystemFailure("write", path);
    // Closing flushes the last buffered bytes, so a full disk may show only here. The release
    // keeps FileCloser from closing the file again.
    if (std::fclose(file.release()) != 0) return SystemFailure("write", path);
  }
  return output.Commit();
}

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return Failure{"cannot read " + path + ": it is a folder"};
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) return SystemFailure("read", path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[65536];
  std::size_t count;
  while ((count = std::fread(block, 1, sizeof(block), file.get())) > 0) bytes.insert(bytes.end(), block, block + count);
  // fread returns 0 both at the end and on an error; an empty file gives an empty vector.
  if (std::ferror(file.get())) return SystemFailure("read", path);
  return bytes;
}
