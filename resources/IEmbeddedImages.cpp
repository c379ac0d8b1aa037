// The nine PNG files of img/ assembled into the library's read-only data, byte for byte, under
// the identifiers that TavroDelay.rc gives them on Windows. TAVRO_IMAGE_DIR is set by the build.

#include "resources/IEmbeddedImages.h"

#include <iterator>

#define TAVRO_EMBED_IMAGE(symbol, file)                                   \
  asm(".section .rodata\n"                                                \
      ".balign 16\n"                                                      \
      ".hidden " #symbol "\n"                                             \
      ".hidden " #symbol "_end\n"                                         \
      ".global " #symbol "\n"                                             \
      ".global " #symbol "_end\n" #symbol ":\n"                           \
      ".incbin \"" TAVRO_IMAGE_DIR "/" file "\"\n" #symbol "_end:\n"      \
      ".previous\n");                                                     \
  extern "C" const unsigned char symbol[];                                \
  extern "C" const unsigned char symbol##_end[]

TAVRO_EMBED_IMAGE(tavro_image_bg, "bg.png");
TAVRO_EMBED_IMAGE(tavro_image_knob_left, "knob left.png");
TAVRO_EMBED_IMAGE(tavro_image_knob_middle, "knob middle.png");
TAVRO_EMBED_IMAGE(tavro_image_knob_right, "knob right.png");
TAVRO_EMBED_IMAGE(tavro_image_tempo_sync_times, "tempo sync times.png");
TAVRO_EMBED_IMAGE(tavro_image_pan_modes, "pan modes.png");
TAVRO_EMBED_IMAGE(tavro_image_filter_modes, "filter modes.png");
TAVRO_EMBED_IMAGE(tavro_image_glyphs, "glyphs.png");
TAVRO_EMBED_IMAGE(tavro_image_readout, "readout.png");

namespace {

IEmbeddedImage Image(int resourceId, const unsigned char* begin, const unsigned char* end) {
  return {resourceId, begin, static_cast<size_t>(end - begin)};
}

}  // namespace

const IEmbeddedImage* FindEmbeddedImage(int resourceId) noexcept {
  static const IEmbeddedImage kImages[] = {
      Image(101, tavro_image_bg, tavro_image_bg_end),
      Image(102, tavro_image_knob_left, tavro_image_knob_left_end),
      Image(103, tavro_image_knob_middle, tavro_image_knob_middle_end),
      Image(104, tavro_image_knob_right, tavro_image_knob_right_end),
      Image(105, tavro_image_tempo_sync_times, tavro_image_tempo_sync_times_end),
      Image(106, tavro_image_pan_modes, tavro_image_pan_modes_end),
      Image(107, tavro_image_filter_modes, tavro_image_filter_modes_end),
      Image(108, tavro_image_glyphs, tavro_image_glyphs_end),
      Image(109, tavro_image_readout, tavro_image_readout_end),
  };
  for (const IEmbeddedImage& image : kImages) {
    if (image.resourceId == resourceId) return &image;
  }
  return nullptr;
}
