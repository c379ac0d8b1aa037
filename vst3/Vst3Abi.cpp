/*
 * Compares 16 raw bytes with a known ID, null matching nothing.
 */
#include "vst3/Vst3Abi.h"

#include <cstring>

namespace Vst3 {

bool SameUid(const void* id, const Uid& uid) noexcept {
  return id && std::memcmp(id, uid.bytes, sizeof uid.bytes) == 0;
}

}  // namespace Vst3
