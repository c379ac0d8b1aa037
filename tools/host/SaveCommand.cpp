// `save`: the plug-in's state, after the state options, as a .fxp program or a .fxb bank.

#include "Commands.h"
#include "OutputFile.h"
#include "PluginSession.h"
#include "PluginState.h"

// Expects the plug-in's path first and the preset's path second.
int RunSave(const HostOptions& options, Console& console) {
  const std::string& path = options.arguments[1];
  // The extension alone chooses between program and bank, and a wrong one is refused before the
  // plug-in is loaded.
  const bool bank = HasExtension(path, ".fxb");
  if (!bank && !HasExtension(path, ".fxp")) {
    return ReportFailure(console, path + ": the file name must end in .fxp (one program) or .fxb (the bank)");
  }
  Result<PluginSession> session = OpenPlugin(options.arguments[0], options.settings);
  if (!session) return ReportFailure(console, session.Message());
  Status state = ApplyStateOptions(*session->plugin, options);
  if (!state) return ReportFailure(console, state.Message());
  // Captured after the state options, so the file holds their effect. Capturing a bank may step
  // through the programs, which is why the instance is not const.
  const PresetFile preset = bank ? CaptureBank(*session->plugin) : CaptureProgram(*session->plugin);
  Status written = WriteWholeFile(path, EncodePresetFile(preset));
  if (!written) return ReportFailure(console, written.Message());
  return 0;
}
