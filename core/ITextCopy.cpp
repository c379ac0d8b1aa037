#include "core/ITextCopy.h"

#include <cstring>

void CopyText(char* destination, std::size_t capacity, const char* source) noexcept {
  if (capacity == 0) return;
  std::size_t length = 0;
  if (source) {
    // Stop at the field's width: the source need not be terminated within it.
    while (length + 1 < capacity && source[length] != '\0') ++length;
    std::memcpy(destination, source, length);
  }
  destination[length] = '\0';
}
