// `help`: the usage text.

#include "Commands.h"

int RunHelp(const HostOptions&, Console& console) {
  console.out << UsageText();
  return 0;
}
