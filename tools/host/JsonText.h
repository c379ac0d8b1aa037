#pragma once

#include <string>

/// A text as a JSON string, quoted, with quotes, backslashes and control characters escaped.
std::string JsonText(const std::string& text);
