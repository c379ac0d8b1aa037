#pragma once

#include "core/IChunkBuffer.h"

/// One preset slot: a complete set of parameter values kept as parameter state. The plugin holds
/// a fixed number of slots and guards them with its lock.
struct IPresetSlot {
  static constexpr int kNameSize = 256;  ///< names are cut to 255 bytes

  bool initialised = false;  ///< false for a slot that has never held values
  char name[kNameSize] = {};
  IChunkBuffer chunk;  ///< the slot's parameter state, one double per parameter
};
