#pragma once

#include <cstdint>

#include "editor/IColour.h"

/// How text looks in a window layer's text entry box (font name, size, style, alignment and the
/// entry colours). The controls that write text do it with the editor's glyph atlas
/// (IGraphics::DrawText), not with a style's font.
struct ITextStyle {
  static constexpr int kFontNameSize = 32;  ///< bytes of the font name, its zero included

  enum Style : int32_t { kNormal = 0, kBold = 1, kItalic = 2 };
  enum Alignment : int32_t { kLeft = 0, kCentre = 1, kRight = 2 };
  /// 0 the system's default smoothing, 2 antialiased, 3 ClearType, any other value none.
  enum Quality : int32_t { kDefaultQuality = 0, kAntialiased = 2, kClearType = 3 };

  char fontName[kFontNameSize] = "Verdana";
  int32_t size = 12;  ///< font height in pixels
  IColour colour = kOpaqueBlack;
  IColour entryBackground = kOpaqueWhite;
  IColour entryForeground = kOpaqueBlack;
  int32_t style = kNormal;
  int32_t alignment = kCentre;
  int32_t orientation = 0;  ///< degrees
  int32_t quality = kDefaultQuality;
  /// The window layer's font made from this style; none until text is drawn with it. Not owned here.
  void* cachedFont = nullptr;
};
