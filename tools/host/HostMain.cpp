/*
 * Turns an argument list into one command's run and an exit status. The parsed command name picks
 * the function to call, and that function's status is passed back; a parse failure or a standard
 * exception becomes prefixed text on the error stream.
 */
#include "HostMain.h"

#include <exception>
#include <new>

#include "Commands.h"

int ReportFailure(Console& console, const std::string& message) {
  console.err << "tavro-host: " << message << "\n" << std::flush;
  return kFailureStatus;
}

namespace {

// A name that matches no comparison prints the usage text and counts as success, so a new command
// needs its own line here.
int RunCommand(const HostOptions& options, Console& console) {
  if (options.command == "info") return RunInfo(options, console);
  if (options.command == "render") return RunRender(options, console);
  if (options.command == "save") return RunSave(options, console);
  if (options.command == "tour") return RunTour(options, console);
  if (options.command == "compare") return RunCompare(options, console);
  if (options.command == "editor") return RunEditor(options, console);
  console.out << UsageText();
  return 0;
}

}  // namespace

int RunHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Console console{out, err};
  Result<HostOptions> options = ParseCommandLine(args);
  if (!options) {
    err << "tavro-host: " << options.Message() << "\n" << "run 'tavro-host help' for the commands and options\n";
    return kUsageStatus;
  }
  // bad_alloc derives from std::exception, so its handler has to come first.
  try {
    return RunCommand(*options, console);
  } catch (const std::bad_alloc&) {
    return ReportFailure(console, "out of memory");
  } catch (const std::exception& error) {
    return ReportFailure(console, error.what());
  }
}
