/*
 * Finds a parameter or program by asking the format's own count and name calls in index order, so
 * the lowest index wins among duplicate names.
 */
#include "PluginInstance.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char from a non-ASCII name
           // can be.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

int PluginInstance::FindParameter(const std::string& name) {
  for (int index = 0; index < ParameterCount(); ++index) {
    if (SameTextIgnoringCase(ParameterName(index), name)) return index;
  }
  return -1;
}

int PluginInstance::FindProgram(const std::string& name) {
  for (int index = 0; index < ProgramCount(); ++index) {
    if (SameTextIgnoringCase(ProgramName(index), name)) return index;
  }
  return -1;
}
