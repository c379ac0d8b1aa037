#pragma once

#include <cstdint>

/// The editor's key codes. Keys without a code never reach the editor: the window layer passes them
/// to the host.
enum IKeyCode : int32_t {
  kKeySpace = 0,
  kKeyUp = 1,
  kKeyDown = 2,
  kKeyLeft = 3,
  kKeyRight = 4,
  kKeyDigit0 = 5,  ///< "0" to "9" are 5 to 14
  kKeyLetterA = 15,  ///< "a" to "z", either case, are 15 to 40
  kKeyLetterZ = 40,
};
