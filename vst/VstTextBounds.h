#pragma once
// Bounds of the texts the adapter copies into buffers the host owns. Hosts give buffers of very
// different sizes (some exactly the interface's nominal lengths), so every copy is bounded by the
// size of the field the text comes from, as the established plug-in wrappers do: cut if longer,
// always ending with a zero byte, nothing written past it (CopyText of core/ITextCopy.h).

#include <cstddef>

/// Parameter names, unit labels and display texts: the parameter record's own 32-byte fields.
constexpr std::size_t kParameterTextBytes = 32;
/// Program names: the interface's 24 characters and the zero (a host exporting presets gives 28).
constexpr std::size_t kProgramNameBytes = 25;
/// Effect, vendor and product names.
constexpr std::size_t kIdentityTextBytes = 64;
