#pragma once
// The generator's pictures of the editor at its defaults, one per scale (resources/preview.png,
// preview-1.5x.png, preview-2x.png), as the editor must draw them, and the comparison the picture
// tests share.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/IColour.h"
#include "editor/IRectangle.h"
#include "raster/IMemoryBitmap.h"

class IGraphics;
class IPlugBase;

namespace editortest {

/// The generator's preview of the editor at its defaults at this scale.
std::string DefaultsPreviewPath(double scale);

/// A generator's preview (the file at previewPath) as the editor must draw it at the preview's
/// scale, the texts on the plates included. Null when the file cannot be read.
std::unique_ptr<IMemoryBitmap> ExpectedPicture(const std::string& previewPath);

/// Writes a line on the picture with the editor's atlas of its scale, by the rule the generator
/// writes its previews with: the pen at the box's left (plus half the room left when centred), the
/// capitals centred vertically.
void WriteLine(IGraphics& editor, IRasterBitmap& picture, std::string_view text, const IRectangle& box,
               IColour colour, bool centred);

/// Lays the editor out at a scale as the user's choice restored from a saved state does (closed, no
/// host's scale), so that the scale menu shows as at its defaults.
void ChooseRestoredScale(IPlugBase& plugin, double scale);

/// A scale as the percentage the scale menu shows, without the sign: "100", "150", "200".
std::string ScaleFileSuffix(double scale);

/// The picture as an RGBA PNG file; empty when it cannot be encoded.
std::vector<uint8_t> EncodePicture(const IRasterBitmap& picture);

/// The largest difference of a red, green or blue channel between two pictures of the same size
/// over the area (their whole area when empty); 256 when the sizes differ.
int LargestChannelDifference(const IRasterBitmap& a, const IRasterBitmap& b, const IRectangle& area = {});

}  // namespace editortest
