/*
 * Takes the host from its arguments to an exit status: arguments that do not parse give
 * kUsageStatus, otherwise the chosen command's own status is returned.
 */
#include "HostMain.h"

#include <exception>
#include <new>

#include "Commands.h"
#include "HostCommand.h"

int ReportFailure(Console& console, const std::string& message) {
  console.err << "tavro-host: " << message << "\n" << std::flush;
  return kFailureStatus;
}

int RunHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Console console{out, err};
  Result<HostOptions> options = ParseCommandLine(args);
  if (!options) {
    err << "tavro-host: " << options.Message() << "\n" << "run 'tavro-host help' for the commands and options\n";
    return kUsageStatus;
  }
  // std::bad_alloc derives from std::exception, so its handler must stay first to keep its own
  // message.
  try {
    return options->command->run(*options, console);
  } catch (const std::bad_alloc&) {
    return ReportFailure(console, "out of memory");
  } catch (const std::exception& error) {
    return ReportFailure(console, error.what());
  }
}
