// tavro-clap-editor: a CLAP plug-in's editor embedded in a window of the host's own, as a host
// shows it (create, parent, show), served by the host's timer for SECONDS and pictured into a PNG
// file; after loading the factory preset PRESET when given. The picture is taken as the
// command-line host's `editor --screenshot` takes the VST 2 build's, for comparing the two.
//
//   tavro-clap-editor PLUGIN.clap SECONDS OUT.png [PRESET]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ClapModule.h"
#include "tools/host/EditorWindow.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "tavro-clap-editor: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace claptest;
  if (argc != 4 && argc != 5) return Fail("usage: tavro-clap-editor PLUGIN.clap SECONDS OUT.png [PRESET]");
  ClapModule module(argv[1]);
  if (!module.Loaded()) return Fail(std::string("cannot load ") + argv[1]);
  ClapInstance instance(module);
  if (!instance.plugin) return Fail("the factory made no instance");
  if (argc == 5) {
    const auto* presets = instance.Extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
    if (!presets->from_location(instance.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, argv[4])) {
      return Fail(std::string("no preset ") + argv[4]);
    }
  }
  const auto* gui = instance.Extension<clap_plugin_gui>(CLAP_EXT_GUI);
  const auto* timers = instance.Extension<clap_plugin_timer_support>(CLAP_EXT_TIMER_SUPPORT);
  if (!gui || !gui->create(instance.plugin, kClapNativeWindowApi, false)) return Fail("the plug-in has no editor");
  uint32_t width = 0, height = 0;
  if (!gui->get_size(instance.plugin, &width, &height)) return Fail("the editor has no size");
  Result<EditorWindow> window = EditorWindow::Open("Tavro Delay", static_cast<int>(width), static_cast<int>(height));
  if (!window) return Fail(window.Message());
  clap_window parent{kClapNativeWindowApi, {}};
  parent.ptr = window->ParentHandle();
  if (!gui->set_parent(instance.plugin, &parent) || !gui->show(instance.plugin)) return Fail("the editor did not open");
  window->Run(std::atof(argv[2]), [&] {
    for (clap_id timer : std::vector<clap_id>(instance.host.timers)) timers->on_timer(instance.plugin, timer);
  });
  Result<Picture> picture = window->Capture();
  gui->hide(instance.plugin);
  gui->destroy(instance.plugin);
  if (!picture) return Fail(picture.Message());
  const std::vector<std::uint8_t> file = EncodePng(*picture);
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out && !file.empty() ? 0 : Fail(std::string("cannot write ") + argv[3]);
}
