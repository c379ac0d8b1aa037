#pragma once

#include <ostream>
#include <string>
#include <vector>

/// The whole host, given the arguments after the program name; returns the exit status. Tests call
/// it directly; the executable's main only adds the crash guard.
int RunHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
