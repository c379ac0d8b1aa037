/*
 * Numbers a menu item's text by measuring the formatted label first, then printing into a string
 * of exactly that size.
 */
#include "editor/IChoiceMenu.h"

#include <cstdio>

namespace {

constexpr const char* kNumberingFormats[] = {nullptr, "%1d: %s", "%02d: %s", "%03d: %s"};

}  // namespace

std::string ChoiceLabel(const IChoiceMenu& menu, size_t position) {
  const IChoiceItem& item = menu.items[position];
  if (menu.numbering < 1 || menu.numbering > 3) return item.text;
  const int length = std::snprintf(nullptr, 0, kNumberingFormats[menu.numbering], static_cast<int>(position + 1),
                                   item.text.c_str());
  std::string label(static_cast<size_t>(length > 0 ? length : 0), '\0');
  // The extra byte is the string's own terminator, where snprintf writes its zero; position 0 with
  // numbering 2 gives "01: " and the text.
  std::snprintf(label.data(), label.size() + 1, kNumberingFormats[menu.numbering], static_cast<int>(position + 1),
                item.text.c_str());
  return label;
}
