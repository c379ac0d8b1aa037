/*
 * Keeps the constant table of commands and answers questions about it: the whole table as a span,
 * or one row found by name. A row joins a command's name and option groups to the function that
 * runs it.
 */
#include "HostCommand.h"

#include <sstream>

#include "Commands.h"

namespace {

constexpr HostCommand kCommands[] = {
    {"info", "PLUGIN", kStateOptions | kInfoOptions, RunInfo,
     "identity, flags, channels, parameters, programs, capabilities"},
    {"render", "PLUGIN INPUT OUTPUT", kStateOptions | kRenderOptions, RunRender,
     "render a WAV file (INPUT @phrase: the host's own phrase)"},
    {"save", "PLUGIN FILE", kStateOptions, RunSave,
     "save the plug-in's state: FILE.fxp one program, FILE.fxb the bank\n"
     "(VST 2); FILE.clapstate the whole state (CLAP)"},
    {"tour", "PLUGIN FOLDER", kRenderOptions, RunTour,
     "render the phrase through every program with a name of its own,\n"
     "write FOLDER/NNN-name.wav and print peak, RMS and echo tail"},
    {"compare", "A.wav B.wav", kCompareOptions, RunCompare,
     "fail when two renders differ by more than the tolerance"},
    {"editor", "PLUGIN", kStateOptions | kEditorOptions, RunEditor,
     "show the plug-in's editor in a window until it is closed"},
    {"help", "", 0, RunHelp, "this text"},
};

}  // namespace

std::size_t HostCommand::ArgumentCount() const {
  // Extraction splits at whitespace, so "PLUGIN INPUT OUTPUT" counts 3 and "A.wav B.wav" 2. A
  // space inside one argument's name would count it twice.
  std::istringstream words(arguments);
  std::size_t count = 0;
  for (std::string word; words >> word;) ++count;
  return count;
}

std::span<const HostCommand> HostCommands() { return kCommands; }

const HostCommand* FindCommand(const std::string& name) {
  for (const HostCommand& command : kCommands) {
    // Compares the text exactly, case included. The pointer leads into the static table, so
    // callers never free it.
    if (name == command.name) return &command;
  }
  return nullptr;
}
