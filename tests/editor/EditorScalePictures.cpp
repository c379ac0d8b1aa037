// Not a test: the delay's editor at its defaults, after a host's start, at each of its scales, as
// this build draws it (its own window layer's back buffer, the window closed), written into the
// folder given as editor-scale-100.png, editor-scale-150.png and editor-scale-200.png. The main job
// keeps them with its output.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "HostedDelay.h"
#include "ScaledPreview.h"
#include "editor/IContentScale.h"
#include "editor/IGraphics.h"
#include "effect/TavroDelay.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: editor_scale_pictures FOLDER\n");
    return 2;
  }
  for (double scale : kContentScales) {
    enginetest::HostedDelay delay(44100.0, 512, 120.0, true);
    IGraphics* editor = delay.Delay().Graphics();
    if (!editor) {
      std::fprintf(stderr, "editor_scale_pictures: this build has no editor\n");
      return 1;
    }
    editortest::ChooseRestoredScale(delay.Plug(), scale);
    editor->RepaintRegion(IRectangle{0, 0, editor->Width(), editor->Height()});
    const std::vector<uint8_t> file = editortest::EncodePicture(*editor->BackBuffer());
    const std::string path = std::string(argv[1]) + "/editor-scale-" + editortest::ScaleFileSuffix(scale) + ".png";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (file.empty() || !out) {
      std::fprintf(stderr, "editor_scale_pictures: %s could not be written\n", path.c_str());
      return 1;
    }
    std::printf("%s: %d x %d\n", path.c_str(), editor->Width(), editor->Height());
  }
  return 0;
}
