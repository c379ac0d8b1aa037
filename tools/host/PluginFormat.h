#pragma once
// The formats of plug-in file the host loads, and the choice among them by the path it is given:
// a format is known by the ending of its files' or bundles' names. Adding a format is one row of
// the table in PluginFormat.cpp and its implementation of PluginModule and PluginInstance.

#include <memory>
#include <span>
#include <string>

#include "PluginInstance.h"
#include "PluginModule.h"
#include "Result.h"

/// A kind of preset file a format keeps state in, known by its name's ending.
struct PresetFileKind {
  const char* extension;  // lower case, with its dot
  const char* holds;      // for messages: "one program"
  PresetScope scope;
};

struct PluginFormat {
  /// The plug-ins and their files, for the usage text and messages.
  const char* description;
  /// How the names of its plug-in files or bundles end, in lower case with the dot.
  std::span<const char* const> extensions;
  std::span<const PresetFileKind> presetFiles;
  /// Loads a plug-in file or bundle of the format.
  Result<std::unique_ptr<PluginModule>> (*open)(const std::string& path);
};

/// The descriptions of every format, in the table's order, as one list ("A, B and C").
std::string FormatsDescription();

/// The format of the plug-in file or bundle at `path`, by its name alone (letter case ignored);
/// a failure names the formats the host loads.
Result<const PluginFormat*> ChooseFormat(const std::string& path);

/// The kind of preset file a file name asks for; a failure names the kinds the format has.
Result<PresetFileKind> PresetFileKindOf(const PluginFormat& format, const std::string& fileName);
