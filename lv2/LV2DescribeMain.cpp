// Writes the bundle's descriptions (manifest.ttl, the plug-in's and the presets') into a folder,
// from the effect's editor-side model: its identity, parameter table and factory presets.
//
// Usage: tavro-lv2-describe FOLDER [--without-ui]

#include <cstdio>
#include <fstream>
#include <string>

#include "core/IEffectFactory.h"
#include "core/IPlugBase.h"
#include "lv2/ILV2Description.h"
#include "lv2/ILV2Uris.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (file) return true;
  std::fprintf(stderr, "tavro-lv2-describe: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool withoutUi = argc == 3 && std::string(argv[2]) == "--without-ui";
  if (argc != 2 && !withoutUi) {
    std::fprintf(stderr, "usage: tavro-lv2-describe FOLDER [--without-ui]\n");
    return 2;
  }
  const std::string folder = argv[1];
  IPlugBase plug(EffectIdentity());
  plug.AttachEffect(CreateEffectModel(plug));
  const ILV2Description description(plug, !withoutUi);
  const bool written = WriteFile(folder + "/manifest.ttl", description.Manifest()) &&
                       WriteFile(folder + "/" + lv2uri::kPluginDescription, description.Plugin()) &&
                       WriteFile(folder + "/" + lv2uri::kPresetDescription, description.Presets());
  return written ? 0 : 1;
}
