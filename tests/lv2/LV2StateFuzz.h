#pragma once

#include <cstddef>
#include <cstdint>

namespace lv2test {

/// The state extension's restore through the built DSP module with any property: the first byte
/// picks the property's key (the plug-in's or a foreign one) and type (a chunk, a string, a type
/// no one mapped), the rest are its bytes. A restore either succeeds, and what it restored saves and
/// restores again to the same bytes, or refuses and changes nothing; processing after it gives
/// finite samples. Aborts on a broken rule. A null input only loads the module.
int FuzzLv2StateRestore(const uint8_t* data, std::size_t size);

}  // namespace lv2test
