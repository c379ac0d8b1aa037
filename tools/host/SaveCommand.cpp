// `save`: the plug-in's state, after the state options, as a preset file of its format (for VST 2,
// a .fxp program or a .fxb bank).

#include "Commands.h"
#include "OutputFile.h"
#include "PluginFormat.h"
#include "PluginSession.h"

int RunSave(const HostOptions& options, Console& console) {
  const std::string& path = options.arguments[1];
  Result<const PluginFormat*> format = ChooseFormat(options.arguments[0]);
  if (!format) return ReportFailure(console, format.Message());
  Result<PresetFileKind> kind = PresetFileKindOf(**format, path);
  if (!kind) return ReportFailure(console, kind.Message());
  Result<PluginSession> session = OpenPluginAsAsked(options, options.settings);
  if (!session) return ReportFailure(console, session.Message());
  Status written = WriteWholeFile(path, session->plugin->SavePreset(kind->scope));
  if (!written) return ReportFailure(console, written.Message());
  return 0;
}
