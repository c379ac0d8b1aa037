/*
 * Installs the crash guard before running the host with its arguments.
 */
#include <iostream>

#include "CrashGuard.h"
#include "HostMain.h"

int main(int argc, char** argv) {
  InstallCrashGuard();
  return RunHost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
