#include "PluginFormat.h"

#include "ClapModule.h"
#include "OutputFile.h"
#include "Vst2Module.h"
#include "Vst3Module.h"

namespace {

constexpr const char* kVst2Extensions[] = {".so", ".dll"};
constexpr PresetFileKind kVst2PresetFiles[] = {
    {".fxp", "one program", PresetScope::Program},
    {".fxb", "the bank", PresetScope::Bank},
};

// A bundle folder, or a lone binary of that name. VST 3 plug-ins keep their state in the host's
// project: there is no preset file of the format for this host to save or load.
constexpr const char* kVst3Extensions[] = {".vst3"};
constexpr const char* kClapExtensions[] = {".clap"};
// CLAP has no preset file of its own; its state extension saves the whole state as one stream,
// which a file holds as it is and hands back whole.
constexpr PresetFileKind kClapPresetFiles[] = {
    {".clapstate", "the whole state", PresetScope::Bank},
};

// Both library endings on every platform: the file is of the format wherever it is, and the
// platform's loader tells when it cannot load it here.
constexpr PluginFormat kFormats[] = {
    {"VST 2.4 plug-ins (.so on Linux, .dll on Windows)", kVst2Extensions, kVst2PresetFiles, &Vst2Module::Open},
    {"VST 3 plug-ins (.vst3 bundles)", kVst3Extensions, {}, &Vst3Module::Open},
    {"CLAP plug-ins (.clap)", kClapExtensions, kClapPresetFiles, &ClapModule::Open},
};

// "A", "A and B", "A, B and C" (or "A, B or C").
template <class Item, class Text>
std::string ListOf(std::span<const Item> items, const char* lastSeparator, Text&& text) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) list += i + 1 < items.size() ? ", " : lastSeparator;
    list += text(items[i]);
  }
  return list;
}

}  // namespace

std::string FormatsDescription() {
  return ListOf(std::span<const PluginFormat>(kFormats), " and ",
                [](const PluginFormat& format) { return std::string(format.description); });
}

Result<const PluginFormat*> ChooseFormat(const std::string& path) {
  for (const PluginFormat& format : kFormats) {
    for (const char* extension : format.extensions) {
      if (HasExtension(path, extension)) return &format;
    }
  }
  return Failure{"cannot load " + path + ": no plug-in format this host knows has files named like this; it loads " +
                 FormatsDescription()};
}

Result<PresetFileKind> PresetFileKindOf(const PluginFormat& format, const std::string& fileName) {
  if (format.presetFiles.empty()) {
    return Failure{std::string("this host keeps no preset files of ") + format.description +
                   "; save and --preset take VST 2's .fxp and .fxb files"};
  }
  for (const PresetFileKind& kind : format.presetFiles) {
    if (HasExtension(fileName, kind.extension)) return kind;
  }
  return Failure{fileName + ": the file name must end in " +
                 ListOf(format.presetFiles, " or ", [](const PresetFileKind& kind) {
                   return std::string(kind.extension) + " (" + kind.holds + ")";
                 })};
}
