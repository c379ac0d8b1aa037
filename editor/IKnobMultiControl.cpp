/*
 * Draws a knob by choosing the strip frame nearest its value at each render, while drag and wheel
 * handling come from IKnobControl.
 */
#include "editor/IKnobMultiControl.h"

#include "editor/IBitmapControl.h"

// The base is built before mStrip, so its rectangle must come from the strip argument.
IKnobMultiControl::IKnobMultiControl(IPlugBase* plugin, int x, int y, int parameterIndex,
                                     const IBitmapStrip& strip, Direction direction, double gearing)
    : IKnobControl(plugin, strip.FrameAt(x, y), parameterIndex,
                   direction, gearing, IBlendMode::kAlphaCopy, 1.0f),
      mStrip(strip) {}

bool IKnobMultiControl::Render(IGraphics& editor) {
  return DrawFrame(editor, *this, mStrip, NearestFrame(mStrip.frameCount, Value()));
}
