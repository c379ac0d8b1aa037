#pragma once
// The texts of the VST 3 interface as the host handles them: UTF-16 fields of a fixed size
// (128 units for names and values, 64 in the factory's records) to and from UTF-8.

#include <cstddef>
#include <string>

#include "vst3/Vst3Abi.h"

/// The UTF-16 text in a field of `size` units, up to its terminator or the field's end; unpaired
/// surrogates become U+FFFD.
std::string Utf8FromUtf16(const Vst3::char16* field, std::size_t size);

/// Writes the UTF-8 text into a field of `size` units, cut at a whole character and terminated.
void Utf16FromUtf8(const std::string& text, Vst3::char16* field, std::size_t size);

/// A fixed-size 8-bit field of the factory's records, up to its terminator or the field's end.
std::string TextOfField(const char* field, std::size_t size);
