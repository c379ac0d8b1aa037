// The PNG files of img/ and of its folders for the larger scales, assembled into the library's
// read-only data, byte for byte, under the identifiers that TavroDelay.rc gives them on Windows.
// TAVRO_IMAGE_DIR is set by the build.

#include "resources/IEmbeddedImages.h"

// Symbol is pasted together before it gets here, so # turns the finished name into the label text,
// and extern "C" keeps the C++ name equal to that label. The start label follows the alignment and
// the end label follows the last byte directly, so end minus start is the exact file length,
// without padding. Hidden visibility keeps another loaded library with the same names from taking
// these over. Without .previous, whatever the compiler emits next would land in .rodata.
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

// The nine images of one scale, from the folder (ending in '/', or empty for scale 1).
#define TAVRO_EMBED_SCALE(scale, folder)                                                 \
  TAVRO_EMBED_IMAGE(tavro_image_bg##scale, folder "bg.png");                             \
  TAVRO_EMBED_IMAGE(tavro_image_knob_left##scale, folder "knob left.png");               \
  TAVRO_EMBED_IMAGE(tavro_image_knob_middle##scale, folder "knob middle.png");           \
  TAVRO_EMBED_IMAGE(tavro_image_knob_right##scale, folder "knob right.png");             \
  TAVRO_EMBED_IMAGE(tavro_image_tempo_sync_times##scale, folder "tempo sync times.png"); \
  TAVRO_EMBED_IMAGE(tavro_image_pan_modes##scale, folder "pan modes.png");               \
  TAVRO_EMBED_IMAGE(tavro_image_filter_modes##scale, folder "filter modes.png");         \
  TAVRO_EMBED_IMAGE(tavro_image_glyphs##scale, folder "glyphs.png");                     \
  TAVRO_EMBED_IMAGE(tavro_image_readout##scale, folder "readout.png")

// Each suffix must also be used in the table below, because both macros build the same names from
// it. For example, _1_5x with "1.5x/" embeds 1.5x/bg.png as tavro_image_bg_1_5x.
TAVRO_EMBED_SCALE(_1x, "");
TAVRO_EMBED_SCALE(_1_5x, "1.5x/");
TAVRO_EMBED_SCALE(_2x, "2x/");

namespace {

// Both pointers must belong to the same image; end is one past its last byte, so the difference is
// the length.
IEmbeddedImage Image(int resourceId, const unsigned char* begin, const unsigned char* end) {
  return {resourceId, begin, static_cast<size_t>(end - begin)};
}

}  // namespace

// The table rows of one scale, whose identifiers start at first (101, 201, 301).
#define TAVRO_SCALE_IMAGES(scale, first)                                                          \
  Image(first, tavro_image_bg##scale, tavro_image_bg##scale##_end),                               \
      Image(first + 1, tavro_image_knob_left##scale, tavro_image_knob_left##scale##_end),         \
      Image(first + 2, tavro_image_knob_middle##scale, tavro_image_knob_middle##scale##_end),     \
      Image(first + 3, tavro_image_knob_right##scale, tavro_image_knob_right##scale##_end),       \
      Image(first + 4, tavro_image_tempo_sync_times##scale, tavro_image_tempo_sync_times##scale##_end), \
      Image(first + 5, tavro_image_pan_modes##scale, tavro_image_pan_modes##scale##_end),         \
      Image(first + 6, tavro_image_filter_modes##scale, tavro_image_filter_modes##scale##_end),   \
      Image(first + 7, tavro_image_glyphs##scale, tavro_image_glyphs##scale##_end),               \
      Image(first + 8, tavro_image_readout##scale, tavro_image_readout##scale##_end)

// Compares the identifier with each table row in turn, so gaps such as 110 or 200 need no special
// case and end in null.
const IEmbeddedImage* FindEmbeddedImage(int resourceId) noexcept {
  // Static because callers receive a pointer into this table; it has to outlive the call.
  static const IEmbeddedImage kImages[] = {
      TAVRO_SCALE_IMAGES(_1x, 101),
      TAVRO_SCALE_IMAGES(_1_5x, 201),
      TAVRO_SCALE_IMAGES(_2x, 301),
  };
  // For 205 the nine rows of scale 1 are passed first, then 201 to 204, and the fourteenth row
  // matches.
  for (const IEmbeddedImage& image : kImages) {
    if (image.resourceId == resourceId) return &image;
  }
  return nullptr;
}
