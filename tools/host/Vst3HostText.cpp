/*
 * Converts between the fixed UTF-16 arrays of plug-in records and the host's UTF-8 strings, with
 * whole code points as the step between. One direction joins surrogate pairs and encodes the
 * result; the other decodes the string first and then splits code points above U+FFFF into pairs.
 * Unpaired surrogates and broken byte sequences become U+FFFD instead of failing the call. Sizes
 * count array units, not characters.
 */
#include "Vst3HostText.h"

#include <cstdint>
#include <vector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(char32_t code, std::string& text) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The characters of a UTF-8 text; a malformed sequence is one replacement character per byte.
std::vector<char32_t> Characters(const std::string& text) {
  std::vector<char32_t> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length; 0 marks a byte that cannot start a sequence,
    // such as a continuation byte.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // A sequence cut off by the end of the text is not whole, so the loop below does not read past
    // the last byte.
    bool whole = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      whole = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    characters.push_back(whole ? code : kReplacement);
    // After a broken sequence only one byte is skipped, so a good character right behind it
    // survives: E2 41 gives U+FFFD and then "A".
    i += whole ? static_cast<std::size_t>(length) : 1;
  }
  return characters;
}

}  // namespace

std::string Utf8FromUtf16(const Vst3::char16* field, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size && field[i] != 0; ++i) {
    const char32_t unit = field[i];
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    const bool low = unit >= 0xDC00 && unit < 0xE000;
    if (high && i + 1 < size && field[i + 1] >= 0xDC00 && field[i + 1] < 0xE000) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (field[i + 1] - 0xDC00), text);
      ++i;
    } else {
      AppendUtf8(high || low ? kReplacement : unit, text);
    }
  }
  return text;
}

void Utf16FromUtf8(const std::string& text, Vst3::char16* field, std::size_t size) {
  if (size == 0) return;
  std::size_t used = 0;
  for (char32_t code : Characters(text)) {
    const std::size_t units = code >= 0x10000 ? 2 : 1;
    // One unit stays free for the terminator, and a pair is written whole or not at all: with 2 of
    // 4 units used, a single unit still fits but a pair does not.
    if (used + units >= size) break;
    if (units == 2) {
      field[used++] = static_cast<Vst3::char16>(0xD800 + ((code - 0x10000) >> 10));
      field[used++] = static_cast<Vst3::char16>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      field[used++] = static_cast<Vst3::char16>(code);
    }
  }
  field[used] = 0;
}

std::string TextOfField(const char* field, std::size_t size) {
  std::size_t length = 0;
  while (length < size && field[length] != '\0') ++length;
  return std::string(field, length);
}
