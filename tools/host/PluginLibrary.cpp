/*
 * Passes the loader handle between objects, leaving null behind, so that one owner closes it;
 * assignment first closes the library held before.
 */
#include "PluginLibrary.h"

#include <utility>

PluginLibrary::PluginLibrary(PluginLibrary&& other) noexcept
    : mHandle(std::exchange(other.mHandle, nullptr)), mPath(std::move(other.mPath)) {}

PluginLibrary& PluginLibrary::operator=(PluginLibrary&& other) noexcept {
  if (this != &other) {
    Close();
    mHandle = std::exchange(other.mHandle, nullptr);
    mPath = std::move(other.mPath);
  }
  return *this;
}

PluginLibrary::~PluginLibrary() { Close(); }
