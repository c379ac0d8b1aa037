/*
 * Loads the reference pictures, draws text onto them and measures how far the editor's drawing is
 * from them. A test gets a path from DefaultsPreviewPath, decodes it with ExpectedPicture, may add
 * text with WriteLine, and ends in LargestChannelDifference. Pixels are read as packed integers
 * with blue in the lowest byte, then green, red and alpha.
 */
#include "ScaledPreview.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/IPlugBase.h"
#include "core/IPluginLock.h"
#include "editor/IContentScale.h"
#include "editor/IGlyphAtlas.h"
#include "editor/IGraphics.h"
#include "editor/IScaleMenuControl.h"
#include "raster/IPngDecoder.h"
#include "tests/raster/PngWriter.h"

namespace editortest {
namespace {

int Channel(IPixel pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xff); }

}  // namespace

std::string DefaultsPreviewPath(double scale) {
  // Indexed by ContentScaleIndex, so the names must keep the order of the scales: 1.5 has index 1
  // and gives preview-1.5x.png.
  static constexpr const char* kNames[kContentScaleCount] = {"preview.png", "preview-1.5x.png", "preview-2x.png"};
  return std::string(TAVRO_PREVIEW_FOLDER) + "/" + kNames[ContentScaleIndex(scale)];
}

std::unique_ptr<IMemoryBitmap> ExpectedPicture(const std::string& previewPath) {
  std::ifstream file(previewPath, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A missing file and an empty one both leave no bytes and give null.
  return bytes.empty() ? nullptr : DecodePng(bytes.data(), bytes.size());
}

void WriteLine(IGraphics& editor, IRasterBitmap& picture, std::string_view text, const IRectangle& box,
               IColour colour, bool centred) {
  const IGlyphAtlas& glyphs = editor.Glyphs();
  // In a box 72 wide, a centred text of 40 starts 16 pixels in; a text wider than the box starts
  // left of it.
  const int x = box.left + (centred ? (box.Width() - glyphs.TextWidth(text)) / 2 : 0);
  glyphs.Draw(picture, box, x, IGlyphAtlas::CentredBaseline(box, glyphs.Metrics()), text,
              MakePixel(static_cast<uint32_t>(colour.alpha), static_cast<uint32_t>(colour.red),
                        static_cast<uint32_t>(colour.green), static_cast<uint32_t>(colour.blue)));
}

void ChooseRestoredScale(IPlugBase& plugin, double scale) {
  IPluginLockGuard hold(plugin.Lock());
  plugin.RestoreEditorScale(scale);
}

std::string ScaleFileSuffix(double scale) {
  const std::string text = ScaleMenuText(scale);
  // Drops the last character, the percent sign: "150%" becomes "150".
  return text.substr(0, text.size() - 1);
}

std::vector<uint8_t> EncodePicture(const IRasterBitmap& picture) {
  PngImage image{6 /* PNG_COLOR_TYPE_RGBA */, 8, picture.Width(), picture.Height(), {}, {}, {}, {}, false};
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const IPixel pixel = picture.Row(y)[x];
      // Red, green, blue, alpha: the sample order of an RGBA PNG.
      for (int shift : {16, 8, 0, 24}) image.samples.push_back(static_cast<uint16_t>(Channel(pixel, shift)));
    }
  }
  return WritePng(image);
}

int LargestChannelDifference(const IRasterBitmap& a, const IRasterBitmap& b, const IRectangle& area) {
  // One more than two 8-bit channels can differ, so no tolerance up to 255 accepts it.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 256;
  const IRectangle whole{0, 0, a.Width(), a.Height()};
  // A given area is not clipped, so it must lie inside both pictures.
  const IRectangle compared = area.Empty() ? whole : area;
  int worst = 0;
  for (int y = compared.top; y < compared.bottom; ++y) {
    for (int x = compared.left; x < compared.right; ++x) {
      // Shift 24 is left out: alpha does not count.
      for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(Channel(a.Row(y)[x], shift) - Channel(b.Row(y)[x], shift)));
    }
  }
  return worst;
}

}  // namespace editortest
